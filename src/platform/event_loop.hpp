// The event loop: timers, file-descriptor watches and waiting, the same for the terminal and the desktop.
#pragma once

#include <cstdint>
#include <functional>

namespace sora {

// Everything runs on one thread: callbacks run from inside RunPending or
// RunUntil (or the backend's main loop), never from another thread and never
// while a callback of the same loop is running further up the stack unless a
// nested RunUntil was entered on purpose (待つ, modal dialogs).
class EventLoop {
 public:
  using TimerId = std::uint64_t;
  using WatchId = std::uint64_t;
  static constexpr unsigned kReadable = 1;
  static constexpr unsigned kWritable = 2;

  virtual ~EventLoop() = default;

  // Milliseconds of a monotonic clock (never goes back, not wall time).
  virtual std::int64_t NowMs() const = 0;

  // Calls fire once, delay_ms from now; with repeating, every delay_ms until
  // cancelled.  Timers due at the same time fire in the order they were
  // added.  Ids are never reused; cancelling an unknown or fired id does
  // nothing.
  virtual TimerId AddTimer(std::int64_t delay_ms, bool repeating, std::function<void()> fire) = 0;
  virtual void CancelTimer(TimerId id) = 0;

  // Calls ready with the ready kinds (kReadable | kWritable) whenever fd is
  // ready for one of events.  The watch stays until removed.
  virtual WatchId WatchFd(int fd, unsigned events, std::function<void(unsigned ready)> ready) = 0;
  virtual void Unwatch(WatchId id) = 0;

  // Runs what is due now (expired timers, ready descriptors, the desktop's
  // pending messages) without waiting.
  virtual void RunPending() = 0;

  // Runs events as they come until done() returns true (checked after each
  // event and on waking), the deadline passes (a NowMs value; negative for
  // none) or a stop is requested.  Returns true when done() ended it.  May be
  // nested: an inner call returns before the outer one goes on.  Waiting
  // sleeps in the system (poll or the toolkit's loop), never spins.
  virtual bool RunUntil(std::int64_t deadline_ms, const std::function<bool()>& done) = 0;

  // Makes every running RunUntil return as soon as it can (the program is
  // closing, or a signal arrived).  Safe to call from a signal handler.
  virtual void RequestStop() = 0;
  virtual bool StopRequested() const = 0;

  // Whether a timer or a watch could still deliver an event: the terminal
  // program ends when its top level is over and this is false.
  virtual bool HasEventSources() const = 0;
};

}  // namespace sora
