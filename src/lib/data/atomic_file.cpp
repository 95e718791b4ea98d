// Replacing a file's contents through a temporary file and a rename.
#include "lib/data/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "lib/files/file_system.hpp"

namespace sora {
namespace {

// The path the new file must be renamed to: the final target of a chain of
// symbolic links, or the path itself when it does not exist yet.
std::string RenameTarget(const std::string& native_path) {
  char resolved[PATH_MAX];
  struct stat info {};
  if (lstat(native_path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(native_path.c_str(), resolved))
    return resolved;
  return native_path;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& native_path, std::string_view bytes) {
  const std::string target = RenameTarget(native_path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // A hidden name in the same folder: the rename then never crosses file
  // systems, and listings of the folder do not show the file while it is written.
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;

  struct stat info {};
  const mode_t mode = stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), target.c_str()) == 0) return true;
  const int saved = errno;
  unlink(temporary.c_str());
  errno = saved;
  return false;
}

}  // namespace sora
