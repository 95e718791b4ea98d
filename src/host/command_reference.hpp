// The command reference: every registered command and system variable as a Markdown document.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/exec/command_def.hpp"
#include "core/exec/system_variable_table.hpp"

namespace sora {

// One-line descriptions by command name (UTF-8 both).
using CommandDescriptions = std::map<std::string, std::string, std::less<>>;

// Reads "name<TAB>description" lines (UTF-8); empty lines and lines that
// begin with "#" are skipped.
CommandDescriptions ParseCommandDescriptions(std::string_view text);

// The reference in UTF-8 Markdown: one section per family, in registration
// order, with a table row per registered name (its argument template, the
// other names of the same command, its description), then the system
// variables with their initial values.  A name without a description of
// its own takes the one of another name of the same command.
std::string WriteCommandReference(std::span<const CommandFamily* const> families,
                                  std::span<const SystemVariableDef> variables,
                                  const CommandDescriptions& descriptions);

// The first cell of every table row of a reference, in order (the inverse
// of the row layout above, for checking a generated file).
std::vector<std::string> ReferenceRowNames(std::string_view reference);

}  // namespace sora
