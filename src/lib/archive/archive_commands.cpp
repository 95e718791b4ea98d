// Archive commands: compressing a file list into an archive, extracting one into a folder, self-extracting programs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "lib/archive/archive_format.hpp"
#include "lib/archive/archive_io.hpp"
#include "lib/archive/archive_options.hpp"
#include "lib/archive/self_extractor_builder.hpp"
#include "lib/files/file_system.hpp"
#include "platform/platform.hpp"

namespace sora {

namespace {

// System variables whose text holds the switches each command reads.
constexpr std::string_view kPackOptionsWord = "圧縮オプション"_sj;
constexpr std::string_view kExtractOptionsWord = "解凍オプション"_sj;
constexpr std::string_view kSelfExtractorOptionsWord = "自己解凍書庫オプション"_sj;

// Null until SetSelfExtractorBuilder installs one; cmd_make_self_extractor raises a script error
// while it is null.
SelfExtractorBuilder self_extractor_builder = nullptr;

// A word that does not exist gives an empty option text.
std::string SystemText(TfrmSora& f, std::string_view name) {
  const THashNode* word = f.Base().Words.Find(name);
  return word ? word->Value() : std::string();
}

// The lines of a file list, each trimmed; empty lines are no files.  A
// folder written with a trailing separator is the folder itself, so that it
// keeps its name inside the archive.
std::vector<std::string> ListedFiles(std::string_view list) {
  std::vector<std::string> files;
  std::size_t start = 0;
  // The <= also reads the text after the last newline; a list ending in a newline then yields one
  // empty line, which is dropped.
  while (start <= list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = TrimControl(list.substr(start, end - start));
    std::string file(line);
    while (file.size() > 1 && FileNameOf(file).empty()) file.pop_back();
    if (!file.empty()) files.push_back(std::move(file));
    start = end + 1;
  }
  return files;
}

// A name without an extension is an LZH archive.
std::string WithDefaultExtension(std::string name) {
  // "backup" becomes "backup.lzh"; "data.zip" stays as it is.
  if (ExtensionOf(name).empty()) name += ".lzh";
  return name;
}

// Shows the member being handled; the dialog's stop button ends the work
// after the member in hand.
ArchiveProgress ProgressShownBy(TfrmSora& f, std::unique_ptr<ProgressDialog>& dialog) {
  TSoraBase& base = f.Base();
  // Cleared first, so a stop left from earlier work does not end this one at once.
  base.StopRequest = false;
  dialog = f.GetPlatform().Dialogs().OpenProgress(true, [&base] { base.StopRequest = true; });
  // Captures dialog by reference, so the caller's unique_ptr must live as long as the callback is
  // used. The maximum is set only when a total is known (above zero); answering false asks the
  // work to stop.
  return [&base, &dialog](std::string_view name, std::int64_t done, std::int64_t total) {
    if (total > 0) dialog->SetMaximum(total);
    dialog->SetPosition(done);
    dialog->SetMessage(name);
    return !base.StopRequest;
  };
}

// Packs the listed files into the archive; false when the security check
// refused it (the work then ends silently).
bool Compress(TfrmSora& f, std::string_view list, const std::string& archive_text) {
  const std::vector<std::string> files = ListedFiles(list);
  // A list with no files and an empty archive name are both argument errors.
  if (files.empty() || archive_text.empty()) RaiseScriptError(f.Base(), msg::kArchiveArgumentError);
  const std::string archive_name = WithDefaultExtension(archive_text);
  // SecurityCheck answering true means refused: no error is raised and the caller gets false.
  if (SecurityCheck(f, archive_name, Format(msg::kConfirmCompress, archive_name))) return false;
  // Any existing archive of that name is deleted before packing, even if packing then fails.
  unlink(ToNativePath(archive_name).c_str());

  const std::string option_text = SystemText(f, kPackOptionsWord);
  TArchiverOptions options;
  options.Read(option_text);
  // x and jso are forced whatever the option text says, so keep_folders below is always true.
  options.Set("x", 1);
  options.Set("jso", 1);
  PackRequest request;
  request.archive = archive_name;
  request.type = ArchiverTypeOfName(archive_name);
  request.base = CommonBaseFolder(files);
  for (const std::string& file : files)
    request.names.push_back(file.starts_with(request.base) ? file.substr(request.base.size()) : file);
  request.keep_folders = options.Get("x") != 0;
  request.recurse = options.Get("r") > 0;
  // Used only in the failure message, to show what was asked.
  const std::string command_line = options.CommandLine("a", archive_name, request.base, request.names);
  try {
    RequireWritable(request.type, archive_name);
    std::unique_ptr<ProgressDialog> dialog;
    // The dialog lives inside the try, so it is destroyed before the handler raises the script
    // error.
    PackArchive(request, ProgressShownBy(f, dialog));
  } catch (const std::runtime_error& error) {
    RaiseScriptError(f.Base(), Format(msg::kArchiveCompressFailed, command_line, option_text) + error.what());
  }
  return true;
}

void cmd_compress(TfrmSora& f) {
  // The archive name is popped first, then the file list.
  const std::string archive_text(TrimControl(PopArg(f)));
  const std::string list(TrimControl(PopArg(f)));
  Compress(f, list, archive_text);
}

void cmd_extract(TfrmSora& f) {
  const std::string destination = PopArg(f);
  const std::string archive_name = WithDefaultExtension(PopArg(f));
  // The security check is made on the destination folder, not on the archive.
  if (SecurityCheck(f, destination, Format(msg::kConfirmExtract, destination))) return;

  const std::string option_text = SystemText(f, kExtractOptionsWord);
  TArchiverOptions options;
  options.Read(option_text);
  options.Set("jse", 1);
  options.Set("jso", 1);
  ExtractRequest request;
  request.archive = archive_name;
  request.destination = destination;
  request.keep_folders = options.Get("x") != 0;
  request.overwrite_always = options.Get("c") == 1;
  ExtractReport report;
  try {
    TArchiverType type = ArchiverTypeOfName(archive_name);
    // When the name's extension gives no type, the type is detected from the file's contents.
    if (type == TArchiverType::atAutoDetect) type = DetectArchiverType(ToNativePath(archive_name));
    RequireReadable(type);
    std::unique_ptr<ProgressDialog> dialog;
    report = ExtractArchive(request, ProgressShownBy(f, dialog));
    // Refused members become a runtime_error, so the same handler reports them with the command's
    // details.
    if (!report.refused.empty()) {
      std::string names;
      for (const std::string& name : report.refused) names += " \"" + name + '"';
      throw std::runtime_error(Format(msg::kArchiveMembersRefused, names));
    }
  } catch (const std::runtime_error& error) {
    // The warning is given before the script error is raised; on success it is given below
    // instead.
    if (report.skipped_policy_file) WarnPolicyFileProtected(f);
    RaiseScriptError(f.Base(),
                     Format(msg::kArchiveExtractFailed, destination, archive_name, option_text) + error.what());
  }
  if (report.skipped_policy_file) WarnPolicyFileProtected(f);
}

bool IsArchiveName(std::string_view name) {
  std::string extension(ExtensionOf(name));
  // ASCII-only uppercase, so ".lzh", ".Zip" and ".CAB" all match.
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return extension == ".LZH" || extension == ".ZIP" || extension == ".CAB";
}

// Reserves "sopack<n>" in the temporary folder, the smallest n free, and
// returns the archive name beside it ("sopack<n>.lzh").  The reservation is
// made with O_EXCL, so two programs making archives at once never share one.
std::string ReserveTemporaryArchive(const std::string& folder, std::string& reservation) {
  // Tries sopack1, sopack2 and so on: with sopack1 and sopack2 taken, sopack3 is reserved and the
  // name sopack3.lzh in that folder returned.
  for (int n = 1;; ++n) {
    const std::string stem = folder + "sopack" + std::to_string(n);
    // O_EXCL makes creation fail with EEXIST when the name exists, so a name is never shared.
    const int fd = open(stem.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      reservation = stem;
      return FromNativePath(stem + ".lzh");
    }
    // Any error other than an existing name ends the search.
    if (errno != EEXIST) throw std::runtime_error(Format(msg::kPackCannotWrite, FromNativePath(stem)));
  }
}

void cmd_make_self_extractor(TfrmSora& f) {
  const std::string output(TrimControl(PopArg(f)));
  const std::string source(TrimControl(PopArg(f)));
  if (SecurityCheck(f, output, Format(msg::kConfirmSelfExtractor, output))) return;
  if (!self_extractor_builder) RaiseScriptError(f.Base(), msg::kSelfExtractorUnavailable);

  // A file list is first packed into a temporary LZH archive, removed
  // again however the command ends.
  struct RemoveAtEnd {
    // The destructor deletes the reservation and the temporary archive on any way out, script
    // errors included.
    std::vector<std::string> paths;
    ~RemoveAtEnd() {
      for (const std::string& path : paths) unlink(path.c_str());
    }
  } temporary;
  std::string archive = source;
  // A name ending in .lzh, .zip or .cab is used as the archive; anything else is read as a file
  // list and packed first.
  if (!IsArchiveName(source)) {
    std::string reservation;
    try {
      archive = ReserveTemporaryArchive(f.GetPlatform().Desktop().FolderPath(SpecialFolder::Temp), reservation);
    } catch (const std::runtime_error& error) {
      RaiseScriptError(f.Base(), error.what());
    }
    // Set before packing, so an archive written only in part is removed as well.
    temporary.paths = {reservation, ToNativePath(archive)};
    // A refused security check for the packing ends the command without an error.
    if (!Compress(f, source, archive)) return;
  }
  // The archive must exist as a file, whether it was given or just made.
  if (!IsFileNative(ToNativePath(archive))) RaiseScriptError(f.Base(), msg::kArchiveSourceUnreadable, archive);

  TArchiverOptions options;
  options.Read(SystemText(f, kSelfExtractorOptionsWord));
  // jso is forced after the option text has been read, so the text cannot unset it.
  options.Set("jso", 1);
  std::string failure;
  try {
    self_extractor_builder(ToNativePath(archive), options, ToNativePath(output));
  } catch (const std::runtime_error& error) {
    // The message is kept and the script error raised after the handler has ended; the temporary
    // files are still removed when the command returns.
    failure = error.what();
  }
  if (!failure.empty()) RaiseScriptError(f.Base(), failure);
}

// Each row gives the command's name, its argument pattern, its id and its handler.
const CommandDef kRows[] = {
    {"圧縮"_sj, "?を,?へ"_sj, CmdId::Compress, cmd_compress},
    {"解凍"_sj, "?を,?へ"_sj, CmdId::Decompress, cmd_extract},
    {"自己解凍書庫作成"_sj, "?を,?へ"_sj, CmdId::CreateSelfExtractingArchive, cmd_make_self_extractor},
};

}  // namespace

void SetSelfExtractorBuilder(SelfExtractorBuilder builder) { self_extractor_builder = builder; }

// A const at namespace scope has internal linkage unless declared extern, so this declaration lets
// other files reach kArchiveFamily.
extern const CommandFamily kArchiveFamily;
const CommandFamily kArchiveFamily{"圧縮"_sj, kRows};

}  // namespace sora
