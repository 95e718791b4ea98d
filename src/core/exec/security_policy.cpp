// The security policy: loading SECURITY.INI, deciding inside or outside, asking the user.
#include "core/exec/security_policy.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/sora_base.hpp"
#include "core/words/word_table.hpp"

namespace sora {
namespace {

namespace fs = std::filesystem;

// Upper-cases the ASCII letters of a Shift-JIS text; the trail byte of a
// double-byte character may look like a lower-case letter, so whole
// characters are stepped over.
std::string AsciiUpper(std::string_view text) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); i += CharLengthAt(result, i))
    if (result[i] >= 'a' && result[i] <= 'z') result[i] = static_cast<char>(result[i] - 'a' + 'A');
  return result;
}

bool IsRegularFile(const std::string& native) {
  struct stat info {};
  return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadPolicyFile(const std::string& native) {
  std::ifstream file(native, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The value of key in [section] of an INI text, or empty.  Section and key
// names compare without regard to ASCII letter case, as the platform's
// profile functions do; one pair of quotes around the value is dropped.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::string wanted_section = AsciiUpper(section);
  const std::string wanted_key = AsciiUpper(key);
  bool in_section = false;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = TrimControl(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with('[')) {
      const std::size_t close = line.find(']');
      in_section = close != std::string_view::npos &&
                   AsciiUpper(TrimControl(line.substr(1, close - 1))) == wanted_section;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!in_section || equals == std::string_view::npos || line.starts_with(';')) continue;
    if (AsciiUpper(TrimControl(line.substr(0, equals))) != wanted_key) continue;
    std::string_view value = TrimControl(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return {};
}

std::string ReadPolicyValue(const std::string& native_file, std::string_view section) {
  return IniValue(ScriptBytesToSjis(ReadPolicyFile(native_file)), section, "security");
}

// The program's folder as a resolved native path ending in "/", or empty.
std::string ProgramFolderNative(const TSoraBase& base) {
  if (base.ProgramFolder.empty()) return {};
  std::string folder = FinalNativePath(ToNativePath(base.ProgramFolder));
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

// The policy file is protected by name, and also when a symbolic link of
// another name leads to it (a dangling link would create it).
bool TouchesPolicyFile(std::string_view path) {
  if (IsSecurityPolicyFile(path)) return true;
  return IsSecurityPolicyFile(FromNativePath(FinalNativePath(ToNativePath(path))));
}

// True when a native entry is the policy file or, for a folder, holds one
// at any depth.  Links below the entry are not followed: the operations
// this guards (delete, move, rename) take a link itself, not its target.
bool HoldsPolicyFileNative(const std::string& native, int depth) {
  if (IsSecurityPolicyFile(FromNativePath(native))) return true;
  struct stat info {};
  const bool is_folder = (depth == 0 ? stat(native.c_str(), &info) : lstat(native.c_str(), &info)) == 0 &&
                         S_ISDIR(info.st_mode);
  if (!is_folder) return false;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(native, error))
    if (HoldsPolicyFileNative(entry.path().string(), depth + 1)) return true;
  return false;
}

void WarnPolicyFile(TfrmSora& form) {
  form.GetPlatform().Dialogs().MessageBox(msg::kSecurityPolicyFileProtected, msg::kSecurityWarningCaption,
                                          MessageIcon::Warning);
}

// The mid-level confirmation: true when the user allows the operation.  The
// "all" answers fix the level for the rest of the run.
bool Confirm(TfrmSora& form, std::string_view message) {
  const std::string captions[] = {std::string(msg::kSecurityAnswerYes), std::string(msg::kSecurityAnswerNo),
                                  std::string(msg::kSecurityAnswerAllYes), std::string(msg::kSecurityAnswerAllNo)};
  DialogFrame frame;
  frame.caption = msg::kApplicationTitle;
  const std::string choice = form.GetPlatform().Dialogs().ChooseButton(frame, message, captions).value_or("");
  TSoraBase& base = form.Base();
  if (choice == msg::kSecurityAnswerYes) return true;
  if (choice == msg::kSecurityAnswerAllYes) {
    base.SecurityLevel = kSecurityLow;
    return true;
  }
  if (choice == msg::kSecurityAnswerAllNo) base.SecurityLevel = kSecurityHigh;
  return false;
}

}  // namespace

std::int32_t SecurityLevelFromPolicyValue(std::string_view value) {
  const std::string upper = AsciiUpper(value.substr(0, 1));
  if (upper == "H") return kSecurityHigh;
  if (upper == "L") return kSecurityLow;
  return kSecurityMid;
}

void LoadSecurityPolicy(TSoraBase& base) {
  std::string value;
  const std::string beside_program = ToNativePath(base.ProgramFolder) + std::string(kSecurityPolicyFileName);
  const std::string beside_runtime = ToNativePath(base.RuntimeFolder) + std::string(kSecurityPolicyFileName);
  if (!base.ProgramFolder.empty() && IsRegularFile(beside_program))
    value = ReadPolicyValue(beside_program, FileNameOf(base.ProgramPath));
  else if (!base.RuntimeFolder.empty() && IsRegularFile(beside_runtime))
    value = ReadPolicyValue(beside_runtime, base.ProgramPath);
  base.SecurityLevel = SecurityLevelFromPolicyValue(value);
}

std::int32_t EffectiveSecurityLevel(TSoraBase& base) {
  if (base.SecurityLevel == kSecurityUnset) LoadSecurityPolicy(base);
  return base.SecurityLevel;
}

bool IsSecurityPolicyFile(std::string_view path) {
  return AsciiUpper(FileNameOf(path)) == kSecurityPolicyFileName;
}

bool IsInsideProgramFolder(const TSoraBase& base, std::string_view path) {
  const std::string folder = ProgramFolderNative(base);
  if (folder.empty()) return true;
  // The path is judged where the file system will take it: a relative name
  // against the current folder (which 作業フォルダ変更 may have moved away
  // from the program's folder), every link followed to its final target.
  const std::string native = ToNativePath(path);
  const std::string resolved = FinalNativePath(native);
  // A path written with a trailing "/" names a folder, which is its own
  // target; an existing file is its own target; anything else (a file still
  // to be created, a folder named without "/") is judged by its folder, so
  // the program's folder named without its "/" lies outside.
  std::string target;
  if (native.ends_with('/'))
    target = resolved.ends_with('/') ? resolved : resolved + '/';
  else if (IsRegularFile(resolved))
    target = resolved;
  else
    target = resolved.substr(0, resolved.rfind('/') + 1);
  return target.starts_with(folder);
}

bool HoldsPolicyFile(std::string_view path) {
  std::string native = ToNativePath(path);
  while (native.size() > 1 && native.ends_with('/')) native.pop_back();
  return HoldsPolicyFileNative(native, 0);
}

bool SecurityCheckPaths(TfrmSora& form, std::span<const std::string> paths, std::string_view message,
                        std::span<const std::string> trees) {
  TSoraBase& base = form.Base();
  if (EffectiveSecurityLevel(base) == kSecurityHigh) return true;
  for (const std::string& path : paths) {
    if (TouchesPolicyFile(path)) {
      WarnPolicyFile(form);
      return true;
    }
  }
  for (const std::string& tree : trees) {
    if (HoldsPolicyFile(tree)) {
      WarnPolicyFile(form);
      return true;
    }
  }
  bool inside = true;
  bool wildcard = false;
  for (const std::string& path : paths) {
    if (path.find('*') != std::string::npos) wildcard = true;
    if (!IsInsideProgramFolder(base, path)) inside = false;
  }
  if (inside && !wildcard) return false;
  if (base.SecurityLevel != kSecurityMid) return false;
  return !Confirm(form, message);
}

bool SecurityCheck(TfrmSora& form, std::string_view path, std::string_view message) {
  const std::string paths[] = {std::string(path)};
  return SecurityCheckPaths(form, paths, message);
}

void WarnPolicyFileProtected(TfrmSora& form) { WarnPolicyFile(form); }

}  // namespace sora
