// The running executable's path, as /proc gives it.
#include "platform/posix/own_executable.hpp"

#include <unistd.h>

#include <climits>

namespace sora {

std::string OwnExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace sora
