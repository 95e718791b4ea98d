// Where the running program's executable is.
#pragma once

#include <string>

namespace sora {

// This executable's absolute path (native), or empty when the system does
// not say.
std::string OwnExecutablePath();

}  // namespace sora
