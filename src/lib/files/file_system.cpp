// Facts about files and whole-file reading and writing.
#include "lib/files/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sora {
namespace {

// Uses stat, which follows symbolic links, so the folder, file and exists checks built on it judge
// a link's target, and a link whose target is missing counts as not existing.
std::optional<struct stat> StatOf(const std::string& native) {
  struct stat info {};
  if (stat(native.c_str(), &info) != 0) return std::nullopt;
  return info;
}

// Takes ownership of fd and closes it whether or not the write succeeded. A negative fd from a
// failed open gives false. True needs every byte written and a successful close, since a write
// error can first be reported by close.
bool WriteToOpened(int fd, std::string_view bytes) {
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  return close(fd) == 0 && written;
}

}  // namespace

bool IsFolderNative(const std::string& native) {
  const auto info = StatOf(native);
  return info && S_ISDIR(info->st_mode);
}

bool IsFileNative(const std::string& native) {
  const auto info = StatOf(native);
  return info && !S_ISDIR(info->st_mode);
}

bool ExistsNative(const std::string& native) { return StatOf(native).has_value(); }

bool IsSymlinkNative(const std::string& native) {
  struct stat info {};
  return lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<std::string> ReadFileBytes(const std::string& native, ReadFailure* why) {
  ReadFailure unused = ReadFailure::None;
  ReadFailure& failure = why ? *why : unused;
  // Starts as Unreadable so that every early return reports it; only a read that reaches end of
  // file resets it to None.
  failure = ReadFailure::Unreadable;
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  const bool stated = fstat(fd, &info) == 0;
  if (!stated || !S_ISREG(info.st_mode)) {
    // A folder keeps Unreadable and so does a failed fstat; only a device, FIFO or socket becomes
    // NotRegularFile.
    if (stated && !S_ISDIR(info.st_mode)) failure = ReadFailure::NotRegularFile;
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  // Sized to the file up front, so a large file is held once, not in a
  // buffer grown by doubling.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char block[65536];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    // A read interrupted by a signal is retried rather than treated as failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  failure = ReadFailure::None;
  return bytes;
}

bool AppendFileBytes(const std::string& native, std::string_view bytes) {
  // Without O_CREAT a missing file makes open return -1, which WriteToOpened turns into false, so
  // nothing is ever created here.
  if (IsFolderNative(native)) return false;
  return WriteToOpened(open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC), bytes);
}

std::optional<std::time_t> LastWriteTime(const std::string& native) {
  const auto info = StatOf(native);
  if (!info) return std::nullopt;
  return info->st_mtime;
}

std::string LocalTimeText(std::time_t time) {
  std::tm parts{};
  // tm_year counts years since 1900 and tm_mon starts at 0, hence the +1900 and +1 below.
  localtime_r(&time, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes is taken as failure, so the loop cannot spin for ever without
    // progress.
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace sora
