// Archive commands: compressing a file list into an archive and extracting an archive into a folder.
#include <unistd.h>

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
#include "platform/platform.hpp"

namespace sora {

namespace {

constexpr std::string_view kPackOptionsWord = "圧縮オプション"_sj;
constexpr std::string_view kExtractOptionsWord = "解凍オプション"_sj;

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
  if (ExtensionOf(name).empty()) name += ".lzh";
  return name;
}

// Shows the member being handled; the dialog's stop button ends the work
// after the member in hand.
ArchiveProgress ProgressShownBy(TfrmSora& f, std::unique_ptr<ProgressDialog>& dialog) {
  TSoraBase& base = f.Base();
  base.StopRequest = false;
  dialog = f.GetPlatform().Dialogs().OpenProgress(true, [&base] { base.StopRequest = true; });
  return [&base, &dialog](std::string_view name, std::int64_t done, std::int64_t total) {
    if (total > 0) dialog->SetMaximum(total);
    dialog->SetPosition(done);
    dialog->SetMessage(name);
    return !base.StopRequest;
  };
}

void cmd_compress(TfrmSora& f) {
  const std::string archive_text(TrimControl(PopArg(f)));
  const std::string list(TrimControl(PopArg(f)));
  const std::vector<std::string> files = ListedFiles(list);
  if (files.empty() || archive_text.empty()) RaiseScriptError(f.Base(), msg::kArchiveArgumentError);
  const std::string archive_name = WithDefaultExtension(archive_text);
  if (SecurityCheck(f, archive_name, Format(msg::kConfirmCompress, archive_name))) return;
  unlink(ToNativePath(archive_name).c_str());

  const std::string option_text = SystemText(f, kPackOptionsWord);
  TArchiverOptions options;
  options.Read(option_text);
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
  const std::string command_line = options.CommandLine("a", archive_name, request.base, request.names);
  try {
    RequireWritable(request.type, archive_name);
    std::unique_ptr<ProgressDialog> dialog;
    PackArchive(request, ProgressShownBy(f, dialog));
  } catch (const std::runtime_error& error) {
    RaiseScriptError(f.Base(), Format(msg::kArchiveCompressFailed, command_line, option_text) + error.what());
  }
}

void cmd_extract(TfrmSora& f) {
  const std::string destination = PopArg(f);
  const std::string archive_name = WithDefaultExtension(PopArg(f));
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
    if (type == TArchiverType::atAutoDetect) type = DetectArchiverType(ToNativePath(archive_name));
    RequireReadable(type);
    std::unique_ptr<ProgressDialog> dialog;
    report = ExtractArchive(request, ProgressShownBy(f, dialog));
    if (!report.refused.empty()) {
      std::string names;
      for (const std::string& name : report.refused) names += " \"" + name + '"';
      throw std::runtime_error(Format(msg::kArchiveMembersRefused, names));
    }
  } catch (const std::runtime_error& error) {
    if (report.skipped_policy_file) WarnPolicyFileProtected(f);
    RaiseScriptError(f.Base(),
                     Format(msg::kArchiveExtractFailed, destination, archive_name, option_text) + error.what());
  }
  if (report.skipped_policy_file) WarnPolicyFileProtected(f);
}

const CommandDef kRows[] = {
    {"圧縮"_sj, "?を,?へ"_sj, CmdId::Compress, cmd_compress},
    {"解凍"_sj, "?を,?へ"_sj, CmdId::Decompress, cmd_extract},
    // FIXME: self-extracting executables (on the packed-program template)
    // are not built yet; the command raises the not-implemented error.
    {"自己解凍書庫作成"_sj, "?を,?へ"_sj, CmdId::CreateSelfExtractingArchive, nullptr},
};

}  // namespace

extern const CommandFamily kArchiveFamily;
const CommandFamily kArchiveFamily{"圧縮"_sj, kRows};

}  // namespace sora
