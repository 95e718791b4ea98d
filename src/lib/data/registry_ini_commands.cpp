// Registry and INI commands: the registry store, file associations, INI files and the window-position record.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/word_table.hpp"
#include "lib/data/ini_file.hpp"
#include "lib/data/registry_store.hpp"
#include "lib/files/file_system.hpp"

namespace sora {

namespace {

// --- What the interpreter keeps open ---------------------------------------------

struct OpenRegistryKey {
  long long root = 0;
  RegistryPath path;
  std::string PathText() const { return JoinRegistryPath(path); }
  TRegistryStore Store() const { return TRegistryStore(RegistryFolder(), *RegistryRootName(root)); }
};

struct OpenIniFile {
  std::string native;
  std::string shown;  // the Shift-JIS path messages name
};

struct RegistryIniState {
  std::optional<OpenRegistryKey> key;
  std::optional<OpenIniFile> ini;
};

// The open key and the open INI file of an interpreter state, kept by it.
RegistryIniState& StateOf(TSoraBase& base) { return base.Library.Get<RegistryIniState>(); }

[[noreturn]] void RaiseArgumentError(TfrmSora& f) { RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f)); }

// --- Registry --------------------------------------------------------------------

// A root number as written: decimal digits, or "$" and hexadecimal digits.
std::optional<long long> ParseRootNumber(std::string_view raw) {
  const std::string folded = FoldFullWidthAscii(raw);
  std::string_view text = TrimControl(folded);
  const int base = text.starts_with('$') ? 16 : 10;
  if (base == 16) text.remove_prefix(1);
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long number = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    number = number * base + digit;
  }
  return number;
}

// A copy: a confirmation dialog lets events run, and one of them may close
// or move the key while the command still works on it.
OpenRegistryKey RequireKey(TfrmSora& f) {
  const RegistryIniState& state = StateOf(f.Base());
  if (!state.key) RaiseScriptError(f.Base(), msg::kRegistryNotOpen);
  return *state.key;
}

std::optional<RegistryValue> ReadRegistryValue(const OpenRegistryKey& key, std::string_view name) {
  std::optional<RegistryValue> found;
  key.Store().Read([&](const TRegistryTree& tree) {
    if (const TRegistryKey* node = tree.Find(key.path))
      if (const RegistryValue* value = node->FindValue(name)) found = *value;
  });
  return found;
}

// Writes one value of the open key after the user agreed; the key is made
// again when something removed it meanwhile.
void WriteRegistryValue(TfrmSora& f, std::string_view name, std::string_view shown_value, RegistryValue value) {
  const OpenRegistryKey key = RequireKey(f);
  if (SecurityCheck(f, "*", Format(msg::kConfirmWriteRegistry, key.PathText(), name, shown_value))) return;
  key.Store().Update([&](TRegistryTree& tree) {
    tree.Create(key.path).SetValue(name, std::move(value));
    return true;
  });
}

void cmd_registry_open(TfrmSora& f) {
  const std::string path_text = PopArg(f);
  const std::string root_text = PopArg(f);
  RegistryIniState& state = StateOf(f.Base());
  state.key.reset();
  const std::optional<long long> root = ParseRootNumber(root_text);
  const RegistryPath path = SplitRegistryPath(path_text);
  if (!root || !RegistryRootName(*root) || !IsValidRegistryPath(path)) RaiseArgumentError(f);
  OpenRegistryKey key{*root, path};
  key.Store().Update([&](TRegistryTree& tree) {
    if (tree.Find(path)) return false;
    tree.Create(path);
    return true;
  });
  state.key = std::move(key);
}

void cmd_registry_close(TfrmSora& f) { StateOf(f.Base()).key.reset(); }

void cmd_registry_read(TfrmSora& f) {
  const std::string name = PopArg(f);
  const std::optional<RegistryValue> value = ReadRegistryValue(RequireKey(f), name);
  if (value && value->kind != kRegString && value->kind != kRegExpandString)
    throw std::runtime_error(Format(msg::kRegistryWrongKind, name));
  std::string text = value ? value->data : std::string();
  // Texts that look like numbers read back as numbers; an empty value keeps
  // the tag それ had.
  std::string tag = f.Base().ResultWord ? f.Base().ResultWord->TypeTag : std::string();
  if (!text.empty()) tag = text[0] == '$' || (text[0] >= '0' && text[0] <= '9') ? "e" : "s";
  f.SetResult(std::move(text), tag);
}

void cmd_registry_write(TfrmSora& f) {
  const std::string name = PopArg(f);
  std::string text = f.Base().ResultWord ? f.Base().ResultWord->GetValue() : std::string();
  WriteRegistryValue(f, name, text, RegistryValue{kRegString, text});
}

void cmd_registry_read_dword(TfrmSora& f) {
  const std::string name = PopArg(f);
  const std::optional<RegistryValue> value = ReadRegistryValue(RequireKey(f), name);
  if (!value) throw std::runtime_error(Format(msg::kRegistryValueMissing, name));
  if (value->kind != kRegDword || value->data.size() != 4) throw std::runtime_error(Format(msg::kRegistryWrongKind, name));
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(value->data[i]);
  SetNumberResult(f, static_cast<std::int32_t>(bits));
}

void cmd_registry_write_dword(TfrmSora& f) {
  const std::string name = PopArg(f);
  const std::string number_text = PopArg(f);
  const long double number = std::trunc(StrToValue(number_text));
  // Anything from INT_MIN to UINT_MAX fits the 32 bits; beyond that the
  // value would silently change, so it is refused.
  if (!(number >= -2147483648.0L && number <= 4294967295.0L)) RaiseArgumentError(f);
  const auto bits = static_cast<std::uint32_t>(static_cast<long long>(number));
  std::string data(4, '\0');
  for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  WriteRegistryValue(f, name, NumberToText(number), RegistryValue{kRegDword, std::move(data)});
}

void cmd_registry_read_binary(TfrmSora& f) {
  PopArg(f);  // the byte count: the whole value is read
  const std::string name = PopArg(f);
  const std::optional<RegistryValue> value = ReadRegistryValue(RequireKey(f), name);
  if (value && (value->kind == kRegString || value->kind == kRegExpandString || value->kind == kRegDword))
    throw std::runtime_error(Format(msg::kRegistryWrongKind, name));
  SetTextResult(f, value ? value->data : std::string());
}

void cmd_registry_write_binary(TfrmSora& f) {
  const long double count = std::trunc(PopNumber(f));
  const std::string name = PopArg(f);
  std::string text = PopArg(f);
  if (!(count >= 0)) RaiseArgumentError(f);
  if (text.empty()) text = " ";
  // Only the text's own bytes exist: a larger count writes just those.
  if (count < static_cast<long double>(text.size())) text.resize(static_cast<std::size_t>(count));
  WriteRegistryValue(f, name, text, RegistryValue{kRegBinary, text});
}

void cmd_registry_subkeys(TfrmSora& f) {
  const OpenRegistryKey key = RequireKey(f);
  std::string names;
  key.Store().Read([&](const TRegistryTree& tree) {
    if (const TRegistryKey* node = tree.Find(key.path))
      for (const auto& subkey : node->Subkeys()) names.append(subkey->Name()).append("\r\n");
  });
  SetTextResult(f, std::string(TrimControl(names)));
}

void cmd_registry_delete_value(TfrmSora& f) {
  const std::string name = PopArg(f);
  const OpenRegistryKey key = RequireKey(f);
  if (SecurityCheck(f, "*", Format(msg::kConfirmDeleteRegistryValue, key.PathText(), name))) return;
  bool deleted = false;
  key.Store().Update([&](TRegistryTree& tree) {
    TRegistryKey* node = tree.Find(key.path);
    deleted = node && node->DeleteValue(name);
    return deleted;
  });
  if (!deleted) RaiseScriptError(f.Base(), msg::kCannotDelete, name);
}

void cmd_registry_delete_key(TfrmSora& f) {
  const std::string name = PopArg(f);
  const OpenRegistryKey key = RequireKey(f);
  if (SecurityCheck(f, "*", Format(msg::kConfirmDeleteRegistryKey, key.PathText(), name))) return;
  const RegistryPath below = SplitRegistryPath(name);
  RegistryPath path = key.path;
  path.insert(path.end(), below.begin(), below.end());
  bool deleted = false;
  // An empty name would be the open key itself, which stays.
  if (!below.empty()) key.Store().Update([&](TRegistryTree& tree) {
    deleted = tree.Delete(path);
    return deleted;
  });
  if (!deleted) RaiseScriptError(f.Base(), msg::kCannotDelete, name);
}

// --- File associations -------------------------------------------------------------

constexpr long long kClassesRoot = 0;

// An extension as the commands take it: trimmed, without its leading ".".
std::string CleanExtension(std::string_view text) {
  std::string_view extension = TrimControl(text);
  if (extension.starts_with('.')) extension.remove_prefix(1);
  return std::string(extension);
}

TRegistryStore ClassesStore() { return TRegistryStore(RegistryFolder(), *RegistryRootName(kClassesRoot)); }

std::optional<std::string> DefaultValueOf(const TRegistryTree& tree, const RegistryPath& path) {
  const TRegistryKey* key = tree.Find(path);
  const RegistryValue* value = key ? key->FindValue("") : nullptr;
  if (!value || (value->kind != kRegString && value->kind != kRegExpandString)) return std::nullopt;
  return value->data;
}

void cmd_associate(TfrmSora& f) {
  const std::string description(TrimControl(PopArg(f)));
  const std::string application(TrimControl(PopArg(f)));
  const std::string extension = CleanExtension(PopArg(f));
  if (extension.empty() || application.empty()) return;
  if (!IsFileNative(ToNativePath(application)))
    RaiseScriptError(f.Base(), Format(msg::kArgumentError, RunningCommandName(f)) + Format(msg::kApplicationMissing, application));

  const std::string file_type = extension + "File";
  const std::pair<RegistryPath, std::string> defaults[] = {
      {SplitRegistryPath("." + extension), file_type},
      {SplitRegistryPath(file_type), description},
      {SplitRegistryPath(file_type + "\\DefaultIcon"), "\"" + f.Base().RuntimeFolder + "soramoku.ico\""},
      {SplitRegistryPath(file_type + "\\shell\\open\\command"), "\"" + application + "\" \"%1\""},
  };
  for (const auto& [path, value] : defaults)
    if (path.empty() || !IsValidRegistryPath(path)) RaiseArgumentError(f);

  const TRegistryStore store = ClassesStore();
  bool known = false;
  store.Read([&](const TRegistryTree& tree) { known = tree.Find(defaults[0].first) != nullptr; });
  const std::string question = known ? Format(msg::kConfirmChangeAssociation, extension, application)
                                     : Format(msg::kConfirmAssociate, extension, application);
  if (SecurityCheck(f, "*", question)) return;
  store.Update([&](TRegistryTree& tree) {
    for (const auto& [path, value] : defaults) tree.Create(path).SetValue("", RegistryValue{kRegString, value});
    return true;
  });
  // Desktops here read associations from their own files; the store keeps
  // the record for the scripts that read it back, and nobody else needs
  // telling.
}

void cmd_remove_association(TfrmSora& f) {
  const std::string extension = CleanExtension(PopArg(f));
  if (extension.empty()) return;
  if (SecurityCheck(f, "*", Format(msg::kConfirmRemoveAssociation, extension))) return;
  const RegistryPath dotted = SplitRegistryPath("." + extension);
  if (!IsValidRegistryPath(dotted)) return;
  ClassesStore().Update([&](TRegistryTree& tree) {
    if (!tree.Find(dotted)) return false;
    const std::optional<std::string> file_type = DefaultValueOf(tree, dotted);
    tree.Delete(dotted);
    // An empty or blank file type names no key; deleting "its" key must
    // never reach the root of the store.
    if (file_type) {
      const RegistryPath type_path = SplitRegistryPath(TrimControl(*file_type));
      if (!type_path.empty()) tree.Delete(type_path);
    }
    return true;
  });
}

// --- INI files -------------------------------------------------------------------

// A name without a folder from the root is taken in the current folder.
std::string IniPathFor(std::string_view name) {
  if (name.starts_with('/') || name.starts_with('\\')) return std::string(name);
  char folder[PATH_MAX];
  const std::string current = getcwd(folder, sizeof folder) ? FromNativePath(folder) : std::string(".");
  return current + "/" + std::string(name);
}

void cmd_ini_open(TfrmSora& f) {
  const std::string name = PopArg(f);
  RegistryIniState& state = StateOf(f.Base());
  state.ini.reset();
  if (IsSecurityPolicyFile(name)) throw std::runtime_error(std::string(msg::kPolicyFileNotOpenable));
  if (name.empty()) RaiseArgumentError(f);
  const std::string path = IniPathFor(name);
  const std::string native = ToNativePath(path);
  if (!ExistsNative(native)) {
    if (SecurityCheck(f, path, Format(msg::kConfirmCreateIni, path))) return;
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) RaiseScriptError(f.Base(), msg::kFileAccessFailed, path);
    close(fd);
  }
  if (!IsFileNative(native) || access(native.c_str(), R_OK) != 0) RaiseScriptError(f.Base(), msg::kFileAccessFailed, path);
  state.ini = OpenIniFile{native, path};
}

void cmd_ini_close(TfrmSora& f) { StateOf(f.Base()).ini.reset(); }

OpenIniFile RequireIni(TfrmSora& f) {
  const RegistryIniState& state = StateOf(f.Base());
  if (!state.ini) RaiseScriptError(f.Base(), msg::kIniNotOpen, RunningCommandName(f));
  return *state.ini;
}

void cmd_ini_write(TfrmSora& f) {
  const std::string key = PopArg(f);
  const std::string section = PopArg(f);
  const std::string value = PopArg(f);
  if (EffectiveSecurityLevel(f.Base()) == kSecurityHigh) return;
  const OpenIniFile ini = RequireIni(f);
  if (SecurityCheck(f, ini.shown, Format(msg::kConfirmWriteIni, ini.shown, section, key))) return;
  // A line break in a value would add lines of its own to the file, so the
  // format refuses it and the write fails rather than change other keys.
  if (!TIniFile(ini.native).Write(section, key, value))
    RaiseScriptError(f.Base(), msg::kIniWriteFailed, ini.shown, key, section);
}

void cmd_ini_read(TfrmSora& f) {
  const std::string key = PopArg(f);
  const std::string section = PopArg(f);
  if (EffectiveSecurityLevel(f.Base()) == kSecurityHigh) {
    PopRaw(f);
    SetTextResult(f, std::string());
    return;
  }
  THashNode* variable = PopVariable(f, true);
  const OpenIniFile ini = RequireIni(f);
  IniRead read = TIniFile(ini.native).Read(section, key);
  if (!read.ok) RaiseScriptError(f.Base(), msg::kIniWriteFailed, ini.shown, key, section);
  variable->SetValue(std::move(read.value));
  variable->GuessTypeTag();
  if (variable->Kind == kPartWord) f.SetPartValue(*variable, variable->Value());
}

// The window-position record needs the mothership's window: its state and
// its normal bounds.  The terminal has no window, and the desktop backend
// does not lend its window to this layer yet.
// FIXME: once the platform offers the main window's placement, save it with
// SaveWindowPlacement (section: the window's component name) and restore it
// with LoadWindowPlacement.
void cmd_form_position(TfrmSora& f) {
  const std::string name = PopArg(f);
  if (TrimControl(name).empty()) return;
  RaiseScriptError(f.Base(), msg::kNoMainWindow, RunningCommandName(f));
}

const CommandDef kRows[] = {
    {"レジストリ開く"_sj, "?の,?を"_sj, CmdId::RegistryOpen, cmd_registry_open},
    {"レジストリ閉じる"_sj, ""_sj, CmdId::RegistryClose, cmd_registry_close},
    {"レジストリ読む"_sj, "?を"_sj, CmdId::RegistryRead, cmd_registry_read},
    {"レジストリ書く"_sj, "?に"_sj, CmdId::RegistryWrite, cmd_registry_write},
    {"レジストリのバイナリを読む"_sj, "?を,?つ"_sj, CmdId::RegistryReadBinary, cmd_registry_read_binary},
    {"レジストリにバイナリを書く"_sj, "?を,?に,?つ"_sj, CmdId::RegistryWriteBinary, cmd_registry_write_binary},
    {"レジストリのDWORDを読む"_sj, "?を"_sj, CmdId::RegistryReadDword, cmd_registry_read_dword},
    {"レジストリにDWORDを書く"_sj, "?を,?に"_sj, CmdId::RegistryWriteDword, cmd_registry_write_dword},
    {"レジストリ値削除"_sj, "?を"_sj, CmdId::RegistryDeleteValue, cmd_registry_delete_value},
    {"レジストリキー削除"_sj, "?を"_sj, CmdId::RegistryDeleteKey, cmd_registry_delete_key},
    {"レジストリサブキー取得"_sj, ""_sj, CmdId::RegistrySubKeys, cmd_registry_subkeys},
    {"関連付ける"_sj, "?を,?に,?として"_sj, CmdId::Associate, cmd_associate},
    {"関連付けを削除"_sj, "?の"_sj, CmdId::RemoveAssociation, cmd_remove_association},
    {"INIファイル開く"_sj, "?の"_sj, CmdId::IniOpen, cmd_ini_open},
    {"INIファイル閉じる"_sj, ""_sj, CmdId::IniClose, cmd_ini_close},
    {"INIファイル書く"_sj, "?を,?の,?へ"_sj, CmdId::IniWrite, cmd_ini_write},
    {"INIファイル読む"_sj, "?に,?の,?を"_sj, CmdId::IniRead, cmd_ini_read},
    {"フォームの位置記録"_sj, "へ"_sj, CmdId::SaveFormPosition, cmd_form_position},
    {"フォームの位置復元"_sj, "から"_sj, CmdId::RestoreFormPosition, cmd_form_position},
};

}  // namespace

extern const CommandFamily kRegistryIniFamily;
const CommandFamily kRegistryIniFamily{"レジストリとINI"_sj, kRows};

}  // namespace sora
