// The file search order.
#include "lib/files/file_search.hpp"

#include <unistd.h>

#include <climits>

#include "base/paths.hpp"
#include "core/exec/frm_sora.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"

namespace sora {
namespace {

std::string CurrentFolder() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return {};
  std::string folder = FromNativePath(cwd);
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

}  // namespace

std::string SearchFile(TfrmSora& form, std::string_view name) {
  if (name.empty() || IsAbsoluteName(name) || name.find(':') != std::string_view::npos) return std::string(name);
  // FIXME: entries of the program's packed container come first once the
  // container reader can resolve packed names.
  TSoraBase& base = form.Base();
  DesktopInfo& desktop = form.GetPlatform().Desktop();
  const std::string folders[] = {
      CurrentFolder(),
      base.ProgramFolder,
      base.RuntimeFolder,
      FromNativePath(desktop.FolderPath(SpecialFolder::Windows)),
      FromNativePath(desktop.FolderPath(SpecialFolder::System)),
      FolderOf(base.ScriptPath),
  };
  for (const std::string& folder : folders) {
    // An empty folder would look in the current folder again (or, for the
    // source file's folder, mean the same file as given).
    if (folder.empty()) continue;
    const std::string candidate = folder + std::string(name);
    if (IsFileNative(ToNativePath(candidate))) return candidate;
  }
  return std::string(name);
}

}  // namespace sora
