// File commands: whole files, copy, move and delete, folders, attributes, listings, paths and file handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/backup.hpp"
#include "lib/files/file_glob.hpp"
#include "lib/files/file_handles.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"
#include "lib/files/shell_operations.hpp"
#include "lib/files/trash.hpp"

namespace sora {

namespace {

// Compared with the argument's raw text before evaluation, so only the bare word itself selects
// the clipboard; a variable whose value is this word is evaluated and taken as a file name.
constexpr std::string_view kClipboardWord = "クリップボード"_sj;

// Attribute numbers scripts add together, and how they map to POSIX: read
// only is a file its owner may not write, hidden a name that begins with "."
// (which cannot be changed without renaming); every file counts as archive,
// as freshly written files do on the original platform.
constexpr int kAttributeReadOnly = 1;
constexpr int kAttributeHidden = 2;
// cmd_get_attributes starts every result from this bit: a writable file with a plain name reads
// 32, a read-only one 33, and a read-only one whose name begins with "." reads 35.
constexpr int kAttributeArchive = 32;

std::string PopTrimmed(TfrmSora& f) { return std::string(TrimControl(PopArg(f))); }

// Callers rely on this never returning: cmd_read_file, for one, dereferences its optional right
// after the call that raises when the optional is empty.
[[noreturn]] void RaiseFileAccess(TfrmSora& f, std::string_view path) {
  RaiseScriptError(f.Base(), msg::kFileAccessFailed, path);
}

ClipboardService& Clipboard(TfrmSora& f) { return f.GetPlatform().Clipboard(); }

// The file argument of the reading and writing commands: the bare word
// クリップボード (before evaluation) stands for the clipboard.
bool IsClipboardToken(std::string_view raw) { return raw == kClipboardWord; }

// Names that lack a folder are taken in the program's folder, where the
// deleting commands look for them.
std::string InProgramFolder(TfrmSora& f, std::string path) {
  if (!IsAbsoluteName(path)) path = f.Base().ProgramFolder + path;
  return path;
}

std::string CurrentFolderText() {
  // A current folder that getcwd cannot report, such as one longer than this buffer, gives an
  // empty text rather than an error.
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return {};
  std::string folder = FromNativePath(cwd);
  // The trailing slash lets a caller append a file name directly to the result.
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

// --- Whole files ---------------------------------------------------------

void cmd_read_file(TfrmSora& f) {
  // Arguments come off in the reverse of the template's order: here the file (the を slot) before
  // the variable (the に slot); every handler below pops the same way.
  const std::string raw = PopRaw(f);
  THashNode* variable = PopVariable(f, true);
  std::optional<std::string> bytes;
  if (IsClipboardToken(raw)) {
    bytes = Clipboard(f).Text();
  } else {
    const std::string path = SearchFile(f, EvalText(f, raw));
    ReadFailure failure = ReadFailure::None;
    bytes = ReadFileBytes(ToNativePath(path), &failure);
    // A path that is not a regular file gets its own message; every other failure to read falls to
    // the generic access error on the next line.
    if (failure == ReadFailure::NotRegularFile) RaiseScriptError(f.Base(), msg::kFileNotRegular, path);
    if (!bytes) RaiseFileAccess(f, path);
  }
  variable->SetValue(std::move(*bytes));
  variable->TypeTag = "s";
  // Besides the variable, a word bound to a form part has the new text passed to that part through
  // SetPartValue.
  if (variable->Kind == kPartWord) f.SetPartValue(*variable, variable->Value());
}

void cmd_write_file(TfrmSora& f) {
  const std::string raw = PopRaw(f);
  const std::shared_ptr<const std::string> text = PopSharedArg(f);
  // The clipboard branch returns before the security check, which is only put to file paths.
  if (IsClipboardToken(raw)) return Clipboard(f).SetText(*text);
  const std::string path = EvalText(f, raw);
  // A true result from SecurityCheck means the policy refused; the command then ends quietly,
  // without an error.
  if (SecurityCheck(f, path, Format(msg::kConfirmWriteFile, path))) return;
  // Unlike reading and appending, the path is not passed to SearchFile, so the file need not exist
  // yet: ReplaceFileAtomically creates it or replaces it whole.
  if (!ReplaceFileAtomically(ToNativePath(path), *text)) RaiseFileAccess(f, path);
}

void cmd_append_file(TfrmSora& f) {
  const std::string raw = PopRaw(f);
  const std::shared_ptr<const std::string> text = PopSharedArg(f);
  // The clipboard's current text is read, and the joined text is set back in one call.
  if (IsClipboardToken(raw)) return Clipboard(f).SetText(Clipboard(f).Text() + *text);
  const std::string path = SearchFile(f, EvalText(f, raw));
  if (SecurityCheck(f, path, Format(msg::kConfirmAppendFile, path))) return;
  const std::string native = ToNativePath(path);
  // Appending never creates a file: a missing one raises the missing-file error, whereas 書く would
  // create it.
  if (!IsFileNative(native)) RaiseScriptError(f.Base(), msg::kFileMissing, path);
  if (!AppendFileBytes(native, *text)) RaiseFileAccess(f, path);
}

// --- Copy, move, rename, delete -------------------------------------------

// The items a name stands for: every match of a wildcard in its name part,
// else the name itself.
std::vector<std::string> MatchedItems(const std::string& name) {
  if (!HasWildcard(FileNamePartOf(name))) return {name};
  const TGlob matches = ListMatches(name);
  std::vector<std::string> items;
  // Folders come before files, and each match is prefixed with the folder part the listing was
  // made from.
  for (const auto* names : {&matches.Folders, &matches.Files})
    for (const std::string& item : *names) items.push_back(matches.Base + item);
  return items;
}

// A copy leaves out any file named like the policy file and says so; the
// rest is copied.
void cmd_copy_file(TfrmSora& f) {
  const std::string destination = PopTrimmed(f);
  const std::string source = SearchFile(f, PopTrimmed(f));
  // Only the destination is put to the policy, since a copy writes nowhere else.
  if (SecurityCheck(f, destination, Format(msg::kConfirmCopyFile, source, destination))) return;
  CopyReport report;
  const bool copied = ShellCopy(source, destination, report);
  if (report.skipped_policy_file) WarnPolicyFileProtected(f);
  // The policy warning is already shown by this point, so a failed copy still reports any skipped
  // policy file before the error.
  if (!copied) throw std::runtime_error(Format(msg::kFileCopyFailed, source, destination));
}

// A move writes its destination as well as removing its source, so both are
// put to the policy, in one confirmation.  A move that would carry the
// policy file away (itself, or in a folder) is refused as a whole.
void cmd_move_file(TfrmSora& f) {
  const std::string destination = PopTrimmed(f);
  const std::string source = SearchFile(f, PopTrimmed(f));
  const std::string paths[] = {source, destination};
  // The list of what would move lets SecurityCheckPaths refuse the whole move when the policy file
  // is among the items.
  const std::vector<std::string> moved = MatchedItems(source);
  if (SecurityCheckPaths(f, paths, Format(msg::kConfirmMoveFile, source, destination), moved)) return;
  ShellMove(source, destination);
}

// Renaming never replaces an existing file: the old name's file would
// silently destroy the other one.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  // With RENAME_NOREPLACE the kernel itself refuses an existing target, so no other process can
  // create the name between a test and the rename.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS means the flag is unsupported; any other errno, EEXIST for a taken name
  // included, is a real failure and is returned as one.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace flag: test, then rename.
  if (ExistsNative(to) || IsSymlinkNative(to)) return false;
  return rename(from.c_str(), to.c_str()) == 0;
}

void cmd_rename_file(TfrmSora& f) {
  // New and old names are evaluated but not trimmed, unlike the copy and move commands.
  const std::string new_name = PopArg(f);
  const std::string old_name = PopArg(f);
  // Renaming onto the policy file's name is an error rather than a quiet refusal.
  if (IsSecurityPolicyFile(new_name)) RaiseScriptError(f.Base(), msg::kRenameToPolicyFile);
  const std::string paths[] = {old_name, new_name};
  // Only the old name counts as removed; the new name is judged as a path to be written.
  const std::string renamed[] = {old_name};
  if (SecurityCheckPaths(f, paths, Format(msg::kConfirmRenameFile, old_name, new_name), renamed)) return;
  if (!RenameWithoutReplacing(ToNativePath(old_name), ToNativePath(new_name)))
    RaiseScriptError(f.Base(), msg::kRenameFailed, old_name);
}

// A deletion that would take the policy file (itself, a match of a
// wildcard, or inside a folder) is refused as a whole.
void cmd_delete_file(TfrmSora& f) {
  // The name is not passed to SearchFile: a relative name always means the program folder, and
  // wildcards are expanded by MatchedItems below.
  const std::string path = InProgramFolder(f, PopTrimmed(f));
  const std::string paths[] = {path};
  const std::vector<std::string> items = MatchedItems(path);
  if (SecurityCheckPaths(f, paths, Format(msg::kConfirmDeleteFile, path), items)) return;
  // Each item goes to the trash; whether any single move succeeds is not reported.
  for (const std::string& item : items) MoveToTrash(ToNativePath(item));
}

void cmd_delete_file_permanently(TfrmSora& f) {
  // SearchFile runs first; a name it returns without a folder is then taken in the program folder.
  const std::string path = InProgramFolder(f, SearchFile(f, PopTrimmed(f)));
  if (SecurityCheck(f, path, Format(msg::kConfirmDeleteFilePermanently, path))) return;
  // unlink removes one entry that is not a folder; any failure, a folder name included, passes
  // silently.
  unlink(ToNativePath(path).c_str());
}

void cmd_create_folder(TfrmSora& f) {
  const std::string folder = PopTrimmed(f);
  if (folder.empty())
    RaiseScriptError(f.Base(), Format(msg::kArgumentError, RunningCommandName(f)) + std::string(msg::kArgumentMissing));
  if (SecurityCheck(f, folder, Format(msg::kConfirmCreateFolder, folder))) return;
  std::error_code error;
  // Missing parent folders are made as well; an existing folder, or any other failure, is left
  // unreported because the error code is never read.
  std::filesystem::create_directories(ToNativePath(folder), error);
}

// An empty name would delete everything in the current folder: it does
// nothing.
void cmd_delete_folder(TfrmSora& f) {
  const std::string pattern = PopTrimmed(f);
  if (pattern.empty()) return;
  const std::string paths[] = {pattern};
  // DeletionMatches gives the policy every entry that DeleteMatches would remove, so the check
  // sees the same set the deletion acts on.
  if (SecurityCheckPaths(f, paths, Format(msg::kConfirmDeleteFolder, pattern), DeletionMatches(pattern))) return;
  DeleteMatches(pattern);
}

bool EndsWithLinkExtension(std::string_view path) {
  // The last four bytes are folded to ASCII lower case only, so "A.LNK" and "a.Lnk" both count as
  // having the extension.
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".lnk";
}

void cmd_create_shortcut(TfrmSora& f) {
  std::string link = PopTrimmed(f);
  const std::string target = SearchFile(f, PopTrimmed(f));
  // A link name ending in either separator names a folder: the target's file name is appended to
  // it before the extension is set.
  if (link.ends_with('\\') || link.ends_with('/')) link += FileNamePartOf(target);
  // A name without .lnk in any letter case is given that extension through ChangeExtension.
  if (!EndsWithLinkExtension(link)) link = ChangeExtension(link, ".lnk");
  // Whatever is later written through the link reaches the target, so the
  // target is judged as well as the link's own name.
  const std::string paths[] = {link, target};
  if (SecurityCheckPaths(f, paths, Format(msg::kConfirmCreateShortcut, link))) return;
  CreateLink(target, link);
}

void cmd_backup(TfrmSora& f) {
  const std::string destination = PopTrimmed(f);
  const std::string source = PopTrimmed(f);
  std::string copied;
  // BackupFiles returns false only when the policy refuses; no result is set then.
  if (BackupFiles(f, source, destination, copied)) SetTextResult(f, std::move(copied));
}

// --- Current folder and special folders -------------------------------------

void ChangeWorkingFolder(TfrmSora& f, const std::string& folder) {
  // The error message carries the running command's name and the system's text for errno.
  if (chdir(ToNativePath(folder).c_str()) != 0)
    RaiseScriptError(f.Base(), msg::kChangeFolderFailed, RunningCommandName(f), std::strerror(errno));
}

void cmd_change_working_folder(TfrmSora& f) { ChangeWorkingFolder(f, PopTrimmed(f)); }

// 作業フォルダ names a folder to change to; without one (an argument filled
// from それ, or the form without a slot) it tells the current folder.
void cmd_working_folder(TfrmSora& f) {
  // Only 作業フォルダ has a slot in the table below; 作業ディレクトリ has an empty template and so always
  // reports the current folder.
  const bool has_slot = f.RunningCommand && !f.RunningCommand->Template.empty();
  if (has_slot && !f.Base().ArgOmitted) {
    ChangeWorkingFolder(f, PopTrimmed(f));
    return;
  }
  // An argument filled from それ is still taken off the stack, but left unused.
  if (has_slot) PopRaw(f);
  SetTextResult(f, CurrentFolderText());
}

// Shell folder numbers (CSIDL) that have a counterpart on this desktop.
std::optional<SpecialFolder> SpecialFolderOfNumber(long number) {
  switch (number) {
    case 0x00: case 0x10: return SpecialFolder::Desktop;
    case 0x02: case 0x0b: return SpecialFolder::StartMenu;
    case 0x05: return SpecialFolder::Documents;
    case 0x06: return SpecialFolder::Favorites;
    case 0x07: return SpecialFolder::Startup;
    case 0x08: return SpecialFolder::Recent;
    case 0x09: return SpecialFolder::SendTo;
    case 0x0d: return SpecialFolder::Music;
    case 0x14: return SpecialFolder::Fonts;
    case 0x24: return SpecialFolder::Windows;
    case 0x25: return SpecialFolder::System;
    case 0x27: return SpecialFolder::Pictures;
    default: return std::nullopt;
  }
}

void cmd_special_folder(TfrmSora& f) {
  const long double number = PopNumber(f);
  // The range test comes before the conversion, so -1 or 1e30 give an empty text instead of
  // converting a value long cannot hold; a fraction is truncated, 5.7 reading as 5, the documents
  // folder.
  const auto folder = number >= 0 && number <= 65535 ? SpecialFolderOfNumber(static_cast<long>(number)) : std::nullopt;
  SetTextResult(f, folder ? FromNativePath(f.GetPlatform().Desktop().FolderPath(*folder)) : std::string());
}

// --- Attributes, times, sizes and tests ---------------------------------------

bool IsNumberText(std::string_view text) {
  // Full-width digits are folded first, so "３３" passes like "33"; a sign, a point or a letter
  // fails, and cmd_set_attributes then does nothing.
  const std::string folded = FoldFullWidthAscii(TrimControl(text));
  if (folded.empty()) return false;
  for (char c : folded)
    if ((c < '0' || c > '9') && c != ',') return false;
  return true;
}

void cmd_set_attributes(TfrmSora& f) {
  const std::string attributes = PopArg(f);
  const std::string path = SearchFile(f, PopArg(f));
  if (!IsNumberText(attributes)) return;
  if (SecurityCheck(f, path, Format(msg::kConfirmSetAttributes, path))) return;
  const std::string native = ToNativePath(path);
  struct stat info {};
  // A path that stat cannot reach ends the command silently.
  if (stat(native.c_str(), &info) != 0) return;
  const long value = static_cast<long>(StrToValue(attributes));
  mode_t mode = info.st_mode & 07777;
  // Only the read-only bit has an effect. Setting it clears every write bit; clearing it restores
  // the owner's write bit alone, so group and other write bits removed earlier stay removed. The
  // hidden and archive bits are ignored.
  if (value & kAttributeReadOnly)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  chmod(native.c_str(), mode);
}

void cmd_get_attributes(TfrmSora& f) {
  const std::string path = SearchFile(f, PopArg(f));
  const std::string native = ToNativePath(path);
  struct stat info {};
  // A folder gets the same not-found error as a missing path.
  if (stat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    throw std::runtime_error(Format(msg::kFileNotFound, path));
  int attributes = kAttributeArchive;
  if (!(info.st_mode & S_IWUSR)) attributes |= kAttributeReadOnly;
  // Hidden is judged from the name as the script wrote it, not from the entry on the disk.
  if (FileNamePartOf(path).starts_with('.')) attributes |= kAttributeHidden;
  SetNumberResult(f, attributes);
}

// The first entry a name (wildcards allowed) matches, as a native path.
std::optional<std::string> FirstMatch(std::string_view name) {
  // A plain name must exist to count. With a wildcard, files are preferred over folders, taking
  // the first of each in ListMatches' order.
  if (!HasWildcard(FileNamePartOf(name))) {
    const std::string native = ToNativePath(name);
    if (ExistsNative(native)) return native;
    return std::nullopt;
  }
  const TGlob matches = ListMatches(name);
  if (!matches.Files.empty()) return ToNativePath(matches.Base + matches.Files.front());
  if (!matches.Folders.empty()) return ToNativePath(matches.Base + matches.Folders.front());
  return std::nullopt;
}

void cmd_file_date_time(TfrmSora& f) {
  const std::string name = PopArg(f);
  const auto found = FirstMatch(name);
  const auto time = found ? LastWriteTime(*found) : std::nullopt;
  // The error names the text as given, not the match that was found.
  if (!time) RaiseFileAccess(f, name);
  SetTextResult(f, LocalTimeText(*time));
}

void cmd_file_size(TfrmSora& f) {
  const std::string name = PopArg(f);
  const auto found = FirstMatch(name);
  struct stat info {};
  if (!found || stat(found->c_str(), &info) != 0) RaiseFileAccess(f, name);
  // A folder match reports its own st_size from stat, not the total size of its contents.
  SetTextResult(f, std::to_string(static_cast<long long>(info.st_size)));
}

void cmd_is_folder(TfrmSora& f) { SetNumberResult(f, IsFolderNative(ToNativePath(PopTrimmed(f))) ? 1 : 0); }

void cmd_is_file(TfrmSora& f) { SetNumberResult(f, IsFileNative(ToNativePath(PopTrimmed(f))) ? 1 : 0); }

// A name ending in a separator asks for a folder, any other name for a file.
void cmd_exists(TfrmSora& f) {
  const std::string path = PopTrimmed(f);
  const std::string native = ToNativePath(path);
  // "data/" tests for a folder and "data" for a file, so an existing folder named without a
  // trailing slash gives 0.
  const bool folder = native.ends_with('/');
  SetNumberResult(f, (folder ? IsFolderNative(native) : IsFileNative(native)) ? 1 : 0);
}

void cmd_drive_type(TfrmSora& f) {
  std::string drive = PopTrimmed(f);
  // A single ASCII letter is made into drive form, "c" becoming "c:\", before DriveTypeName sees
  // it.
  const bool letter = drive.size() == 1 && ((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z'));
  if (letter) drive += ":\\";
  SetTextResult(f, std::string(DriveTypeName(drive)));
}

// --- Path names -------------------------------------------------------------

template <std::string (*Part)(std::string_view)>
void cmd_path_part(TfrmSora& f) {
  // Each instantiation binds one of the path-part functions, so the table's three slicing commands
  // share this body.
  SetTextResult(f, Part(PopArg(f)));
}

void cmd_change_extension(TfrmSora& f) {
  const std::string extension = PopArg(f);
  // The extension is popped first, being the later slot of "?を,?に"; the path comes next.
  SetTextResult(f, ChangeExtension(PopArg(f), extension));
}

void cmd_expand_absolute_path(TfrmSora& f) {
  const std::string base = PopArg(f);
  SetTextResult(f, ExpandAbsolutePath(PopArg(f), base));
}

void cmd_short_file_name(TfrmSora& f) {
  const std::string path = SearchFile(f, PopArg(f));
  // Paths have no separate short form here; the name itself is the short
  // name, within the 255 bytes a short name may take.
  const bool usable = ExistsNative(ToNativePath(path)) && path.size() <= 255;
  SetTextResult(f, usable ? path : std::string());
}

void cmd_long_file_name(TfrmSora& f) {
  const std::string path = SearchFile(f, PopArg(f));
  const std::string absolute = AbsoluteNativePath(ToNativePath(path));
  // lexically_normal removes "." and ".." by text alone, without resolving any links.
  SetTextResult(f, FromNativePath(std::filesystem::path(absolute).lexically_normal().string()));
}

// --- Listings -----------------------------------------------------------------

// The ";"-separated pieces of a listing argument, up to the first empty one.
std::vector<std::string> PatternPieces(std::string_view text) {
  // "*.txt;*.csv" gives two pieces; "*.txt;;*.csv" gives only "*.txt"; a text that starts with ";"
  // gives none.
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view piece = text.substr(0, end);
    if (piece.empty()) break;
    pieces.emplace_back(piece);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return pieces;
}

template <bool Folders>
void cmd_list(TfrmSora& f) {
  const std::string patterns = PopArg(f);
  // An empty argument returns before SetTextResult, so no result is set at all.
  if (patterns.empty()) return;
  std::string lines;
  for (const std::string& pattern : PatternPieces(patterns)) {
    const TGlob matches = ListMatches(pattern);
    // These are the names ListMatches returns, without the folder part that MatchedItems puts in
    // front.
    for (const std::string& name : Folders ? matches.Folders : matches.Files) lines += name + "\r\n";
  }
  SetTextResult(f, std::move(lines));
}

template <bool Folders>
void cmd_list_all(TfrmSora& f) {
  const std::string patterns = PopTrimmed(f);
  if (patterns.empty()) return;
  std::string lines;
  for (const std::string& pattern : PatternPieces(patterns)) {
    const auto found = Folders ? ListAllFolders(pattern) : ListAllFiles(pattern);
    // A pattern for which nothing is returned adds nothing, and the remaining patterns are still
    // listed.
    if (!found) continue;
    for (const std::string& path : *found) lines += path + "\r\n";
  }
  SetTextResult(f, std::move(lines));
}

// --- File handles ---------------------------------------------------------------

// A handle is named by a bare word; a quoted name is evaluated to the name.
std::string PopHandleName(TfrmSora& f) {
  const std::string raw = PopRaw(f);
  // Only a name starting with a backquote or a double quote is evaluated; any other text is the
  // handle's name as written.
  if (raw.starts_with('`') || raw.starts_with('"')) return EvalText(f, raw);
  return raw;
}

TTextFileStream& HandleStream(TfrmSora& f, const std::string& name) {
  THashNode* word = f.Base().Words.FindScoped(name);
  // A word counts as a handle only while its value is the handle marker and the handle table holds
  // a stream for that exact node.
  TTextFileStream* stream = word && word->Value() == kHandleValue ? FileHandlesOf(f.Base()).Find(word) : nullptr;
  if (!stream) RaiseScriptError(f.Base(), msg::kFileMissing, std::string(msg::kHandlePrefix) + name);
  return *stream;
}

// The handle variable, made in the current scope when missing.
THashNode& HandleVariable(TfrmSora& f, const std::string& name) {
  TSoraBase& base = f.Base();
  THashNode* word = base.Words.FindScoped(name);
  if (!word) {
    // The new word belongs to the scope at the current control-stack depth, so it goes away with
    // that scope.
    auto fresh = std::make_unique<THashNode>(name, std::string(), static_cast<std::int32_t>(base.ControlStack.Depth()),
                                             false);
    word = fresh.get();
    base.Words.AddLocal(std::move(fresh));
  }
  if (word->Reserved) RaiseScriptError(base, msg::kReadOnly, name);
  return *word;
}

void OpenHandle(TfrmSora& f, const std::string& name, const std::string& path, int flags) {
  THashNode& variable = HandleVariable(f, name);
  // The variable is made before the policy is asked, so a refused open still leaves a new empty
  // variable behind.
  if (SecurityCheck(f, path, Format(msg::kConfirmOpenHandle, path))) return;
  auto stream = TTextFileStream::Open(ToNativePath(path), flags, path);
  if (!stream) RaiseFileAccess(f, path);
  // The marker value is what HandleStream and cmd_close_handle test before trusting the table
  // entry.
  variable.SetValue(std::string(kHandleValue));
  FileHandlesOf(f.Base()).Attach(&variable, std::move(stream));
}

void cmd_open_handle(TfrmSora& f) {
  const std::string path = PopArg(f);
  // No O_TRUNC here: an existing file keeps its contents, and the stream starts on them.
  OpenHandle(f, PopHandleName(f), path, O_RDWR | O_CREAT);
}

// The mode number of the original file-open call: access 0 read, 1 write,
// 2 both, with sharing flags above them (no meaning here); 65535 creates.
void cmd_open_handle_detailed(TfrmSora& f) {
  const long double mode = PopNumber(f);
  const std::string path = PopArg(f);
  const std::string name = PopHandleName(f);
  // Only 65535 creates and empties the file. Any other mode opens an existing file only; its low
  // two bits choose the access, so 65 (64 + 1) opens for writing alone and 3 is an error.
  int flags = O_RDWR | O_CREAT | O_TRUNC;
  if (mode != 65535) {
    const int access_mode = static_cast<int>(mode) & 3;
    if (mode < 0 || mode > 65535 || access_mode == 3) RaiseFileAccess(f, path);
    flags = access_mode == 0 ? O_RDONLY : access_mode == 1 ? O_WRONLY : O_RDWR;
  }
  OpenHandle(f, name, path, flags);
}

void cmd_close_handle(TfrmSora& f) {
  const std::string name = PopHandleName(f);
  TSoraBase& base = f.Base();
  THashNode* word = base.Words.FindScoped(name);
  // Closing a name that is not defined at all does nothing; a defined word that is not an open
  // handle raises the not-found error.
  if (!word) return;
  TFileHandles& handles = FileHandlesOf(base);
  if (word->Value() != kHandleValue || !handles.Find(word)) RaiseScriptError(base, msg::kVariableNotFound, name);
  handles.Close(word);
  word->SetValue(std::string());
  // Scopes are searched from the innermost out, and the word is deleted from the scope that holds
  // this very node; only when none does is it deleted through Words.
  for (auto scope = base.Words.Scopes.rbegin(); scope != base.Words.Scopes.rend(); ++scope) {
    if ((*scope)->Find(name) == word) {
      (*scope)->Delete(name);
      return;
    }
  }
  base.Words.Delete(name);
}

void cmd_handle_at_end(TfrmSora& f) { SetNumberResult(f, HandleStream(f, PopHandleName(f)).AtEnd() ? 1 : 0); }

template <bool ToEnd>
void cmd_handle_seek_edge(TfrmSora& f) {
  TTextFileStream& stream = HandleStream(f, PopHandleName(f));
  if (!(ToEnd ? stream.SeekToEnd() : stream.SeekTo(0))) RaiseFileAccess(f, stream.Path());
}

void cmd_handle_seek(TfrmSora& f) {
  const long double position = PopNumber(f);
  TTextFileStream& stream = HandleStream(f, PopHandleName(f));
  // The position is truncated to whole bytes by the conversion to off_t.
  if (!stream.SeekTo(static_cast<off_t>(position))) RaiseFileAccess(f, stream.Path());
}

void cmd_handle_read_line(TfrmSora& f) {
  TTextFileStream& stream = HandleStream(f, PopHandleName(f));
  THashNode* variable = PopVariable(f, true);
  std::optional<std::string> line = stream.ReadLine();
  if (!line) RaiseFileAccess(f, stream.Path());
  variable->SetValue(std::move(*line));
  variable->TypeTag = "s";
}

void cmd_handle_write_line(TfrmSora& f) {
  TTextFileStream& stream = HandleStream(f, PopHandleName(f));
  const std::string text = PopArg(f);
  // At the high security level the line is dropped without an error.
  if (EffectiveSecurityLevel(f.Base()) == kSecurityHigh) return;
  if (!stream.WriteLine(text)) RaiseFileAccess(f, stream.Path());
}

// Byte counts beyond this are refused rather than allocated.
constexpr long double kMaxBinaryCount = 1 << 30;

void cmd_handle_read_binary(TfrmSora& f) {
  const long double count = PopNumber(f);
  TTextFileStream& stream = HandleStream(f, PopHandleName(f));
  THashNode* variable = PopVariable(f, true);
  // A count below one leaves the variable as it was.
  if (count < 1) return;
  if (count > kMaxBinaryCount) RaiseFileAccess(f, stream.Path());
  std::optional<std::string> bytes = stream.ReadBinary(static_cast<std::size_t>(count));
  if (!bytes) RaiseFileAccess(f, stream.Path());
  variable->SetValue(std::move(*bytes));
  variable->TypeTag = "s";
}

void cmd_handle_write_binary(TfrmSora& f) {
  const long double count = PopNumber(f);
  TTextFileStream& stream = HandleStream(f, PopHandleName(f));
  std::string bytes = PopArg(f);
  if (count < 1) return;
  if (count > kMaxBinaryCount) RaiseFileAccess(f, stream.Path());
  // The text is cut or padded with NUL bytes to the count: "abc" with 5 writes "abc" and two NULs,
  // with 2 writes "ab".
  bytes.resize(static_cast<std::size_t>(count), '\0');
  if (!stream.WriteBinary(bytes)) RaiseFileAccess(f, stream.Path());
}

// Rows are name, argument template, command id and handler. Aliases such as 読む and 開く share id and
// handler, and cmd_working_folder reads the template of the row it was called through.
const CommandDef kRows[] = {
    {"読む"_sj, "?に,?を"_sj, CmdId::ReadFile, cmd_read_file},
    {"開く"_sj, "?に,?を"_sj, CmdId::ReadFile, cmd_read_file},
    {"書く"_sj, "?を,?へ"_sj, CmdId::WriteFile, cmd_write_file},
    {"保存"_sj, "?を,?へ"_sj, CmdId::WriteFile, cmd_write_file},
    {"追加保存"_sj, "?を,?へ"_sj, CmdId::AppendFile, cmd_append_file},
    {"ハンドルを開く"_sj, "?で,?の"_sj, CmdId::OpenHandle, cmd_open_handle},
    {"ハンドルを詳しく開く"_sj, "?に,?を,?で"_sj, CmdId::OpenHandleDetailed, cmd_open_handle_detailed},
    {"ハンドルを一行読む"_sj, "?に,?の"_sj, CmdId::HandleReadLine, cmd_handle_read_line},
    {"ハンドルへ一行書く"_sj, "?を,?の"_sj, CmdId::HandleWriteLine, cmd_handle_write_line},
    {"ハンドルを閉じる"_sj, "?の"_sj, CmdId::CloseHandle, cmd_close_handle},
    {"ハンドル最後か"_sj, "?の"_sj, CmdId::HandleAtEnd, cmd_handle_at_end},
    {"ハンドルを先頭に移動"_sj, "?の"_sj, CmdId::HandleSeekStart, cmd_handle_seek_edge<false>},
    {"ハンドルを最後に移動"_sj, "?の"_sj, CmdId::HandleSeekEnd, cmd_handle_seek_edge<true>},
    {"ハンドルを移動"_sj, "?の,?に"_sj, CmdId::HandleSeek, cmd_handle_seek},
    {"ハンドルにバイナリを書く"_sj, "?を,?に,?つ"_sj, CmdId::HandleWriteBinary, cmd_handle_write_binary},
    {"ハンドルにバイナリを読む"_sj, "?へ,?を,?つ"_sj, CmdId::HandleReadBinary, cmd_handle_read_binary},
    {"ファイルコピー"_sj, "?から,?へ"_sj, CmdId::CopyFile, cmd_copy_file},
    {"ファイル削除"_sj, "?を"_sj, CmdId::DeleteFile, cmd_delete_file},
    {"ファイル完全削除"_sj, "?を"_sj, CmdId::DeleteFilePermanently, cmd_delete_file_permanently},
    {"ファイル名変更"_sj, "?から,?へ"_sj, CmdId::RenameFile, cmd_rename_file},
    {"ファイル移動"_sj, "?から,?へ"_sj, CmdId::MoveFile, cmd_move_file},
    {"ショートカット作成"_sj, "?を,?へ"_sj, CmdId::CreateShortcut, cmd_create_shortcut},
    {"バックアップ"_sj, "?から,?へ"_sj, CmdId::Backup, cmd_backup},
    {"作業フォルダ変更"_sj, "?へ"_sj, CmdId::ChangeWorkingFolder, cmd_change_working_folder},
    {"作業ディレクトリ変更"_sj, "?へ"_sj, CmdId::ChangeWorkingFolder, cmd_change_working_folder},
    {"作業フォルダ"_sj, "?へ"_sj, CmdId::WorkingFolder, cmd_working_folder},
    {"作業ディレクトリ"_sj, ""_sj, CmdId::WorkingFolder, cmd_working_folder},
    {"フォルダ作成"_sj, "?へ"_sj, CmdId::CreateFolder, cmd_create_folder},
    {"フォルダ削除"_sj, "?の"_sj, CmdId::DeleteFolder, cmd_delete_folder},
    {"ファイル属性変更"_sj, "?を,?に"_sj, CmdId::SetFileAttributes, cmd_set_attributes},
    {"ファイル属性取得"_sj, "?の"_sj, CmdId::GetFileAttributes, cmd_get_attributes},
    {"ファイル日時"_sj, "?の"_sj, CmdId::FileDateTime, cmd_file_date_time},
    {"ファイルサイズ"_sj, "?の"_sj, CmdId::FileSize, cmd_file_size},
    {"ファイル列挙"_sj, "?の"_sj, CmdId::ListFiles, cmd_list<false>},
    {"全ファイル列挙"_sj, "?の"_sj, CmdId::ListAllFiles, cmd_list_all<false>},
    {"フォルダ列挙"_sj, "?の"_sj, CmdId::ListFolders, cmd_list<true>},
    {"全フォルダ列挙"_sj, "?の"_sj, CmdId::ListAllFolders, cmd_list_all<true>},
    {"フォルダか"_sj, "?が"_sj, CmdId::IsFolder, cmd_is_folder},
    {"ファイルか"_sj, "?が"_sj, CmdId::IsFile, cmd_is_file},
    {"存在するか"_sj, "?が"_sj, CmdId::Exists, cmd_exists},
    {"ドライブ種類判定"_sj, "?の"_sj, CmdId::DriveType, cmd_drive_type},
    {"短いファイル名取得"_sj, "?の"_sj, CmdId::ShortFileName, cmd_short_file_name},
    {"長いファイル名取得"_sj, "?の"_sj, CmdId::LongFileName, cmd_long_file_name},
    {"パスを切り出す"_sj, "?から"_sj, CmdId::ExtractPath, cmd_path_part<PathPartOf>},
    {"拡張子を切り出す"_sj, "?から"_sj, CmdId::ExtractExtension, cmd_path_part<ExtensionPartOf>},
    {"ファイル名を切り出す"_sj, "?から"_sj, CmdId::ExtractFileName, cmd_path_part<FileNamePartOf>},
    {"拡張子変更"_sj, "?を,?に"_sj, CmdId::ChangeExtension, cmd_change_extension},
    {"絶対パス展開"_sj, "?を,?で"_sj, CmdId::ExpandAbsolutePath, cmd_expand_absolute_path},
    {"特殊フォルダ取得"_sj, "?の"_sj, CmdId::SpecialFolder, cmd_special_folder},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; the extern declaration gives
// kFileFamily external linkage so it can be referred to from outside this file.
extern const CommandFamily kFileFamily;
const CommandFamily kFileFamily{"ファイル"_sj, kRows};

}  // namespace sora
