// Named blocks of shared memory that other processes of the same user can open by name.
#include "platform/posix/shared_block.hpp"

#include "platform/posix/escaped_name.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sora {

std::string SharedBlockObjectName(std::string_view name) {
  const std::string prefix = "/soramoku-" + std::to_string(getuid()) + "-";
  // Object names may hold up to NAME_MAX (255) bytes after the "/".
  return prefix + EscapedName(name, 250 - prefix.size());
}

SharedBlock::SharedBlock(std::string_view name) : object_(SharedBlockObjectName(name)) {
  int fd = shm_open(object_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  created_ = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = shm_open(object_.c_str(), O_RDWR, 0600);
  if (fd < 0) return;
  struct stat status {};
  // A block another process has only just made may not have its size yet.
  if (fstat(fd, &status) != 0 ||
      (status.st_size < static_cast<off_t>(kSharedBlockSize) && ftruncate(fd, kSharedBlockSize) != 0)) {
    close(fd);
    return;
  }
  void* mapped = mmap(nullptr, kSharedBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (mapped != MAP_FAILED) bytes_ = static_cast<char*>(mapped);
}

SharedBlock::~SharedBlock() {
  if (bytes_ != nullptr) munmap(bytes_, kSharedBlockSize);
}

void SharedBlock::Unlink() { shm_unlink(object_.c_str()); }

}  // namespace sora
