// Container probing (no container format is readable yet).
#include "host/container_probe.hpp"

namespace sora {

bool ProbeContainer(TSoraBase&, const std::string&) { return false; }

bool OpenResourceContainer(TSoraBase&, const std::string&) { return false; }

}  // namespace sora
