// What every command that starts another program asks first, and hands the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

class TfrmSora;

// Another program may do anything a script may not, so starting one is
// guarded like an operation outside the program's folder: refused silently
// at the high level, confirmed at mid.  True when refused.
bool LaunchRefused(TfrmSora& form, std::string_view program);

// The environment entries a started program gets: the level in force, so
// that a runtime started from here cannot shed the script's level.
std::vector<std::string> LaunchEnvironment(TfrmSora& form);

}  // namespace sora
