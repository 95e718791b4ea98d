// The file search order.
#include "lib/files/file_search.hpp"

#include <unistd.h>

#include <climits>

#include "base/paths.hpp"
#include "core/exec/command_ids.hpp"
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

PackedNameResolver packed_name_resolver = nullptr;

// Only the commands that read what a file holds take packed names: a write,
// an append, a deletion or a move must reach the real file, never the
// temporary copy, whose changes would vanish at exit.
bool TakesPackedNames(const TfrmSora& form) {
  if (!form.RunningCommand) return false;
  const auto id = static_cast<CmdId>(form.RunningCommand->Number);
  return id == CmdId::ReadFile || id == CmdId::CopyFile;
}

}  // namespace

void SetPackedNameResolver(PackedNameResolver resolver) { packed_name_resolver = resolver; }

std::string ResolvePackedName(TfrmSora& form, std::string_view name) {
  return packed_name_resolver ? packed_name_resolver(form, name) : std::string();
}

std::string SearchFile(TfrmSora& form, std::string_view name) {
  if (!name.empty() && TakesPackedNames(form)) {
    std::string packed = ResolvePackedName(form, name);
    if (!packed.empty()) return packed;
  }
  if (name.empty() || IsAbsoluteName(name) || name.find(':') != std::string_view::npos) return std::string(name);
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
