// バックアップ.
#include "lib/files/backup.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/paths.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/script_error.hpp"
#include "lib/files/file_glob.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"
#include "lib/files/shell_operations.hpp"

namespace sora {
namespace {

// "%3d/%3d : name": the numbers are padded, which the catalogue's formatter
// does not do.
std::string ProgressText(std::size_t index, std::size_t count, const std::string& name) {
  const std::string format(msg::kBackupProgress);
  std::vector<char> text(format.size() + name.size() + 64);
  std::snprintf(text.data(), text.size(), format.c_str(), static_cast<int>(index), static_cast<int>(count),
                name.c_str());
  return text.data();
}

}  // namespace

bool BackupFiles(TfrmSora& form, std::string_view source_text, std::string_view destination_text,
                 std::string& copied) {
  TSoraBase& base = form.Base();
  std::string source = WithSlashes(source_text);
  std::string destination = WithSlashes(destination_text);
  const bool source_is_folder = IsFolderNative(ToNativePath(source));
  if (source_is_folder && !source.ends_with('/')) source += '/';
  if (!destination.ends_with('/')) destination += '/';
  if (HasWildcard(destination)) RaiseScriptError(base, msg::kBackupWildcardTarget);
  if (SecurityCheck(form, destination, Format(msg::kConfirmBackup, destination))) return false;

  base.StopRequest = false;
  std::unique_ptr<ProgressDialog> progress =
      form.GetPlatform().Dialogs().OpenProgress(true, [&base] { base.StopRequest = true; });
  progress->SetMessage(msg::kBackupSearching);
  const std::string root = source_is_folder ? source : FolderOf(source);
  const auto files = ListAllFiles(source);
  copied.clear();
  if (!files) return true;
  bool skipped_policy_file = false;
  progress->SetMaximum(static_cast<std::int64_t>(files->size()));
  for (std::size_t i = 0; i < files->size(); ++i) {
    const std::string& file = (*files)[i];
    progress->SetPosition(static_cast<std::int64_t>(i + 1));
    progress->SetMessage(ProgressText(i + 1, files->size(), FileNamePartOf(file)));
    // FIXME: pending window messages should run here (so the stop button
    // can be pressed) once the platform's event loop offers a pump.
    if (base.StopRequest) break;
    // Only the leading source folder is cut off: the same folder name deeper
    // in the tree belongs to the relative path.
    const std::string relative = file.starts_with(root) ? file.substr(root.size()) : FileNamePartOf(file);
    const std::string target = destination + relative;
    const std::string native_file = ToNativePath(file);
    const std::string native_target = ToNativePath(target);
    // The policy judged the destination folder only: nothing is written
    // through a link inside it, and the policy file is never replaced.
    if (IsSecurityPolicyFile(relative)) {
      skipped_policy_file = true;
      continue;
    }
    if (PassesThroughLink(ToNativePath(destination), ToNativePath(relative))) continue;
    if (ExistsNative(native_target)) {
      std::error_code source_error;
      std::error_code target_error;
      const auto source_time = std::filesystem::last_write_time(native_file, source_error);
      const auto target_time = std::filesystem::last_write_time(native_target, target_error);
      if (source_error || target_error || source_time <= target_time) continue;
    }
    if (CopyFileKeepingTime(native_file, native_target)) copied += target + "\r\n";
  }
  if (skipped_policy_file) WarnPolicyFileProtected(form);
  return true;
}

}  // namespace sora
