// Looking for a program container appended to an executable or given with -resource.
#pragma once

#include <string>

namespace sora {

class TSoraBase;

// Answers whether the executable carries a container holding the script;
// when it does, the script's bytes go to SourceText.
// FIXME: packed program containers are not built yet, so every probe
// answers "no container" and -resource fails with its message.
bool ProbeContainer(TSoraBase& base, const std::string& executable_path);
bool OpenResourceContainer(TSoraBase& base, const std::string& path);

}  // namespace sora
