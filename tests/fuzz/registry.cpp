/*
 * Keeps the fuzz targets in one list built on first use, so registrations from static initializers
 * in any file find it.
 */
#include "fuzz_target.hpp"

namespace sora::fuzz {

std::vector<std::pair<std::string, TargetFunction>>& Targets() {
  static std::vector<std::pair<std::string, TargetFunction>> targets;
  return targets;
}

bool RegisterTarget(const char* name, TargetFunction function) {
  Targets().emplace_back(name, function);
  return true;
}

}  // namespace sora::fuzz
