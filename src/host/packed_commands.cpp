// Packing commands: packing files into containers and executables, and starting programs.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "host/elf_image.hpp"
#include "host/executable_builder.hpp"
#include "host/file_mix.hpp"
#include "host/command_line.hpp"
#include "host/launch_guard.hpp"
#include "host/packed_names.hpp"
#include "host/program_launch.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"
#include "platform/posix/own_executable.hpp"

namespace sora {

namespace {

std::string PopTrimmed(TfrmSora& f) { return std::string(TrimControl(PopArg(f))); }

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsScriptName(std::string_view program) { return LowerAscii(ExtensionOf(program)) == ".smk"; }

// The non-blank lines of a list, each trimmed.
std::vector<std::string> ListLines(std::string_view list) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = TrimControl(list.substr(start, end - start));
    if (!line.empty()) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// --- Containers ------------------------------------------------------------

// The writer lines of ファイル合成: "path,name,flag" may be written with
// commas; a list of bare paths stores each file unscrambled under its
// file-name part.
std::vector<std::string> PackListLines(std::string list) {
  for (char& c : list)
    if (c == ',') c = '=';
  std::vector<std::string> lines = ListLines(list);
  if (list.find('=') == std::string::npos)
    for (std::string& line : lines) line += "=" + FileNameOf(line) + "=0";
  return lines;
}

void cmd_pack_files(TfrmSora& f) {
  const std::string container = PopTrimmed(f);
  const std::string list = PopTrimmed(f);
  if (SecurityCheck(f, container, Format(msg::kConfirmSaveContainer, container))) return;
  TFileMixWriter writer;
  writer.Lines = PackListLines(list);
  if (!writer.SaveToFile(ToNativePath(container)))
    RaiseScriptError(f.Base(), msg::kPackFailed, container, writer.FailureReason());
}

void cmd_extract_packed_file(TfrmSora& f) {
  const std::string name = PopArg(f);
  const std::string container = PopTrimmed(f);
  const TFileMixReader reader(ToNativePath(container));
  std::string bytes;
  if (!reader.ReadToString(name, bytes)) {
    if (reader.Contains(name)) throw std::runtime_error(Format(msg::kPackedEntryUnreadable, container, name));
    RaiseScriptError(f.Base(), msg::kFileMissing, name);
  }
  SetTextResult(f, std::move(bytes));
}

// --- Executables -------------------------------------------------------------

std::string NativeFolderOf(const std::string& native_path) {
  return native_path.substr(0, native_path.rfind('/') + 1);
}

// Arguments: the script, the list of files to pack with it, the executable
// to write.  The template runtime lies beside the running executable.
void BuildExecutable(TfrmSora& f, std::string_view template_name) {
  TSoraBase& base = f.Base();
  const std::string output = PopTrimmed(f);
  const std::string list = PopArg(f);
  const std::string script = SearchFile(f, PopTrimmed(f));
  if (!IsFileNative(ToNativePath(script))) RaiseScriptError(base, msg::kExecutableSourceMissing, script);
  if (SecurityCheck(f, output, Format(msg::kConfirmWriteFile, output))) return;
  TFileMixWriter writer = PackedProgramWriter(f, script, list);
  // The container is put together in a file of its own (never a fixed name
  // that another build running at the same time would share).
  std::string container = TemporaryFolder() + "sora_exe_file_resource-XXXXXX";
  const int fd = mkstemp(container.data());
  if (fd < 0) RaiseScriptError(base, msg::kBuildFailed, output, Format(msg::kPackCannotWrite, FromNativePath(container)));
  close(fd);
  struct RemoveAtEnd {
    std::string path;
    ~RemoveAtEnd() { unlink(path.c_str()); }
  } remove{container};
  if (!writer.SaveToFile(container)) RaiseScriptError(base, msg::kBuildFailed, output, writer.FailureReason());
  std::string failure;
  try {
    const std::string runtime = NativeFolderOf(OwnExecutablePath()) + std::string(template_name);
    WritePackedExecutable(runtime, container, ToNativePath(output));
  } catch (const std::runtime_error& error) {
    failure = error.what();
  }
  if (!failure.empty()) RaiseScriptError(base, msg::kBuildFailed, output, failure);
}

void cmd_build_executable(TfrmSora& f) { BuildExecutable(f, kFullRuntimeTemplate); }
void cmd_build_mini_executable(TfrmSora& f) { BuildExecutable(f, kMiniRuntimeTemplate); }

// --- Starting programs -------------------------------------------------------

bool IsUrl(std::string_view text) {
  std::string upper(text.substr(0, 8));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://") || upper.starts_with("MAILTO:");
}

// A runtime that carries a container would run its own packed script
// instead of the one it is given, so it is told to skip the probe.
bool RunningExecutableIsPacked() {
  const std::string self = OwnExecutablePath();
  const std::optional<std::uint64_t> end = ElfImageEndOf(self);
  struct stat info {};
  return end && stat(self.c_str(), &info) == 0 && *end < static_cast<std::uint64_t>(info.st_size);
}

// The arguments that run a script (a resolved path, or an entry of the
// handed-over container) in a new runtime.
std::vector<std::string> ScriptArguments(TfrmSora& f, std::string_view script, const std::string& resource_copy,
                                         std::string_view parameters) {
  std::vector<std::string> arguments = ScriptLaunchArguments(OwnExecutablePath(), f.GetPlatform().IsHeadless(),
                                                             script, resource_copy, parameters);
  if (RunningExecutableIsPacked()) arguments.insert(arguments.begin() + 1, "-run");
  return arguments;
}

[[noreturn]] void RaiseLaunchFailed(TfrmSora& f, std::string_view what) {
  RaiseScriptError(f.Base(), msg::kLaunchFailed, what);
}

// A script runs in a new runtime, without waiting for it.  A script packed
// in the program's container is not handed over as this run's extracted
// copy, which is deleted when this program ends, perhaps before the new
// runtime has read it: the new runtime gets a copy of the container (which
// it deletes when it ends) and the entry name, and reads the script from it.
void LaunchScript(TfrmSora& f, std::string_view script, std::string_view parameters, bool from_container) {
  if (LaunchRefused(f, script)) return;
  std::string resource_copy;
  std::string script_path;
  if (const TProgramContainer* container = ProgramContainerOf(f.Base()); container && from_container) {
    resource_copy = CreateContainerCopyFile();
    if (!container->Reader().CopyContainerTo(resource_copy)) {
      unlink(resource_copy.c_str());
      RaiseLaunchFailed(f, script);
    }
    script_path = FileMixEntryName(script);
  } else {
    script_path = SearchFile(f, script);
  }
  const std::optional<pid_t> process =
      StartProcess(ScriptArguments(f, script_path, resource_copy, parameters), LaunchEnvironment(f));
  if (!process) {
    if (!resource_copy.empty()) unlink(resource_copy.c_str());
    RaiseLaunchFailed(f, script);
  }
  ForgetProcess(*process);
}

// A program runs with its parameters; a document or a URL opens in the
// program the desktop has for it.
void OpenTarget(TfrmSora& f, std::string_view target, std::string_view parameters) {
  if (LaunchRefused(f, target)) return;
  if (IsUrl(target) || target.find("://") != std::string_view::npos) {
    if (!OpenWithDesktop(SjisToUtf8(target), LaunchEnvironment(f))) RaiseLaunchFailed(f, target);
    return;
  }
  std::string program = ToNativePath(target);
  // A program in the current folder runs as it would from the desktop.
  if (program.find('/') == std::string::npos && !IsExecutableProgram(program) && IsExecutableProgram("./" + program))
    program = "./" + program;
  if (!IsExecutableProgram(program)) {
    if (!OpenWithDesktop(program, LaunchEnvironment(f))) RaiseLaunchFailed(f, target);
    return;
  }
  std::vector<std::string> arguments{program};
  for (const std::string& word : SplitArguments(parameters)) arguments.push_back(SjisToUtf8(word));
  const std::optional<pid_t> process = StartProcess(arguments, LaunchEnvironment(f));
  if (!process) RaiseLaunchFailed(f, target);
  ForgetProcess(*process);
}

void cmd_launch(TfrmSora& f) {
  std::string command = PopArg(f);
  if (command.empty()) return;
  const std::string packed = ResolvePackedName(f, command);
  if (!packed.empty() && IsScriptName(packed)) return LaunchScript(f, command, "", true);
  if (!packed.empty()) command = packed;
  const ProgramAndParameters parts = SplitProgramAndParameters(command);
  const std::string program = WithoutQuotes(parts.program);
  if (IsScriptName(program)) return LaunchScript(f, program, parts.parameters, false);
  const std::string whole = parts.program + " " + parts.parameters;
  if (!IsFileNative(ToNativePath(whole)) && !IsUrl(whole))
    OpenTarget(f, program, parts.parameters);
  else
    OpenTarget(f, TrimControl(whole), "");
}

// The program and parameters of 起動して終了まで待機: a quoted program,
// else the whole text when it names a file, else the text up to the first
// blank.  A program named without a folder is looked for by the file
// search order, then on PATH.
std::vector<std::string> WaitedProgramArguments(TfrmSora& f, std::string_view command) {
  std::string_view program = command;
  std::string_view parameters;
  if (command.starts_with('"')) {
    const std::size_t close = command.find('"', 1);
    program = command.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    if (close != std::string_view::npos) parameters = TrimControl(command.substr(close + 1));
  } else if (!IsFileNative(ToNativePath(command))) {
    const std::size_t blank = command.find(' ');
    program = command.substr(0, blank);
    if (blank != std::string_view::npos) parameters = TrimControl(command.substr(blank + 1));
  }
  std::string resolved(program);
  if (program.find('\\') == std::string_view::npos && program.find('/') == std::string_view::npos) {
    const std::string found = SearchFile(f, program);
    if (IsFileNative(ToNativePath(found))) resolved = found;
  }
  std::vector<std::string> arguments{ToNativePath(resolved)};
  for (const std::string& word : SplitArguments(parameters)) arguments.push_back(SjisToUtf8(word));
  return arguments;
}

void cmd_launch_and_wait(TfrmSora& f) {
  std::string command(TrimControl(PopArg(f)));
  // The branch is decided by the name as written, before packed names.
  const bool script = IsScriptName(WithoutQuotes(command));
  if (std::string packed = ResolvePackedName(f, command); !packed.empty()) command = std::move(packed);
  const std::vector<std::string> arguments = script ? ScriptArguments(f, SearchFile(f, WithoutQuotes(command)), "", "")
                                                    : WaitedProgramArguments(f, command);
  if (LaunchRefused(f, script ? WithoutQuotes(command) : FromNativePath(arguments[0]))) return;
  const std::optional<pid_t> process = StartProcess(arguments, LaunchEnvironment(f));
  if (!process) RaiseLaunchFailed(f, command);
  WaitForProcess(*process, f.GetPlatform().Events());
}

const CommandDef kRows[] = {
    {"ファイル合成"_sj, "?を, ?へ"_sj, CmdId::PackFiles, cmd_pack_files},
    {"合成ファイル取り出す"_sj, "?から,?を"_sj, CmdId::ExtractPackedFile, cmd_extract_packed_file},
    {"そらもく実行ファイル作成"_sj, "?と,?から,?へ"_sj, CmdId::BuildExecutable, cmd_build_executable},
    {"そらもくミニ実行ファイル作成"_sj, "?と,?から,?へ"_sj, CmdId::BuildMiniExecutable, cmd_build_mini_executable},
    {"起動"_sj, "?を"_sj, CmdId::Launch, cmd_launch},
    {"起動して終了まで待機"_sj, "?を"_sj, CmdId::LaunchAndWait, cmd_launch_and_wait},
};

}  // namespace

extern const CommandFamily kPackedFamily;
const CommandFamily kPackedFamily{"ファイル合成と起動"_sj, kRows};

}  // namespace sora
