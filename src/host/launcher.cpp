// Process entry.
#include "host/launcher.hpp"

#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/stop_signal.hpp"
#include "host/application.hpp"
#include "host/command_line.hpp"
#include "host/stop_signals.hpp"
#include "host/usage.hpp"
#include "platform/platform.hpp"
#include "platform/posix/own_executable.hpp"

namespace sora {
namespace {

std::string ExecutablePath(const char* argv0) {
  std::string path = OwnExecutablePath();
  if (path.empty() && argv0) path = argv0;
  return path;
}

// The name the program was called by, for messages.
std::string ProgramName(const char* argv0) {
  std::string name = argv0 && *argv0 ? argv0 : "soramoku";
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return name;
}

// A script whose "#!" line names soramoku-mini or passes -console runs in
// the terminal even when the full runtime starts it.
bool StartScriptAsksForTerminal(const std::vector<std::string>& arguments) {
  StartOptions options;
  ScanArguments(arguments, options);
  return options.start_file && !options.runtime_file && ScriptAsksForTerminal(ToNativePath(*options.start_file));
}

std::unique_ptr<Platform> ChoosePlatform(Backend backend, bool console, DesktopFactory desktop,
                                         const char* program_name) {
  if (backend == Backend::Automatic && !console && desktop)
    if (std::unique_ptr<Platform> platform = desktop(program_name)) return platform;
  return CreateHeadlessPlatform();
}

}  // namespace

int Launch(int argc, char** argv, Backend backend, DesktopFactory desktop, SoundFactory sound) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8ToSjis(argv[i]));
  bool console = TakeConsoleOption(arguments);
  const std::string executable = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  // A packed program's command line is its script's: it answers no option.
  const bool packed = !(arguments.size() > 1 && arguments[1] == "-run") && HasAppendedContainer(executable);
  if (!packed) {
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    if (const std::optional<int> status = AnswerInformationOptions(arguments, program, std::cout, std::cerr)) {
      std::cout.flush();
      return *status;
    }
    if (backend == Backend::Automatic && !console) console = StartScriptAsksForTerminal(arguments);
  }
  std::unique_ptr<Platform> platform = ChoosePlatform(backend, console, desktop, argc > 0 ? argv[0] : nullptr);
  if (sound) platform->InstallSound(sound());
  // SIGINT, SIGTERM and SIGHUP stop the run at the next statement or wait,
  // with the close sequence's clean-up, on the desktop as in the terminal.
  SetStopWaker([](void* loop) noexcept { static_cast<EventLoop*>(loop)->RequestStop(); }, &platform->Events());
  InstallStopSignals();
  Application application(*platform, std::move(arguments), executable);
  const int status = application.Run();
  SetStopWaker(nullptr, nullptr);
  return status;
}

}  // namespace sora
