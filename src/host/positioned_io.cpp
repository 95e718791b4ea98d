// Positioned reads and writes.
#include "host/positioned_io.hpp"

#include <unistd.h>

#include <cerrno>

namespace sora {

bool ReadAt(int fd, char* out, std::size_t count, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    // The offset advances by done, so after a short read the next call continues exactly where the
    // last one stopped.
    const ssize_t got = pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // A zero return means the file ended before count bytes were read.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAt(int fd, std::string_view bytes, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // A zero-byte write is treated as failure, so the loop cannot spin forever without making
    // progress.
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace sora
