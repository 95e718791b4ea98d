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
#include "core/exec/security_policy.hpp"
#include "lib/files/file_glob.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"

namespace sora {
namespace {

namespace fs = std::filesystem;

struct Placement {
  std::string from;  // native
  std::string to;    // native
  // True when `to` is the destination exactly as the policy judged it (a
  // link there was followed to its target for the check); false for a name
  // placed inside it, which nobody judged.
  bool judged = false;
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
  const bool into_folder = IsFolderNative(to);
  if (into_folder) to = (fs::path(to) / fs::path(from).filename()).string();
  plan.push_back({from, to, !into_folder});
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

bool IsRealFolder(const std::string& native) { return IsFolderNative(native) && !IsSymlinkNative(native); }

// The policy file is never written by a copy, under any letter case: not
// as a file, and not as a link (the policy loader would follow it).
bool IsPolicyFileName(const std::string& native) { return IsSecurityPolicyFile(FromNativePath(native)); }

bool CopyEntry(const std::string& from, const std::string& to, bool judged, CopyReport& report);

// Copies the contents of a folder into to, which is made when missing.
bool CopyTree(const std::string& from, const std::string& to, CopyReport& report) {
  std::error_code error;
  if (!IsFolderNative(to)) {
    if (ExistsNative(to) || IsSymlinkNative(to)) return false;
    fs::create_directory(to, from, error);
    if (error) return false;
  }
  bool done = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, error))
    done = CopyEntry(entry.path().string(), (fs::path(to) / entry.path().filename()).string(), false, report) && done;
  return done && !error;
}

// Copies one file, link or folder to `to`.  Unless the policy judged `to`
// itself, a symbolic link already there is never written through: the
// check saw the destination, not where links inside it lead, so such an
// entry is not copied and the copy fails.
bool CopyEntry(const std::string& from, const std::string& to, bool judged, CopyReport& report) {
  std::error_code error;
  const bool folder = IsRealFolder(from);
  if (!folder && IsPolicyFileName(to)) {
    report.skipped_policy_file = true;
    return true;
  }
  if (!judged && IsSymlinkNative(to)) return false;
  if (folder) return CopyTree(from, to, report);
  if (IsFolderNative(to)) return false;
  if (IsSymlinkNative(from)) {
    fs::remove(to, error);
    fs::copy_symlink(from, to, error);
    return !error;
  }
  return CopyFileKeepingTime(from, to);
}

bool CopyItem(const Placement& item, CopyReport& report) {
  std::error_code error;
  if (SameFile(item.from, item.to)) return false;
  if (IsRealFolder(item.from) && IsWithin(item.to, item.from)) return false;
  const fs::path parent = fs::path(item.to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  return CopyEntry(item.from, item.to, item.judged, report);
}

// A move never merges into a linked folder inside the destination (the
// files would land where the link leads); renaming onto a link replaces
// the link itself, which is harmless.
bool MoveItem(const Placement& item) {
  std::error_code error;
  if (SameFile(item.from, item.to)) return false;
  const bool folder = IsRealFolder(item.from);
  if (folder && IsWithin(item.to, item.from)) return false;
  if (folder && IsFolderNative(item.to)) {
    if (!item.judged && IsSymlinkNative(item.to)) return false;
    bool moved = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(item.from, error))
      moved = MoveItem({entry.path().string(), (fs::path(item.to) / entry.path().filename()).string()}) && moved;
    return moved && rmdir(item.from.c_str()) == 0;
  }
  if (!folder && IsFolderNative(item.to)) return false;
  const fs::path parent = fs::path(item.to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  if (rename(item.from.c_str(), item.to.c_str()) == 0) return true;
  // Across file systems: copy, then remove the source only when everything
  // arrived.
  CopyReport report;
  if (errno != EXDEV || !CopyItem(item, report) || report.skipped_policy_file) return false;
  fs::remove_all(item.from, error);
  return !error;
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

bool ShellCopy(std::string_view source, std::string_view destination, CopyReport& report) {
  const std::vector<Placement> plan = PlanTransfer(source, destination);
  if (plan.empty() || destination.empty()) return false;
  bool done = true;
  for (const Placement& item : plan) done = CopyItem(item, report) && done;
  return done;
}

bool ShellMove(std::string_view source, std::string_view destination) {
  const std::vector<Placement> plan = PlanTransfer(source, destination);
  if (plan.empty() || destination.empty()) return false;
  bool done = true;
  for (const Placement& item : plan) done = MoveItem(item) && done;
  return done;
}

bool PassesThroughLink(const std::string& root, std::string_view relative) {
  std::string path = root;
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string_view name = relative.substr(0, slash);
    relative.remove_prefix(slash == std::string_view::npos ? relative.size() : slash + 1);
    if (name.empty()) continue;
    path += "/";
    path += name;
    if (IsSymlinkNative(path)) return true;
  }
  return false;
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
