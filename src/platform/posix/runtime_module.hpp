// The runtime's own modules: parts of the runtime that bring many libraries
// with them (the desktop, the mixer, the web view) are shared objects loaded
// when first needed, so that a run that does not need them does not pay for
// loading and linking those libraries at start-up.
#pragma once

#include <string>

namespace sora {

// Every module carries the mark of the build that made it (SORA_BUILD_MARK,
// the same for the runtime and its modules of one build folder); a module
// of another build, such as one installed by another version, is passed
// over, since the runtime and it would not agree on their classes.
#define SORA_MODULE_MARK() \
  extern "C" __attribute__((visibility("default"))) const char SoraModuleBuildMark[] = SORA_BUILD_MARK

// Looks for the module file beside the running executable, then where it is
// installed, then in the folder the runtime was built in (for a runtime
// copied out of that folder, such as a packed program), and returns the
// named entry point of the first one of this build that loads, or nullptr.  `shared`
// makes the module's symbols visible to modules loaded after it.  On
// failure, `failure` (when given) tells why the last candidate did not load.
void* LoadModuleEntry(const char* file_name, const char* entry_name, bool shared, std::string* failure = nullptr);

}  // namespace sora
