// Starting other programs: command lines cut into programs and arguments, processes, documents and URLs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_loop.hpp"

namespace sora {

// A command line cut where its program ends: a blank outside double quotes,
// or a closing double quote (which stays with the program).  Double-byte
// characters are stepped over whole.  The parameters are the rest, trimmed.
struct ProgramAndParameters {
  std::string program;
  std::string parameters;
};
ProgramAndParameters SplitProgramAndParameters(std::string_view command_line);

// The program with one pair of surrounding double quotes removed.
std::string WithoutQuotes(std::string_view program);

// The words of a parameter text: blanks separate them, double quotes group
// blanks into one word and are dropped.  A backslash is an ordinary
// character (it separates folders in the scripts' paths).
std::vector<std::string> SplitArguments(std::string_view text);

// The argument list that runs a script in a new runtime: the runtime, then
// "-console" when the new one must stay in the terminal as this one does,
// the script, "-resource" and the container copy when one is handed over,
// and the parameters.  Paths native; the script and parameters Shift-JIS
// (converted here).
std::vector<std::string> ScriptLaunchArguments(const std::string& runtime, bool console, std::string_view script,
                                               const std::string& resource_copy, std::string_view parameters);

// Starts a process from native (UTF-8) arguments, argument 0 being the
// program; a program without "/" is looked for on PATH.  Standard output is
// flushed first, so what this program wrote comes before what the new one
// writes.  The process gets this program's environment with the
// "NAME=value" entries of environment put in place.  The process id, or
// nothing when it could not be started.
std::optional<pid_t> StartProcess(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment = {});
// Collects a started process's exit in the background (no zombie stays).
void ForgetProcess(pid_t process);
// Waits asleep until the process has ended, delivering events meanwhile.
// When the loop is asked to stop first, the process is left to end on its
// own (and is collected in the background).
void WaitForProcess(pid_t process, EventLoop& events);

// True when a native path (with "/") names an executable regular file, or
// a bare name is found as one on PATH.
bool IsExecutableProgram(const std::string& program);

// Opens a document or a URL with the desktop's opener (xdg-open); false
// when the opener could not be started.
bool OpenWithDesktop(const std::string& target, const std::vector<std::string>& environment = {});

}  // namespace sora
