// The runtime's own modules: parts of the runtime that bring many libraries
// with them (the desktop, the mixer, the web view) are shared objects loaded
// when first needed, so that a run that does not need them does not pay for
// loading and linking those libraries at start-up.
#pragma once

#include <string>

namespace sora {

// Looks for the module file beside the running executable, then where it is
// installed, then in the folder the runtime was built in (for a runtime
// copied out of that folder, such as a packed program), and returns the
// named entry point of the first one that loads, or nullptr.  `shared`
// makes the module's symbols visible to modules loaded after it.  On
// failure, `failure` (when given) tells why the last candidate did not load.
void* LoadModuleEntry(const char* file_name, const char* entry_name, bool shared, std::string* failure = nullptr);

}  // namespace sora
