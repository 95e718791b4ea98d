// The terminal's event loop: timers and descriptor watches over poll() with a monotonic clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/event_loop.hpp"
#include "platform/events/timer_queue.hpp"

namespace sora {

// Waiting sleeps in poll() until the next timer, the deadline, a ready
// descriptor or a stop request; a stop request writes to a pipe the loop
// always polls, so it also wakes a loop that is asleep.
class HeadlessEventLoop final : public EventLoop {
 public:
  HeadlessEventLoop();
  ~HeadlessEventLoop() override;
  HeadlessEventLoop(const HeadlessEventLoop&) = delete;
  HeadlessEventLoop& operator=(const HeadlessEventLoop&) = delete;

  std::int64_t NowMs() const override;
  TimerId AddTimer(std::int64_t delay_ms, bool repeating, std::function<void()> fire) override;
  void CancelTimer(TimerId id) override;
  WatchId WatchFd(int fd, unsigned events, std::function<void(unsigned ready)> ready) override;
  void Unwatch(WatchId id) override;
  void RunPending() override;
  bool RunUntil(std::int64_t deadline_ms, const std::function<bool()>& done) override;
  void RequestStop() override;
  bool StopRequested() const override;
  bool HasEventSources() const override;

 private:
  // Watch callbacks are shared so that one may remove its own watch while
  // it runs.
  struct Watch {
    int fd;
    unsigned events;
    std::shared_ptr<std::function<void(unsigned)>> ready;
  };
  // Fires the timers that are due; stops early when done() turns true or a
  // stop is requested (only with done).
  void FireDueTimers(const std::function<bool()>* done);
  // Polls the watches and the wake pipe for at most timeout_ms (-1: no
  // limit) and runs the callbacks of the ready descriptors.
  void PollOnce(int timeout_ms, const std::function<bool()>* done);
  // RunPending passes no done() and runs everything that is due.
  bool Finished(const std::function<bool()>* done) const { return done && (StopRequested() || (*done)()); }

  TimerQueue timers_;
  std::map<WatchId, Watch> watches_;
  WatchId next_watch_ = 1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::atomic<bool> stop_{false};
  static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from signal handlers");
};

}  // namespace sora
