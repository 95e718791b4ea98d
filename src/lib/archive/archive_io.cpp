// Packing and extracting through libarchive, with the destination checks that keep extraction inside its folder.
#include "lib/archive/archive_io.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "lib/archive/lzh_writer.hpp"
#include "lib/files/file_system.hpp"

namespace sora {

namespace {

// libarchive converts member names through the thread's locale; a UTF-8
// locale for the duration of the work makes CP932 and UTF-8 names convert
// whatever locale the process runs in.
class Utf8LocaleScope {
 public:
  // newlocale with a null base builds a fresh locale. When "C.UTF-8" is not available, locale_
  // stays null and the thread keeps its current locale. uselocale changes only the calling thread,
  // and the locale it replaces is kept in previous_ so it can be restored.
  Utf8LocaleScope() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (locale_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(locale_);
  }
  // The previous locale is put back before freeing, because a locale still in use by the thread
  // must not be freed.
  ~Utf8LocaleScope() {
    if (locale_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  // Copying is deleted so the locale is restored and freed exactly once.
  Utf8LocaleScope(const Utf8LocaleScope&) = delete;
  Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

 private:
  locale_t locale_;
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// archive_error_string can return null when no error is recorded, and that case gives an empty
// text. The library's native text is converted with FromNativePath for the messages.
std::string ErrorText(archive* a) {
  const char* text = archive_error_string(a);
  return FromNativePath(text ? text : "");
}

[[noreturn]] void RaiseUnreadable(const std::string& archive_name, archive* a) {
  throw std::runtime_error(Format(msg::kArchiveUnreadable, archive_name, ErrorText(a)));
}

[[noreturn]] void RaiseWriteFailed(const std::string& archive_name, archive* a) {
  throw std::runtime_error(Format(msg::kArchiveWriteFailed, archive_name, ErrorText(a)));
}

// --- Packing -----------------------------------------------------------------

std::string LowerExtension(std::string_view sjis_name) {
  // Only 'A' to 'Z' are lowered, the same rule LowerAscii uses in archive_format.cpp.
  std::string extension = ExtensionOf(sjis_name);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

// Picks the container format and the compression filter from the type and the extension. False
// means either no writer exists for the type (atCab and atRar, for example) or libarchive refused
// a setting; the caller then raises the error with the writer's error text.
bool SetUpWriter(archive* w, TArchiverType type, std::string_view sjis_name) {
  const std::string extension = LowerExtension(sjis_name);
  switch (type) {
    case TArchiverType::atZip:
      // Names are written in UTF-8 with the flag that says so, which every
      // current extractor honours.
      return archive_write_set_format_zip(w) == ARCHIVE_OK &&
             archive_write_set_options(w, "zip:hdrcharset=UTF-8") == ARCHIVE_OK;
    case TArchiverType::atTar:
      // ".cpio" gets the newc cpio format; every other atTar name gets restricted pax.
      if (extension == ".cpio") return archive_write_set_format_cpio_newc(w) == ARCHIVE_OK;
      return archive_write_set_format_pax_restricted(w) == ARCHIVE_OK;
    case TArchiverType::atTgz:
      if (archive_write_set_format_pax_restricted(w) != ARCHIVE_OK) return false;
      // ".z" and ".taz" get Unix compress, and every other atTgz name (".gz", ".tgz") gets gzip.
      if (extension == ".z" || extension == ".taz") return archive_write_add_filter_compress(w) == ARCHIVE_OK;
      return archive_write_add_filter_gzip(w) == ARCHIVE_OK;
    case TArchiverType::atBZ2:
      return archive_write_set_format_pax_restricted(w) == ARCHIVE_OK &&
             archive_write_add_filter_bzip2(w) == ARCHIVE_OK;
    case TArchiverType::at7z:
      return archive_write_set_format_7zip(w) == ARCHIVE_OK;
    default:
      return false;
  }
}

// One file-system object to store: where it is and the name it gets.
struct PackItem {
  std::string native;
  std::string member;  // UTF-8, "/"-separated, relative
};

// The member name of a listed path: "\" becomes "/" (after conversion, so
// 0x5C trail bytes stay), a leading "/" is dropped so names stay relative.
std::string MemberName(const std::string& sjis_name, bool keep_folders) {
  // For example "dir\sub\a.txt" becomes "dir/sub/a.txt", or just "a.txt" when keep_folders is off.
  // A trailing separator is dropped too, so "docs\" becomes "docs". A name made only of separators
  // gives "", which PackArchive skips.
  std::string name = ToNativePath(sjis_name);
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  while (!name.empty() && name.back() == '/') name.pop_back();
  if (!keep_folders) {
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
  }
  return name;
}

// Depth first, with each parent added before its children, so a folder's entry comes before what
// it holds. Children are sorted for a stable order. lstat keeps a link to a folder from being
// followed, and a folder that cannot be listed adds only itself because the error is held in
// error.
void CollectItems(const std::string& native, const std::string& member, const PackRequest& request,
                  std::vector<PackItem>& items) {
  items.push_back({native, member});
  struct stat info{};
  if (!request.recurse || lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  std::error_code error;
  std::vector<std::filesystem::path> children;
  for (const auto& child : std::filesystem::directory_iterator(native, error)) children.push_back(child.path());
  std::sort(children.begin(), children.end());
  for (const auto& child : children) {
    const std::string name = child.filename().string();
    // With keep_folders off, every descendant is stored under its bare file name.
    const std::string child_member = request.keep_folders ? member + "/" + name : name;
    CollectItems(child.string(), child_member, request, items);
  }
}

// lstat means a symbolic link is stored as a link and not as the file it points to.
void WriteItem(archive* w, const PackItem& item, const std::string& archive_name) {
  struct stat info{};
  if (lstat(item.native.c_str(), &info) != 0)
    throw std::runtime_error(Format(msg::kArchiveSourceUnreadable, FromNativePath(item.native)));
  // Devices, FIFOs and sockets have no contents to keep.
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) return;
  Entry entry(archive_entry_new(), &archive_entry_free);
  archive_entry_copy_stat(entry.get(), &info);
  archive_entry_set_pathname_utf8(entry.get(), item.member.c_str());
  // The owner is stored as 0 rather than the packer's user and group ids.
  archive_entry_set_uid(entry.get(), 0);
  archive_entry_set_gid(entry.get(), 0);
  int fd = -1;
  if (S_ISLNK(info.st_mode)) {
    std::array<char, 4096> target{};
    // readlink does not add a terminating zero; reading at most size-1 bytes into the zeroed
    // buffer keeps one in place.
    const ssize_t length = readlink(item.native.c_str(), target.data(), target.size() - 1);
    if (length < 0) throw std::runtime_error(Format(msg::kArchiveSourceUnreadable, FromNativePath(item.native)));
    archive_entry_set_symlink_utf8(entry.get(), target.data());
  } else if (S_ISREG(info.st_mode)) {
    // O_NOFOLLOW makes the open fail if the path was replaced by a link after the lstat call.
    fd = open(item.native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw std::runtime_error(Format(msg::kArchiveSourceUnreadable, FromNativePath(item.native)));
  }
  // Closes the descriptor on every exit from here, thrown exceptions included.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) close(fd);
    }
  } closer{fd};
  // The header has to be written before the data; results of ARCHIVE_WARN and above are accepted.
  if (archive_write_header(w, entry.get()) < ARCHIVE_WARN) RaiseWriteFailed(archive_name, w);
  // Folders and links have no data to write.
  if (fd < 0) return;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::runtime_error(Format(msg::kArchiveSourceUnreadable, FromNativePath(item.native)));
    if (got == 0) break;
    if (archive_write_data(w, buffer.data(), static_cast<std::size_t>(got)) < 0) RaiseWriteFailed(archive_name, w);
  }
}

// LZH archives are written by our own writer: libarchive reads LZH but
// cannot write it.  Links are left out (LZH has no portable form for them).
void PackLzh(const std::vector<PackItem>& items, const PackRequest& request, const ArchiveProgress& progress) {
  // O_TRUNC overwrites any existing archive. Every failure path closes the descriptor and unlinks
  // the file, so no partial archive is left behind.
  const std::string native = ToNativePath(request.archive);
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(Format(msg::kArchiveWriteFailed, request.archive, ""));
  bool written = true;
  try {
    LzhWriter writer(fd);
    const auto total = static_cast<std::int64_t>(items.size());
    // The loop ends at the first AddFolder or AddFile that fails. Stopping through progress still
    // lets Finish complete the archive with the members already added. Links and other special
    // files match neither branch and are skipped without a message.
    for (std::size_t i = 0; i < items.size() && written; ++i) {
      const std::string name = FromNativePath(items[i].member);
      if (progress && !progress(name, static_cast<std::int64_t>(i), total)) break;
      struct stat info{};
      if (lstat(items[i].native.c_str(), &info) != 0)
        throw std::runtime_error(Format(msg::kArchiveSourceUnreadable, FromNativePath(items[i].native)));
      if (S_ISDIR(info.st_mode)) {
        written = writer.AddFolder(name, info.st_mtime, info.st_mode);
      } else if (S_ISREG(info.st_mode)) {
        // Each regular file is read whole into memory before it is added.
        const std::optional<std::string> bytes = ReadFileBytes(items[i].native);
        if (!bytes) throw std::runtime_error(Format(msg::kArchiveSourceUnreadable, FromNativePath(items[i].native)));
        written = writer.AddFile(name, *bytes, info.st_mtime, info.st_mode);
      }
    }
    // Finish runs only when every add succeeded.
    if (written) written = writer.Finish();
  } catch (...) {
    close(fd);
    unlink(native.c_str());
    throw;
  }
  // A failed close and a failed write both remove the file and raise the same message.
  if (close(fd) != 0 || !written) {
    unlink(native.c_str());
    throw std::runtime_error(Format(msg::kArchiveWriteFailed, request.archive, ""));
  }
}

// --- Extracting ----------------------------------------------------------------

// The folders of a member name, or nothing when the name would leave the
// destination: absolute, a drive name, or a ".." anywhere.
std::optional<std::vector<std::string>> SafeComponents(std::string name) {
  // A backslash counts as a separator too. For example "a\..\b" is refused, "./x//y" gives
  // {"x","y"}, "C:foo" is refused, and "." gives an empty list, which Member skips.
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name.front() == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  std::vector<std::string> components;
  std::size_t start = 0;
  // Using <= lets the text after the last slash count as a part; start then reaches size+1 and the
  // loop ends.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    components.push_back(part);
  }
  return components;
}

// True when a link placed at depth folders below the destination, pointing
// at target, stays inside the destination.
bool LinkTargetInside(const std::string& target, std::size_t depth) {
  // Tracks how many folders deep the path goes below the destination and refuses as soon as that
  // goes negative. For example, a link at depth 1 pointing to "../b" goes 1→0→1 and is kept,
  // "../../b" reaches -1 and is refused, and at depth 0 "x/../../b" goes 1→0→-1 and is refused.
  if (target.empty() || target.front() == '/') return false;
  long level = static_cast<long>(depth);
  std::size_t start = 0;
  while (start <= target.size()) {
    std::size_t end = target.find('/', start);
    if (end == std::string::npos) end = target.size();
    const std::string part = target.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    level += part == ".." ? -1 : 1;
    if (level < 0) return false;
  }
  return true;
}

// Makes the folders leading to a member; false when one of them is a
// symbolic link or not a folder, so that nothing is written through it.
bool PrepareFolders(const std::string& destination, const std::vector<std::string>& folders) {
  // destination ends with '/', so each folder can be appended directly. lstat sees a link as a
  // link, so no folder is entered through one. mkdir runs only when the folder is missing
  // (ENOENT); the mode 0777 is then reduced by the umask.
  std::string path = destination;
  for (const std::string& folder : folders) {
    path += folder;
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT || mkdir(path.c_str(), 0777) != 0) return false;
    } else if (!S_ISDIR(info.st_mode)) {
      return false;
    }
    path += '/';
  }
  return true;
}

// Holds a reference to the request, which must outlive it, and a reader it does not own;
// destination_ always ends with '/'.
class Extractor {
 public:
  Extractor(const ExtractRequest& request, archive* reader)
      : request_(request), reader_(reader), destination_(ToNativePath(request.destination)) {
    if (!destination_.ends_with('/')) destination_ += '/';
  }

  // The UTF-8 name is preferred, with the raw header bytes as a fallback; a member with neither
  // gets "", which SafeComponents refuses.
  void Member(archive_entry* entry, ExtractReport& report) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const char* raw = utf8 ? utf8 : archive_entry_pathname(entry);
    const std::string name = raw ? raw : "";
    const mode_t type = archive_entry_filetype(entry);
    std::optional<std::vector<std::string>> components = SafeComponents(name);
    if (!components) {
      report.refused.push_back(FromNativePath(name));
      return;
    }
    // A name made only of "." parts and slashes has nothing to create.
    if (components->empty()) return;
    // With keep_folders off, folder members are dropped and every other member keeps only its last
    // component.
    if (!request_.keep_folders) {
      if (type == AE_IFDIR) return;
      components = std::vector<std::string>{components->back()};
    }
    if (IsSecurityPolicyFile(FromNativePath(components->back()))) {
      report.skipped_policy_file = true;
      return;
    }
    // Every component except the last is a folder on the way to the member.
    const std::vector<std::string> folders(components->begin(), components->end() - 1);
    if (!PrepareFolders(destination_, folders)) {
      report.refused.push_back(FromNativePath(name));
      return;
    }
    std::string path = destination_;
    // For example, destination "/out/" with {"a","b.txt"} gives "/out/a/b.txt".
    for (std::size_t i = 0; i < components->size(); ++i) path += (i ? "/" : "") + (*components)[i];
    const char* hardlink = archive_entry_hardlink_utf8(entry);
    if (!hardlink) hardlink = archive_entry_hardlink(entry);
    // The hard link is checked before the file type, since a hard-link entry can carry the
    // regular-file type.
    if (hardlink) return Hardlink(path, hardlink, name, report);
    switch (type) {
      case AE_IFDIR: return Folder(path, name, report);
      case AE_IFREG: return File(path, entry, name, report);
      case AE_IFLNK: return Symlink(path, entry, folders.size(), name, report);
      default: return;  // devices and FIFOs are never made
    }
  }

 private:
  // What lies at path now: nothing, a link, a folder or a file.
  enum class Existing { None, Link, Folder, Other };
  // lstat reports a link as Link rather than as whatever it points to.
  static Existing ExistingAt(const std::string& path, struct stat* info) {
    if (lstat(path.c_str(), info) != 0) return Existing::None;
    if (S_ISLNK(info->st_mode)) return Existing::Link;
    return S_ISDIR(info->st_mode) ? Existing::Folder : Existing::Other;
  }

  // An existing folder is kept, a link in its place is refused, and a file in its place or a
  // failed mkdir raises an error.
  void Folder(const std::string& path, const std::string& name, ExtractReport& report) {
    struct stat info{};
    const Existing existing = ExistingAt(path, &info);
    if (existing == Existing::Folder) return;
    if (existing == Existing::Link) return report.refused.push_back(FromNativePath(name));
    if (existing == Existing::None && mkdir(path.c_str(), 0777) == 0) return;
    throw std::runtime_error(Format(msg::kArchiveMemberWriteFailed, FromNativePath(path)));
  }

  // False when an existing file should be kept: without the overwrite
  // switch, a file newer than the member stays.
  bool MayReplace(const struct stat& info, archive_entry* entry) const {
    // A member with no modification time always replaces. For example, an existing file with mtime
    // 100 is replaced by a member with 200, and a member with an equal time leaves the file in
    // place.
    if (request_.overwrite_always || !archive_entry_mtime_is_set(entry)) return true;
    return info.st_mtime < archive_entry_mtime(entry);
  }

  void File(const std::string& path, archive_entry* entry, const std::string& name, ExtractReport& report) {
    struct stat info{};
    const Existing existing = ExistingAt(path, &info);
    if (existing == Existing::Link) return report.refused.push_back(FromNativePath(name));
    if (existing == Existing::Folder)
      throw std::runtime_error(Format(msg::kArchiveMemberWriteFailed, FromNativePath(path)));
    if (existing == Existing::Other && !MayReplace(info, entry)) return;
    // Only the permission bits are used, and 0 becomes 0644. The 0600 added in open keeps the new
    // file writable by its owner; an existing file keeps its own mode, since O_CREAT's mode
    // applies only when a file is created.
    mode_t mode = archive_entry_perm(entry) & 0777;
    if (mode == 0) mode = 0644;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode | 0600);
    if (fd < 0) throw std::runtime_error(Format(msg::kArchiveMemberWriteFailed, FromNativePath(path)));
    // The access time is left as it is (UTIME_OMIT), and the member's mtime is set after the data,
    // since writing would change it again; the futimens result is not checked.
    const bool copied = CopyData(fd);
    if (copied && archive_entry_mtime_is_set(entry)) {
      const struct timespec times[2] = {{0, UTIME_OMIT},
                                        {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)}};
      futimens(fd, times);
    }
    // The file is closed before any unlink or raise so the descriptor is never left open.
    const bool closed = close(fd) == 0;
    if (!copied) {
      // A member cut short is not left behind as if it were whole.
      unlink(path.c_str());
      RaiseUnreadable(request_.archive, reader_);
    }
    if (!closed) throw std::runtime_error(Format(msg::kArchiveMemberWriteFailed, FromNativePath(path)));
  }

  // pwrite places each block at the offset the library gives, so gaps between blocks stay
  // unwritten. Returns false on a read error below ARCHIVE_WARN or on a failed write.
  bool CopyData(int fd) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
      const int result = archive_read_data_block(reader_, &block, &size, &offset);
      if (result == ARCHIVE_EOF) return true;
      if (result < ARCHIVE_WARN) return false;
      const char* bytes = static_cast<const char*>(block);
      while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes is treated as a failure, so the loop cannot spin without progress.
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
        offset += written;
      }
    }
  }

  // Links are made only when they point inside the destination, so no
  // later member and no later reader is led outside through them.
  void Symlink(const std::string& path, archive_entry* entry, std::size_t depth, const std::string& name,
               ExtractReport& report) {
    // depth is the number of folders above the link, which LinkTargetInside needs to tell whether
    // the target climbs out of the destination.
    const char* utf8 = archive_entry_symlink_utf8(entry);
    const char* raw = utf8 ? utf8 : archive_entry_symlink(entry);
    const std::string target = raw ? raw : "";
    if (!LinkTargetInside(target, depth)) return report.refused.push_back(FromNativePath(name));
    struct stat info{};
    const Existing existing = ExistingAt(path, &info);
    if (existing == Existing::Folder) return report.refused.push_back(FromNativePath(name));
    if (existing != Existing::None) {
      // An existing link is always replaced, and an existing file only when MayReplace allows it.
      // The unlink result is not checked; if the old entry remains, symlink fails and an error is
      // raised.
      if (!request_.overwrite_always && existing == Existing::Other && !MayReplace(info, entry)) return;
      unlink(path.c_str());
    }
    if (symlink(target.c_str(), path.c_str()) != 0)
      throw std::runtime_error(Format(msg::kArchiveMemberWriteFailed, FromNativePath(path)));
  }

  void Hardlink(const std::string& path, const std::string& target_name, const std::string& name,
                ExtractReport& report) {
    // The target name goes through the same checks and the same flattening as member names; for
    // example, with keep_folders off "a/x" becomes "x".
    std::optional<std::vector<std::string>> target = SafeComponents(target_name);
    if (!target || target->empty()) return report.refused.push_back(FromNativePath(name));
    if (!request_.keep_folders) target = std::vector<std::string>{target->back()};
    std::string target_path = destination_;
    for (std::size_t i = 0; i < target->size(); ++i) target_path += (i ? "/" : "") + (*target)[i];
    struct stat info{};
    // The target must be a file extracted here, reached without links.
    const std::vector<std::string> folders(target->begin(), target->end() - 1);
    // The target must already exist as a plain file, which means a member extracted earlier.
    // PrepareFolders confirms every folder on its path is a real folder and not a link.
    if (ExistingAt(target_path, &info) != Existing::Other || !PrepareFolders(destination_, folders))
      return report.refused.push_back(FromNativePath(name));
    const Existing existing = ExistingAt(path, &info);
    if (existing == Existing::Link || existing == Existing::Folder)
      return report.refused.push_back(FromNativePath(name));
    // An existing file here is removed without checking MayReplace.
    if (existing == Existing::Other) unlink(path.c_str());
    if (link(target_path.c_str(), path.c_str()) != 0)
      throw std::runtime_error(Format(msg::kArchiveMemberWriteFailed, FromNativePath(path)));
  }

  const ExtractRequest& request_;
  archive* reader_;
  std::string destination_;
};

}  // namespace

// The locale scope covers the whole pack. Every item is collected before anything is written, and
// each listed name is appended to base to find its file. LZH is sent off before any libarchive
// writer exists.
void PackArchive(const PackRequest& request, const ArchiveProgress& progress) {
  Utf8LocaleScope locale;
  std::vector<PackItem> items;
  for (const std::string& name : request.names) {
    const std::string member = MemberName(name, request.keep_folders);
    if (member.empty()) continue;
    CollectItems(ToNativePath(request.base + name), member, request, items);
  }
  if (request.type == TArchiverType::atLha) return PackLzh(items, request, progress);
  const std::string native = ToNativePath(request.archive);
  Writer writer(archive_write_new(), &archive_write_free);
  // This fails before any file is opened, so there is nothing to remove.
  if (!SetUpWriter(writer.get(), request.type, request.archive)) RaiseWriteFailed(request.archive, writer.get());
  if (archive_write_open_filename(writer.get(), native.c_str()) != ARCHIVE_OK)
    RaiseWriteFailed(request.archive, writer.get());
  try {
    const auto total = static_cast<std::int64_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Stopping through progress still runs archive_write_close, so the archive keeps the members
      // written so far.
      if (progress && !progress(FromNativePath(items[i].member), static_cast<std::int64_t>(i), total)) break;
      WriteItem(writer.get(), items[i], request.archive);
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) RaiseWriteFailed(request.archive, writer.get());
  } catch (...) {
    // Freeing the writer first closes its file; only then is the partial archive removed.
    writer.reset();
    unlink(native.c_str());
    throw;
  }
}

ExtractReport ExtractArchive(const ExtractRequest& request, const ArchiveProgress& progress) {
  Utf8LocaleScope locale;
  // The results of the options are not checked, so an option the reader rejects is simply skipped.
  Reader reader(archive_read_new(), &archive_read_free);
  archive_read_support_filter_all(reader.get());
  archive_read_support_format_all(reader.get());
  // Names without a UTF-8 flag are taken as CP932, as the archivers of the
  // original platform wrote them; flagged names stay UTF-8.
  for (const char* option : {"zip:hdrcharset=CP932", "lha:hdrcharset=CP932", "cab:hdrcharset=CP932"})
    archive_read_set_options(reader.get(), option);
  const std::string native = ToNativePath(request.archive);
  if (archive_read_open_filename(reader.get(), native.c_str(), 65536) != ARCHIVE_OK)
    RaiseUnreadable(request.archive, reader.get());
  std::error_code error;
  // Errors here are ignored; a destination that cannot be made shows up later as a failure when
  // members are written.
  std::filesystem::create_directories(ToNativePath(request.destination), error);
  Extractor extractor(request, reader.get());
  ExtractReport report;
  std::int64_t done = 0;
  for (;;) {
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(reader.get(), &entry);
    // An empty file is no archive of any format, though libarchive reads
    // it as one without members.
    if (result == ARCHIVE_EOF && archive_format(reader.get()) == ARCHIVE_FORMAT_EMPTY)
      throw std::runtime_error(Format(msg::kArchiveUnreadable, request.archive, "empty file"));
    if (result == ARCHIVE_EOF) break;
    // Warnings pass; errors below ARCHIVE_WARN end the extraction with a raised error.
    if (result < ARCHIVE_WARN) RaiseUnreadable(request.archive, reader.get());
    const char* name = archive_entry_pathname_utf8(entry);
    // The total is passed as 0 because the member count is not known while reading through the
    // archive. A member without a UTF-8 name is reported as "".
    if (progress && !progress(FromNativePath(name ? name : ""), done, 0)) break;
    extractor.Member(entry, report);
    // done counts every member handed to the extractor, including refused and skipped ones.
    ++done;
  }
  return report;
}

}  // namespace sora
