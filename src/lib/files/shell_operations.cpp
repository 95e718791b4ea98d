// Copy, move, links and drive types over the POSIX file system.
#include "lib/files/shell_operations.hpp"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/paths.hpp"
#include "core/exec/messages.hpp"
#include "lib/files/file_glob.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"

namespace sora {
namespace {

namespace fs = std::filesystem;

struct Placement {
  std::string from;  // native
  std::string to;    // native
};

// Where each source item goes.  Empty when the source matches nothing.
std::vector<Placement> PlanTransfer(std::string_view source, std::string_view destination) {
  const std::string native_destination = ToNativePath(destination);
  std::vector<Placement> plan;
  if (HasWildcard(FileNamePartOf(source))) {
    const TGlob matches = ListMatches(source);
    for (const auto* list : {&matches.Folders, &matches.Files})
      for (const std::string& name : *list)
        plan.push_back({ToNativePath(matches.Base + name), (fs::path(native_destination) / ToNativePath(name)).string()});
    return plan;
  }
  std::string from = ToNativePath(source);
  while (from.size() > 1 && from.ends_with('/')) from.pop_back();
  if (!ExistsNative(from) && !IsSymlinkNative(from)) return plan;
  std::string to = native_destination;
  if (IsFolderNative(to)) to = (fs::path(to) / fs::path(from).filename()).string();
  plan.push_back({from, to});
  return plan;
}

// A folder copied or moved into itself (or below itself) would never end.
bool IsWithin(const std::string& inner, const std::string& outer) {
  std::error_code error;
  const std::string a = fs::weakly_canonical(inner, error).string() + "/";
  const std::string b = fs::weakly_canonical(outer, error).string() + "/";
  return a.starts_with(b);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

bool CopyItem(const Placement& item) {
  std::error_code error;
  if (SameFile(item.from, item.to)) return false;
  const fs::path parent = fs::path(item.to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  if (IsFolderNative(item.from) && !IsSymlinkNative(item.from)) {
    if (IsWithin(item.to, item.from)) return false;
    fs::copy(item.from, item.to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
             error);
    return !error;
  }
  if (IsFolderNative(item.to)) return false;
  if (IsSymlinkNative(item.from)) {
    fs::remove(item.to, error);
    fs::copy_symlink(item.from, item.to, error);
    return !error;
  }
  return CopyFileKeepingTime(item.from, item.to);
}

bool MoveItem(const Placement& item) {
  std::error_code error;
  if (SameFile(item.from, item.to)) return false;
  const bool folder = IsFolderNative(item.from) && !IsSymlinkNative(item.from);
  if (folder && IsWithin(item.to, item.from)) return false;
  if (folder && IsFolderNative(item.to)) {
    bool moved = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(item.from, error))
      moved = MoveItem({entry.path().string(), (fs::path(item.to) / entry.path().filename()).string()}) && moved;
    return moved && rmdir(item.from.c_str()) == 0;
  }
  if (!folder && IsFolderNative(item.to)) return false;
  const fs::path parent = fs::path(item.to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  if (rename(item.from.c_str(), item.to.c_str()) == 0) return true;
  if (errno != EXDEV || !CopyItem(item)) return false;
  fs::remove_all(item.from, error);
  return !error;
}

bool Transfer(std::string_view source, std::string_view destination, bool (*each)(const Placement&)) {
  const std::vector<Placement> plan = PlanTransfer(source, destination);
  if (plan.empty() || destination.empty()) return false;
  bool done = true;
  for (const Placement& item : plan) done = each(item) && done;
  return done;
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream file(path);
  std::string text;
  std::getline(file, text);
  return text;
}

// Whether the block device holding a file system is marked removable.
bool OnRemovableDevice(dev_t device) {
  const std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::string removable = ReadSmallFile(base + "/removable");
  if (removable.empty()) removable = ReadSmallFile(base + "/../removable");  // a partition: ask its disk
  return removable == "1";
}

}  // namespace

bool CopyFileKeepingTime(const std::string& from, const std::string& to) {
  std::error_code error;
  const fs::path parent = fs::path(to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  // The copy keeps the original's last-write time, as the shell's copy does;
  // backups compare these times.
  const fs::file_time_type time = fs::last_write_time(from, error);
  if (!error) fs::last_write_time(to, time, error);
  return true;
}

bool ShellCopy(std::string_view source, std::string_view destination) {
  return Transfer(source, destination, CopyItem);
}

bool ShellMove(std::string_view source, std::string_view destination) {
  return Transfer(source, destination, MoveItem);
}

bool CreateLink(std::string_view target, std::string_view link_path) {
  const std::string native_target = fs::path(AbsoluteNativePath(ToNativePath(target))).lexically_normal().string();
  const std::string native_link = ToNativePath(link_path);
  if (IsFolderNative(native_link) && !IsSymlinkNative(native_link)) return false;
  std::error_code error;
  const fs::path parent = fs::path(native_link).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  unlink(native_link.c_str());
  return symlink(native_target.c_str(), native_link.c_str()) == 0;
}

std::string_view DriveTypeName(std::string_view path) {
  const std::string native = ToNativePath(path);
  struct stat info {};
  struct statfs fs_info {};
  if (stat(native.c_str(), &info) != 0 || statfs(native.c_str(), &fs_info) != 0) return msg::kDriveMissing;
  switch (static_cast<unsigned long>(fs_info.f_type)) {
    case 0x01021994:  // tmpfs
    case 0x858458f6:  // ramfs
      return msg::kDriveRamDisk;
    case 0x6969:      // nfs
    case 0xff534d42:  // cifs
    case 0xfe534d42:  // smb2
    case 0x517b:      // smb
      return msg::kDriveRemote;
    case 0x9660:      // iso9660
    case 0x15013346:  // udf
      return msg::kDriveCdRom;
    default: break;
  }
  return OnRemovableDevice(info.st_dev) ? msg::kDriveRemovable : msg::kDriveFixed;
}

}  // namespace sora
