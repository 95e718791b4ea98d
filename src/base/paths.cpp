// The path bridge.
#include "base/paths.hpp"

#include <unistd.h>

#include <climits>

#include "base/encoding.hpp"
#include "base/sjis.hpp"

namespace sora {
namespace {

// Position just after the last separator of a Shift-JIS path (0 when none).
std::size_t AfterLastSeparator(std::string_view path) {
  std::size_t after = 0;
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i))
    if (path[i] == '\\' || path[i] == '/') after = i + 1;
  return after;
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

}  // namespace sora
