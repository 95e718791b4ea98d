// The freedesktop.org trash: files/ holds what was deleted, info/ one record per item.
#include "lib/files/trash.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "base/paths.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

namespace fs = std::filesystem;

// Trash records store the original path as a URL path: bytes outside the
// unreserved set (and "/") are written as %XX.
std::string UrlEscaped(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

// Reserves a name in the trash by creating its record exclusively, so two
// deletions of equally named files never overwrite each other.  Returns the
// reserved name, or empty.
std::string ReserveName(const std::string& trash, const std::string& name, const std::string& record) {
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
    const std::string info = trash + "/info/" + candidate + ".trashinfo";
    const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    const bool written = WriteAll(fd, record);
    if (close(fd) != 0 || !written || ExistsNative(trash + "/files/" + candidate)) {
      unlink(info.c_str());
      if (written) continue;
      return {};
    }
    return candidate;
  }
  return {};
}

// Across file systems a rename is impossible: the item is copied into the
// trash, and the original removed only once the copy is complete.
bool CopyThenRemove(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error) {
    fs::remove_all(to, error);
    return false;
  }
  fs::remove_all(from, error);
  return !error;
}

}  // namespace

std::string TrashFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

bool MoveToTrash(const std::string& native_path) {
  const std::string absolute = fs::path(AbsoluteNativePath(native_path)).lexically_normal().string();
  struct stat info {};
  if (lstat(absolute.c_str(), &info) != 0) return false;
  const std::string trash = TrashFolder();
  std::error_code error;
  // A trash made here is private to the user, as the desktop makes it.
  if (fs::create_directories(trash + "/files", error)) chmod(trash.c_str(), 0700);
  fs::create_directories(trash + "/info", error);
  const std::string name = fs::path(absolute).filename().string();
  if (name.empty()) return false;
  const std::string record = "[Trash Info]\nPath=" + UrlEscaped(absolute) + "\nDeletionDate=" + NowText() + "\n";
  const std::string reserved = ReserveName(trash, name, record);
  if (reserved.empty()) return false;
  const std::string target = trash + "/files/" + reserved;
  if (rename(absolute.c_str(), target.c_str()) == 0) return true;
  if (errno == EXDEV && CopyThenRemove(absolute, target)) return true;
  unlink((trash + "/info/" + reserved + ".trashinfo").c_str());
  return false;
}

}  // namespace sora
