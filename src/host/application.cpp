// Start-up: finding and reading the script, registering, preparing, running, closing.
#include "host/application.hpp"

#include <unistd.h>

#include <iostream>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/script_file.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/events.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/part_events.hpp"
#include "gui/parts/part_files.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/window_commands.hpp"
#include "host/command_families.hpp"
#include "host/command_line.hpp"
#include "host/container_probe.hpp"
#include "host/elf_image.hpp"
#include "host/packed_names.hpp"
#include "host/self_extractor.hpp"
#include "host/usage.hpp"
#include "lib/archive/self_extractor_builder.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_search.hpp"
#include "lib/net/ipc_commands.hpp"

namespace sora {
namespace {

// Lower-cases ASCII letters only (script text is Shift-JIS).
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// An icon named by 母艦アイコン: a file packed into the program, else the
// file search order.
std::string LocateIconFile(TfrmSora& form, std::string_view name) {
  if (std::string packed = ResolvePackedName(form, name); !packed.empty()) return packed;
  return SearchFile(form, name);
}

// The part and picture commands replace whole files, such as a rich
// editor's document or a saved picture.
bool ReplaceSameFileAtomically(const std::string& native_path, std::string_view bytes) {
  return ReplaceFileAtomically(native_path, bytes);
}

}  // namespace

Application::Application(Platform& platform, std::vector<std::string> arguments, std::string executable_path)
    : platform_(platform), form_(platform), executable_path_(std::move(executable_path)) {
  form_.Base().Arguments = std::move(arguments);
  form_.Base().RuntimeFolder = FolderOf(FromNativePath(executable_path_));
  SetIconFileLocator(&LocateIconFile);
  SetPartFileServices(&SearchFile, &ReplaceSameFileAtomically);
  SetSelfExtractorBuilder(&BuildSelfExtractor);
}

int Application::Run() {
  // The program's container, and the files extracted from it, go when the
  // program ends.
  struct ReleaseContainer {
    TSoraBase& base;
    ~ReleaseContainer() { ReleaseProgramContainer(base); }
  } release{form_.Base()};
  try {
    Create();
  } catch (const std::exception& error) {
    // A failure while creating (an unusable -resource file) reaches the
    // user as a plain message, and the program ends.
    platform_.Dialogs().MessageBox(error.what(), msg::kApplicationTitle, MessageIcon::Error);
    return 1;
  }
  if (self_extractor_) return RunSelfExtractor(platform_, form_.Base(), executable_path_);
  // Without a script the program closes at once and shows nothing; a user at
  // a terminal is told how to give one.
  if (form_.Base().ScriptPath.empty() && !startup_failed_ && isatty(STDERR_FILENO) == 1) {
    const std::size_t slash = executable_path_.rfind('/');
    PrintNoScriptHint(slash == std::string::npos ? executable_path_ : executable_path_.substr(slash + 1), std::cerr);
  }
  FirstRun();
  // A program stopped by a terminal signal ends as terminal programs do:
  // with 128 + the signal number, after the same clean-up as any end.
  if (const int signal_number = StopSignal(); signal_number != 0) return 128 + signal_number;
  if (startup_failed_) return 1;
  return form_.ExitStatus;
}

void Application::Create() {
  TSoraBase& base = form_.Base();
  const std::vector<std::string>& arguments = base.Arguments;
  // A runtime started by a script runs at that script's level, whatever its
  // command line says (a -security option may only raise it, below); this
  // holds for packed programs too, whose command lines are not scanned.
  base.SecurityLevel = InheritedSecurityLevel();
  const bool probe_allowed = !(arguments.size() > 1 && arguments[1] == "-run");
  if (probe_allowed && ProbeContainer(base, executable_path_)) {
    ComputeProgramPaths();
    return;
  }
  if (probe_allowed && IsSelfExtractor(base)) {
    self_extractor_ = true;
    return;
  }
  if (arguments.size() > 1) ScanCommandLine();
  if (start_file_.empty()) FindDefaultScript();
  // A packed script started by its packed program comes out of the
  // container the program handed over.
  if (LoadHandedOverScript(base, start_file_)) start_file_.clear();
  ComputeProgramPaths();
  if (start_file_.empty()) return;
  // Executables here are ELF files, usually without an extension; one named
  // with -runtime has had its container opened by the scan already.
  if (ElfImageEndOf(ToNativePath(start_file_))) return;
  const std::string extension = AsciiLower(ExtensionOf(start_file_));
  if (extension == ".exe" || extension == ".scr") {
    if (arguments.size() > 1) ScanCommandLine();
    return;
  }
  ReadTextScript(start_file_);
}

void Application::ScanCommandLine() {
  TSoraBase& base = form_.Base();
  StartOptions options;
  ScanArguments(base.Arguments, options);
  base.DebugMode = base.DebugMode || options.debug;
  base.LineStop = base.LineStop || options.line_stop;
  if (options.security_level > base.SecurityLevel) base.SecurityLevel = options.security_level;
  if (options.runtime_file) {
    base.RuntimeMode = true;
    if (!ProbeContainer(base, ToNativePath(*options.runtime_file))) {
      platform_.Dialogs().MessageBox(msg::kProgramFileBroken, msg::kProgramErrorCaption, MessageIcon::Warning);
      startup_failed_ = true;
    }
  }
  if (options.resource_file && !OpenResourceContainer(base, *options.resource_file))
    throw ESora(std::string(msg::kResourceLoadFailed));
  if (options.start_file) start_file_ = *options.start_file;
}

void Application::FindDefaultScript() {
  std::string native = executable_path_;
  const std::string extension = ExtensionOf(native);
  native = native.substr(0, native.size() - extension.size()) + ".smk";
  if (access(native.c_str(), R_OK) != 0) return;
  start_file_ = FromNativePath(native);
  form_.Base().DefaultScript = true;
}

// Argument k names the program; its folder, made absolute against the
// current folder before the script's folder becomes current, is 母艦のパス.
void Application::ComputeProgramPaths() {
  TSoraBase& base = form_.Base();
  std::size_t k = 0;
  if (!base.DefaultScript) k = (base.RuntimeMode ? 2 : 0) + (base.FromContainer ? 0 : 1);
  std::string program = k < base.Arguments.size() ? base.Arguments[k] : std::string();
  // When options come first (-run, -debug …) argument k is an option, not
  // the program; its folder would be meaningless, so the start file names it.
  if (base.DefaultScript || (program.starts_with('-') && !start_file_.empty())) program = start_file_;
  if (program.empty()) program = FromNativePath(executable_path_);
  base.ProgramPath = program;
  base.ProgramFolder = FolderOf(FromNativePath(AbsoluteNativePath(ToNativePath(program))));
}

void Application::ReadTextScript(const std::string& start_file) {
  TSoraBase& base = form_.Base();
  const std::string native = ToNativePath(start_file);
  std::string text;
  if (!ReadScriptFile(native, text)) {
    platform_.Dialogs().MessageBox(Format(msg::kStartFileUnreadable, start_file), msg::kApplicationTitle,
                                   MessageIcon::Warning);
    startup_failed_ = true;
    return;
  }
  base.SourceText = std::move(text);
  base.ScriptPath = start_file;
  const std::string folder = FolderOf(native);
  if (!folder.empty()) {
    if (chdir(folder.c_str()) != 0) {
      // The script still runs; relative names are then taken against the
      // folder the program was started in.
    }
  }
}

bool Application::Prepare() {
  TSoraBase& base = form_.Base();
  CollectedErrorText().clear();
  base.CurPos = nullptr;
  base.CurLine = 0;
  base.LastCondition = -1;
  ResetOutputCursor(base);
  base.Words.Clear();
  try {
    RegisterAll(form_, AllCommandFamilies());
    // A new run starts with only the mothership among the parts.
    base.Library.Release<PartsState>();
    InstallPartModel(form_);
    OfferRuntimeCommands(form_);
    std::string prepared = sora::Prepare(base, base.SourceText);
    const std::string& kept = base.KeepText(std::move(prepared));
    ScanLabels(base, kept, base.ScriptPath);
    shown_by_script_ = kept.find("母艦浮上"_sj) != std::string::npos;
    CollectParticles(base);
    base.SourceText.clear();
    base.CurPos = kept.c_str();
    return true;
  } catch (const std::exception& error) {
    if (CollectedErrorText().empty()) CollectedErrorText() = std::string(error.what()) + "\r\n";
    platform_.Dialogs().ErrorDialog(CollectedErrorText(), base.DebugMode);
    form_.ExitStatus = 1;
    return false;
  }
}

void Application::FirstRun() {
  TSoraBase& base = form_.Base();
  if (base.ScriptPath.empty()) return;  // nothing to run: the program closes
  if (!Prepare()) return;
  ShowMainWindow();
  try {
    RunLoop(form_);
    // The top level has ended (or 待機 ran): events run while something
    // can still start code.
    RunEventsWhileAlive(form_);
  } catch (const std::exception& error) {
    if (CollectedErrorText().empty()) {
      platform_.Dialogs().MessageBox(
          FormatErrorLine(base, std::string(msg::kSystemErrorPrefix) + error.what()), msg::kApplicationTitle,
          MessageIcon::Error);
      form_.ExitStatus = 1;
    }
  }
  LiveInMainLoop();
  // The top level has ended and nothing can start code any more: the
  // program closes.  A refused close resumes the script where it stood;
  // with nothing left to resume there is no way to ask again, so it ends.
  // A stopping signal skips the close sequence's script part (終了時ラベル):
  // no more script code runs once one has come.
  while (!form_.CloseRequested && StopSignal() == 0) {
    if (CloseMothership(form_) || base.CurPos == nullptr) break;
    RunLoop(form_);
  }
}

// The main window takes the program's caption and, unless the script shows
// it itself with 母艦浮上, appears before the first statement runs.
void Application::ShowMainWindow() {
  MainWindow* window = platform_.Window();
  if (!window) return;
  window->SetCloseHandler([this] { return AllowClose(); });
  window->SetCaption(MainWindowCaption(form_));
  if (shown_by_script_) return;
  window->Show();
  platform_.Events().RunPending();
}

// On the desktop the program goes on after its top level, running the code
// of events, until the main window closes (its close box, おわり, the error
// dialog's 終了) or a stop is requested.
void Application::LiveInMainLoop() {
  if (!platform_.Window() || form_.CloseRequested) return;
  platform_.Events().RunUntil(-1, [this] { return form_.CloseRequested || StopSignal() != 0; });
}

// The window's close request runs the mothership's 閉じた時 code and the
// close sequence, either of which may refuse it.
bool Application::AllowClose() {
  if (form_.CloseRequested) return true;
  try {
    return CloseMothership(form_);
  } catch (const std::exception& error) {
    // Nothing may escape into the toolkit's loop; the program still closes.
    platform_.Dialogs().MessageBox(error.what(), msg::kApplicationTitle, MessageIcon::Error);
    form_.CloseRequested = true;
    form_.ExitStatus = 1;
    return true;
  }
}

}  // namespace sora
