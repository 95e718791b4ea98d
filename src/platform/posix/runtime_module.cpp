// Finding and loading the runtime's own modules.
#include "platform/posix/runtime_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/own_executable.hpp"

#ifndef SORA_MODULE_DIR
#define SORA_MODULE_DIR "/usr/local/lib/soramoku"
#endif
#ifndef SORA_BUILD_DIR
#define SORA_BUILD_DIR ""
#endif
#ifndef SORA_BUILD_MARK
#define SORA_BUILD_MARK ""
#endif

namespace sora {

void* LoadModuleEntry(const char* file_name, const char* entry_name, bool shared, std::string* failure) {
  const std::string own = OwnExecutablePath();
  const std::string folders[] = {own.substr(0, own.rfind('/') + 1), SORA_MODULE_DIR "/", SORA_BUILD_DIR "/"};
  std::string why = std::string(file_name) + ": not found";
  for (const std::string& folder : folders) {
    if (folder.size() < 2) continue;
    const std::string path = folder + file_name;
    void* module = dlopen(path.c_str(), RTLD_NOW | (shared ? RTLD_GLOBAL : RTLD_LOCAL));
    if (module == nullptr) {
      // A module that is there but does not load says more than one that is
      // missing from the folders tried after it.
      if (const char* error = dlerror(); error && access(path.c_str(), F_OK) == 0) why = error;
      continue;
    }
    const auto* mark = static_cast<const char*>(dlsym(module, "SoraModuleBuildMark"));
    if (mark == nullptr || std::strcmp(mark, SORA_BUILD_MARK) != 0) {
      why = path + ": made by another build";
    } else if (void* entry = dlsym(module, entry_name)) {
      return entry;
    } else {
      why = path + ": no " + entry_name;
    }
    dlclose(module);
  }
  if (failure) *failure = why;
  return nullptr;
}

}  // namespace sora
