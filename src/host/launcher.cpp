// Process entry.
#include "host/launcher.hpp"

#include <unistd.h>

#include <clocale>
#include <climits>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "host/application.hpp"
#include "host/command_line.hpp"
#include "base/stop_signal.hpp"
#include "host/stop_signals.hpp"
#include "platform/platform.hpp"

namespace sora {
namespace {

std::string ExecutablePath(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) return std::string(buffer, static_cast<std::size_t>(length));
  return argv0 ? argv0 : "";
}

std::unique_ptr<Platform> ChoosePlatform(Backend backend, bool console, DesktopFactory desktop,
                                         const char* program_name) {
  if (backend == Backend::Automatic && !console && desktop)
    if (std::unique_ptr<Platform> platform = desktop(program_name)) return platform;
  return CreateHeadlessPlatform();
}

}  // namespace

int Launch(int argc, char** argv, Backend backend, DesktopFactory desktop) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8ToSjis(argv[i]));
  const bool console = TakeConsoleOption(arguments);
  std::unique_ptr<Platform> platform = ChoosePlatform(backend, console, desktop, argc > 0 ? argv[0] : nullptr);
  // SIGINT, SIGTERM and SIGHUP stop the run at the next statement or wait,
  // with the close sequence's clean-up, on the desktop as in the terminal.
  SetStopWaker([](void* loop) noexcept { static_cast<EventLoop*>(loop)->RequestStop(); }, &platform->Events());
  InstallStopSignals();
  Application application(*platform, std::move(arguments), ExecutablePath(argc > 0 ? argv[0] : nullptr));
  const int status = application.Run();
  SetStopWaker(nullptr, nullptr);
  return status;
}

}  // namespace sora
