// Starting other programs: command lines cut into programs and arguments, processes, documents and URLs.
#include "host/program_launch.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "base/stop_signal.hpp"
#include "core/words/word_table.hpp"

// POSIX leaves declaring environ to the program; StartProcess walks it to build the new process's
// environment.
extern char** environ;

namespace sora {
namespace {

// Interval of the timer that WaitForProcess falls back on when no process descriptor can be
// opened.
constexpr std::int64_t kProcessPollMs = 50;

// Returns a descriptor that becomes readable when the process ends, or -1 when the headers lack
// pidfd_open or the call fails; -1 sends WaitForProcess to polling.
int OpenProcessDescriptor(pid_t process) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, process, 0));
#else
  static_cast<void>(process);
  return -1;
#endif
}

bool IsExecutableFile(const std::string& native) {
  struct stat info {};
  // Only a regular file the caller may execute counts; a folder with its x bit set does not.
  return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(native.c_str(), X_OK) == 0;
}

}  // namespace

// Walks whole characters, so a trail byte equal to a blank or a double quote never cuts the
// program. For "a b\x.exe" -p (quoted) the blank inside the quotes is kept, the closing quote ends
// the program, and the parameters are -p; "a"b c gives the program "a" and the parameters b c.
ProgramAndParameters SplitProgramAndParameters(std::string_view command_line) {
  ProgramAndParameters parts;
  bool quoted = false;
  std::size_t i = 0;
  while (i < command_line.size()) {
    const std::size_t length = CharLengthAt(command_line, i);
    const char c = command_line[i];
    if (length == 1 && c == ' ' && !quoted) break;
    parts.program.append(command_line.substr(i, length));
    i += length;
    if (length == 1 && c == '"') {
      // A second quote closes the program; the first quote opens quoting wherever it stands, even
      // mid-word.
      if (quoted) break;
      quoted = true;
    }
  }
  // i stands at the blank, just past the closing quote, or at the end; the parameters may be
  // empty.
  parts.parameters = std::string(TrimControl(command_line.substr(i)));
  return parts;
}

std::string WithoutQuotes(std::string_view program) {
  // Removes only a matching outer pair; a lone leading quote such as "abc stays as it is.
  if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
    program = program.substr(1, program.size() - 2);
  return std::string(program);
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const char c = text[i];
    if (length == 1 && c == '"') {
      // Each quote toggles grouping and marks a word, so a "b c" "" gives a, b c and an empty
      // word.
      quoted = !quoted;
      in_word = true;
    } else if (length == 1 && (c == ' ' || c == '\t') && !quoted) {
      // Runs of blanks give no empty words, since a word is pushed only when in_word is set.
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word.append(text.substr(i, length));
      in_word = true;
    }
    i += length;
  }
  // The last word has no blank after it to push it.
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> ScriptLaunchArguments(const std::string& runtime, bool console, std::string_view script,
                                               const std::string& resource_copy, std::string_view parameters) {
  // Argument 0 is the runtime itself, which StartProcess spawns, through PATH when it has no "/".
  std::vector<std::string> arguments{runtime};
  if (console) arguments.push_back("-console");
  arguments.push_back(ToNativePath(script));
  if (!resource_copy.empty()) {
    arguments.push_back("-resource");
    arguments.push_back(resource_copy);
  }
  // Words are split while still Shift-JIS, then each is converted on its own.
  for (const std::string& word : SplitArguments(parameters)) arguments.push_back(SjisToUtf8(word));
  return arguments;
}

std::optional<pid_t> StartProcess(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment) {
  // An empty program name cannot be spawned, so it answers nothing.
  if (arguments.empty() || arguments[0].empty()) return std::nullopt;
  std::vector<char*> argv;
  // The pointers borrow the strings of arguments, which live until the spawn call has returned.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // This program's environment, with the given variables put in place of
  // any of the same name.
  std::vector<char*> envp;
  // Given entries come first; an inherited variable is kept only when no given entry starts with
  // its "NAME=" part.
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    // The name keeps its '=', so an inherited "PATH=" is not matched by a given "PATHX=…".
    const std::string_view name = variable.substr(0, variable.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : environment) replaced = replaced || given.starts_with(name);
    if (!replaced) envp.push_back(*entry);
  }
  envp.push_back(nullptr);
  // std::cout and every C stdio stream are flushed, so output buffered in either is written before
  // the new process starts writing.
  std::cout.flush();
  std::fflush(nullptr);
  pid_t process = 0;
  // posix_spawnp searches PATH; a name with "/" is used as the path it is.
  const bool search_path = arguments[0].find('/') == std::string::npos;
  const int failed = search_path ? posix_spawnp(&process, argv[0], nullptr, nullptr, argv.data(), envp.data())
                                 : posix_spawn(&process, argv[0], nullptr, nullptr, argv.data(), envp.data());
  // The spawn functions return an error number instead of setting errno; any nonzero value means
  // no process was started.
  if (failed != 0) return std::nullopt;
  return process;
}

void ForgetProcess(pid_t process) {
  // The detached thread blocks in waitpid until the child ends, repeating only when a signal
  // interrupts it, so the caller never waits.
  std::thread([process] {
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

void WaitForProcess(pid_t process, EventLoop& events) {
  bool ended = false;
  // Non-blocking check: 0 means still running; a pid (reaped) or -1 other than EINTR ends the
  // wait.
  const auto collect = [process, &ended] {
    int status = 0;
    pid_t result = 0;
    do {
      result = waitpid(process, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // -1 (ECHILD): nothing left to wait for.
    if (result != 0) ended = true;
  };
  const auto finished = [&ended] { return ended; };
  // A process descriptor becomes readable when the process ends, so the
  // loop sleeps until then; kernels before 5.3 have none, and the end is
  // then looked for every 50 ms.
  const int descriptor = OpenProcessDescriptor(process);
  if (descriptor >= 0) {
    // The destructor removes the watch and closes the descriptor on every way out of this block,
    // an exception from RunUntil included.
    struct Watched {
      EventLoop& events;
      EventLoop::WatchId id;
      int descriptor;
      ~Watched() {
        events.Unwatch(id);
        close(descriptor);
      }
    } watched{events, events.WatchFd(descriptor, EventLoop::kReadable, [&collect](unsigned) { collect(); }),
              descriptor};
    // The descriptor of a process that has already ended is readable at once, so no first check is
    // needed here.
    events.RunUntil(-1, finished);
  } else {
    struct Polled {
      EventLoop& events;
      EventLoop::TimerId id;
      ~Polled() { events.CancelTimer(id); }
    } polled{events, events.AddTimer(kProcessPollMs, true, collect)};
    // The timer's first tick is 50 ms away, so a process that has already ended is found now
    // rather than then.
    collect();
    events.RunUntil(-1, finished);
  }
  // The loop stopped before the process ended; it keeps running and is reaped in the background.
  if (!ended) ForgetProcess(process);
}

bool IsExecutableProgram(const std::string& program) {
  if (program.empty()) return false;
  // A name with "/" is checked as a path, absolute or relative to the current folder, without
  // searching PATH.
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  const char* path = std::getenv("PATH");
  // Used only when PATH is unset; a set but empty PATH is one empty entry, meaning ".".
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    // Empty entries stand for the current folder: with PATH "/usr/bin::/bin" and program "tool",
    // /usr/bin/tool, ./tool and /bin/tool are tried in that order.
    if (IsExecutableFile((folder.empty() ? std::string(".") : folder) + "/" + program)) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

bool OpenWithDesktop(const std::string& target, const std::vector<std::string>& environment) {
  const std::optional<pid_t> opener = StartProcess({"xdg-open", target}, environment);
  if (!opener) return false;
  // Nothing waits for the opener; its exit is collected in the background so no zombie remains.
  ForgetProcess(*opener);
  return true;
}

}  // namespace sora
