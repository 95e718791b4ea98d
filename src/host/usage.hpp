// What the runtime tells a terminal user before any script runs: usage, version, option errors, hints.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// The runtime's version, "major.minor.patch".
std::string_view RuntimeVersion();

// Looks at the options in front of the start file (the arguments of an
// ordinary run, "-console" already removed; argument 0 is the executable).
// "--help" and "-h" print the usage to out, "--version" the version; both
// answer 0.  Any other option beginning with "--" is reported on err and
// answers 2.  Nothing (the run goes on) when none of these stands before
// the start file: arguments after it belong to the script.
std::optional<int> AnswerInformationOptions(const std::vector<std::string>& arguments, std::string_view program,
                                            std::ostream& out, std::ostream& err);

// The one line a terminal user sees when the runtime finds no script.
void PrintNoScriptHint(std::string_view program, std::ostream& err);

// A first line "#!…" that names soramoku-mini or passes -console asks for
// the terminal; any other first line does not.
bool ShebangAsksForTerminal(std::string_view first_line);

// The same for the first line of a script file (native path); false when
// the file cannot be read.
bool ScriptAsksForTerminal(const std::string& native_path);

// True when an executable (native path) carries a container after its ELF
// image: a packed program, whose command line belongs to its script.
bool HasAppendedContainer(const std::string& native_executable);

}  // namespace sora
