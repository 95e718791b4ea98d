// PipedProcess: a helper program that this program talks to through its standard input and output.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// A child process with pipes on its standard input and output; its standard
// error stays this program's.  The child gets SIGTERM when this program
// dies, however it dies, so a helper never outlives it.
class PipedProcess {
 public:
  PipedProcess() = default;
  ~PipedProcess() { Stop(0); }
  PipedProcess(const PipedProcess&) = delete;
  PipedProcess& operator=(const PipedProcess&) = delete;

  // Starts arguments[0] (a path, or a name looked for on PATH) with the
  // native arguments.  False, with the system's reason in error, when it
  // could not be run at all.
  bool Start(const std::vector<std::string>& arguments, std::string& error);
  bool Running() const { return process_ > 0; }

  // Writes all bytes to the child's input; false when the child is gone.
  bool Write(std::string_view bytes);
  // Reads one line (without its LF) from the child's output.  Nothing when
  // the output ends, the time is up (timeout_ms < 0: none) or stop() says
  // so; stop is asked about every 100 ms.
  std::optional<std::string> ReadLine(std::int64_t timeout_ms, const std::function<bool()>& stop = nullptr);

  // Closes the child's input (a well-behaved helper ends then), waits up to
  // grace_ms for it to end, then sends SIGTERM and, 2 s later, SIGKILL.
  void Stop(std::int64_t grace_ms);

 private:
  bool WaitForExit(std::int64_t timeout_ms);

  pid_t process_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
};

}  // namespace sora
