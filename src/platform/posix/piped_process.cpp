// PipedProcess: a helper program that this program talks to through its standard input and output.
#include "platform/posix/piped_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Declared here so that execve can hand the helper this program's environment unchanged.
extern char** environ;

namespace sora {
namespace {

// The longest single poll in ReadLine, so stop() is asked at least this often, and a deadline is
// checked at least this often.
constexpr std::int64_t kStopSliceMs = 100;
// Stop waits this long after SIGTERM before sending SIGKILL, and this long again after SIGKILL.
constexpr std::int64_t kKillGraceMs = 2000;

// A steady clock, so that deadlines do not move when the wall clock is set.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The file a program name runs: a name with "/" as it is, anything else
// the first executable of that name on PATH.  Found before forking, since
// the child may only make async-signal-safe calls.
std::string ProgramFile(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  // Without PATH, a usual list of system folders is searched.
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // An empty PATH entry stands for the current folder, so "::/bin" tries "./prog" twice and then
    // "/bin/prog".
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    // An empty result makes Start report ENOENT.
    if (colon == std::string_view::npos) return std::string();
    folders.remove_prefix(colon + 1);
  }
}

}  // namespace

bool PipedProcess::Start(const std::vector<std::string>& arguments, std::string& error) {
  // Drops any earlier child, its pipes and its unread lines first. With a grace of 0 a child still
  // running gets SIGTERM at once.
  Stop(0);
  const std::string file = arguments.empty() ? std::string() : ProgramFile(arguments[0]);
  if (file.empty()) {
    error = std::strerror(ENOENT);
    return false;
  }
  std::vector<char*> argv;
  // execve takes char*, and the child's copy of memory keeps these strings alive until the exec.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int to_child[2];
  int from_child[2];
  // Close-on-exec keeps the pipe ends out of the helper and out of any other program started
  // meanwhile. Only the copies that dup2 puts on 0 and 1 lose that flag.
  if (pipe2(to_child, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    close(to_child[0]);
    close(to_child[1]);
    return false;
  }
  // A failed exec is reported through a pipe that the exec closes.
  int exec_status[2];
  if (pipe2(exec_status, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) close(fd);
    return false;
  }
  // Taken before fork so the child can tell whether this program died before prctl. In that case
  // the death signal would never come.
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    // A descriptor made by dup2 has no close-on-exec flag, so stdin and stdout survive the exec
    // while the original ends close.
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    // The helper's own process group: a terminal's Ctrl+C reaches this
    // program, which then ends the helper in order.
    setpgid(0, 0);
    execve(file.c_str(), argv.data(), environ);
    const int reason = errno;
    // The parent reads this errno; exit code 127 then marks a child that never became the helper.
    ssize_t ignored = write(exec_status[1], &reason, sizeof reason);
    static_cast<void>(ignored);
    _exit(127);
  }
  // Without closing from_child[1], ReadLine would never see the output end after the helper exits.
  // Without closing exec_status[1], the read below would block for ever.
  close(to_child[0]);
  close(from_child[1]);
  close(exec_status[1]);
  if (child < 0) {
    error = std::strerror(errno);
    for (int fd : {to_child[1], from_child[0], exec_status[0]}) close(fd);
    return false;
  }
  // The read gives 0 bytes when the exec succeeded (the exec closed the write end), or sizeof
  // reason when it failed.
  int reason = 0;
  ssize_t got = 0;
  do {
    got = read(exec_status[0], &reason, sizeof reason);
  } while (got < 0 && errno == EINTR);
  close(exec_status[0]);
  process_ = child;
  input_ = to_child[1];
  output_ = from_child[0];
  buffered_.clear();
  // The members are already set, so Stop(0) reaps the child that exited with 127.
  if (got == sizeof reason) {
    error = std::strerror(reason);
    Stop(0);
    return false;
  }
  return true;
}

bool PipedProcess::Write(std::string_view bytes) {
  if (input_ < 0) return false;
  // A helper that has gone away must not take this program with it through
  // SIGPIPE: the signal is blocked while writing and a pending one dropped.
  sigset_t pipe_signal;
  sigset_t previous;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  bool written = true;
  while (!bytes.empty()) {
    // write may take only part of the bytes, so the loop goes on until all are gone; a result of 0
    // counts as failure.
    const ssize_t count = write(input_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      written = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  // A SIGPIPE raised while blocked stays pending. A zero-timeout sigtimedwait takes it, so
  // restoring the mask does not deliver it.
  if (!written && errno == EPIPE) {
    const timespec now{};
    while (sigtimedwait(&pipe_signal, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

std::optional<std::string> PipedProcess::ReadLine(std::int64_t timeout_ms, const std::function<bool()>& stop) {
  // A deadline of -1 means no limit.
  const std::int64_t deadline = timeout_ms < 0 ? -1 : NowMs() + timeout_ms;
  while (true) {
    // Complete lines already buffered come first, even after the output has ended, so lines that
    // arrived before the end are not lost. A last line without LF is never returned.
    const std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    if (output_ < 0) return std::nullopt;
    if (stop && stop()) return std::nullopt;
    // For example, timeout_ms 250 polls for 100, 100 and then 50 ms.
    std::int64_t wait = kStopSliceMs;
    if (deadline >= 0) {
      const std::int64_t left = deadline - NowMs();
      if (left <= 0) return std::nullopt;
      wait = std::min(wait, left);
    }
    pollfd watched{output_, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(wait));
    // A timeout or an interrupted poll goes round again to check stop() and the deadline.
    if (ready <= 0) continue;
    char chunk[4096];
    const ssize_t count = read(output_, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    // End of output or a read error closes the pipe. The loop then returns what is buffered and
    // finally nothing.
    if (count <= 0) {
      close(output_);
      output_ = -1;
      continue;
    }
    buffered_.append(chunk, static_cast<std::size_t>(count));
  }
}

// Checks every 20 ms. With timeout_ms 0 it checks once. Any waitpid error other than EINTR, such
// as a child already reaped, counts as ended.
bool PipedProcess::WaitForExit(std::int64_t timeout_ms) {
  const std::int64_t deadline = NowMs() + timeout_ms;
  while (true) {
    int status = 0;
    const pid_t result = waitpid(process_, &status, WNOHANG);
    if (result == process_ || (result < 0 && errno != EINTR)) return true;
    if (NowMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void PipedProcess::Stop(std::int64_t grace_ms) {
  // Closing the input first gives the helper end of input, so it can end by itself during
  // grace_ms.
  if (input_ >= 0) close(input_);
  input_ = -1;
  if (process_ > 0) {
    // Stop(0) on a child that ignores its input and SIGTERM takes up to 4 s: 2 s after SIGTERM,
    // then 2 s after SIGKILL.
    if (!WaitForExit(grace_ms)) {
      kill(process_, SIGTERM);
      if (!WaitForExit(kKillGraceMs)) {
        kill(process_, SIGKILL);
        WaitForExit(kKillGraceMs);
      }
    }
  }
  // Reset even when the last wait ran out, so Running() is false from here on.
  process_ = -1;
  if (output_ >= 0) close(output_);
  output_ = -1;
  buffered_.clear();
}

}  // namespace sora
