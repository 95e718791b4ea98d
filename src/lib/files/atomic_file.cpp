// Replacing a file's contents through a temporary file and a rename.
#include "lib/files/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/paths.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Truncates and writes the target itself.  A FIFO without a reader fails at
// once instead of blocking the program.
bool WriteInPlace(const std::string& target, const FileFiller& fill) {
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const int flags = fcntl(fd, F_GETFL);
  const bool written = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && fill(fd);
  return close(fd) == 0 && written;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& native_path, std::string_view bytes) {
  return ReplaceFileAtomically(native_path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool ReplaceFileAtomically(const std::string& native_path, const FileFiller& fill) {
  const std::string target = FinalNativePath(native_path);
  struct stat info {};
  const bool exists = stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (exists && !S_ISREG(info.st_mode)) return WriteInPlace(target, fill);
  const std::size_t slash = target.rfind('/');
  const std::string folder = target.substr(0, slash + 1);
  const std::string name = target.substr(slash + 1);
  // A hidden name in the same folder: the rename then never crosses file
  // systems, and listings of the folder do not show the file while it is written.
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return exists && errno == EACCES && WriteInPlace(target, fill);

  if (exists && fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
    // Only the owner's groups may be given; the file then keeps ours.
  }
  const mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();
  // The flush to the disk guards old contents: without it a crash soon
  // after the rename can leave the name with an empty file where the old
  // one was.  A new file has no old contents to lose, and the flush costs
  // a large download more than its whole transfer, so it is left to the
  // system's own write-back.
  bool ok = fchmod(fd, mode) == 0 && fill(fd) && (!exists || fsync(fd) == 0);
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), target.c_str()) == 0) return true;
  const int saved = errno;
  unlink(temporary.c_str());
  errno = saved;
  return false;
}

}  // namespace sora
