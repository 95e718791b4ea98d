// The path bridge.
#include "base/paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis.hpp"

namespace sora {
namespace {

// Position just after the last separator of a Shift-JIS path (0 when none).
std::size_t AfterLastSeparator(std::string_view path) {
  std::size_t after = 0;
  // Stepping by whole characters keeps a Shift-JIS trail byte of 0x5C, inside a double-byte
  // character, from being taken for a backslash.
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i))
    if (path[i] == '\\' || path[i] == '/') after = i + 1;
  return after;
}

// Pushes the components of a native path so that the first is popped first.
void PushComponents(std::string_view path, std::vector<std::string>& pending) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty() && name != ".") names.emplace_back(name);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  // Names are collected front to back and pushed reversed, so pending.back() is the first
  // component; empty names from doubled slashes and "." are dropped.
  pending.insert(pending.end(), names.rbegin(), names.rend());
}

std::string LinkText(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  // readlink writes no terminating NUL; a length that fills the whole buffer may be cut short, so
  // it is treated like a failure and gives empty text.
  return length > 0 && static_cast<std::size_t>(length) < sizeof target
             ? std::string(target, static_cast<std::size_t>(length))
             : std::string();
}

}  // namespace

std::string ToNativePath(std::string_view sjis_path) {
  std::string native = SjisToUtf8(sjis_path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

std::string FromNativePath(std::string_view native_path) { return Utf8ToSjis(native_path); }

std::string FolderOf(std::string_view sjis_path) {
  return std::string(sjis_path.substr(0, AfterLastSeparator(sjis_path)));
}

std::string FileNameOf(std::string_view sjis_path) {
  return std::string(sjis_path.substr(AfterLastSeparator(sjis_path)));
}

std::string ExtensionOf(std::string_view sjis_path) {
  const std::string name = FileNameOf(sjis_path);
  std::size_t dot = std::string::npos;
  // Only dots in the file name count and the last one wins: "x.tar.gz" gives ".gz", and "a.b\c"
  // gives nothing.
  for (std::size_t i = 0; i < name.size(); i += CharLengthAt(name, i))
    if (name[i] == '.') dot = i;
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string AbsoluteNativePath(std::string_view native_path) {
  if (native_path.starts_with('/')) return std::string(native_path);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return std::string(native_path);
  std::string result(cwd);
  if (!result.ends_with('/')) result += '/';
  std::string_view rest = native_path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  result += rest;
  return result;
}

std::string FinalNativePath(std::string_view native_path) {
  constexpr int kMaxLinks = 40;
  std::vector<std::string> pending;
  PushComponents(AbsoluteNativePath(native_path), pending);
  // The resolved part, each component preceded by "/"; empty is the root.
  std::string resolved;
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == "..") {
      // At the root resolved is empty, rfind finds nothing, and ".." leaves it at the root.
      if (const std::size_t slash = resolved.rfind('/'); slash != std::string::npos) resolved.erase(slash);
      continue;
    }
    std::string next = resolved + "/" + name;
    struct stat info {};
    // A component that is not a link, or does not exist, is appended as is, so the rest of a
    // dangling path stays literal; after 40 links further ones are appended unresolved.
    if (links < kMaxLinks && lstat(next.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      const std::string target = LinkText(next);
      if (!target.empty()) {
        ++links;
        // A relative target resolves against the link's folder, which resolved still holds; an
        // absolute one restarts from the root.
        if (target.starts_with('/')) resolved.clear();
        PushComponents(target, pending);
        continue;
      }
    }
    resolved = std::move(next);
  }
  return resolved.empty() ? std::string("/") : resolved;
}

}  // namespace sora
