// WxEventLoop: the event loop over wx: one alarm for all timers, descriptor sources, nested wx loops.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "platform/event_loop.hpp"
#include "platform/events/timer_queue.hpp"

class wxEventLoopSource;
class wxIdleEvent;

namespace sora {

// Timers are kept in one ordered queue served by a single one-shot wxTimer
// armed for the earliest due time, so timers due together fire in the order
// they were added and cancelling from inside a callback is safe.  Each
// RunUntil runs a wxGUIEventLoop of its own; only the innermost loop can be
// left (GTK quits the innermost main loop), so an outer level whose
// condition came true ends as soon as the levels inside it have returned.
class WxEventLoop final : public EventLoop {
 public:
  WxEventLoop();
  ~WxEventLoop() override;
  WxEventLoop(const WxEventLoop&) = delete;
  WxEventLoop& operator=(const WxEventLoop&) = delete;

  std::int64_t NowMs() const override;
  TimerId AddTimer(std::int64_t delay_ms, bool repeating, std::function<void()> fire) override;
  void CancelTimer(TimerId id) override;
  WatchId WatchFd(int fd, unsigned events, std::function<void(unsigned ready)> ready) override;
  void Unwatch(WatchId id) override;
  void RunPending() override;
  bool RunUntil(std::int64_t deadline_ms, const std::function<bool()>& done) override;
  void RequestStop() override;
  bool StopRequested() const override { return stop_requested_.load(); }
  bool HasEventSources() const override { return !timers_.Empty() || !watches_.empty(); }

 private:
  struct Watch;
  struct Level;
  class Alarm : public wxTimer {
   public:
    explicit Alarm(std::function<void()> ring) : ring_(std::move(ring)) {}
    void Notify() override { ring_(); }

   private:
    std::function<void()> ring_;
  };

  void FireDueTimers();
  void ArmAlarm();
  void Deliver(Watch& watch, unsigned ready);
  // Decides whether the innermost RunUntil is over and, when its wx loop is
  // the active one, asks that loop to return.
  void CheckInnermost();
  void OnIdle(wxIdleEvent& event);
  void DrainStopPipe();
  void FreeRetiredWatches();

  TimerQueue timers_;
  Alarm alarm_;

  std::map<WatchId, std::unique_ptr<Watch>> watches_;
  // Watches removed while their own callback may still be on the stack; freed
  // when no callback of this loop is running.
  std::vector<std::unique_ptr<Watch>> retired_;
  WatchId next_watch_ = 0;
  int dispatch_depth_ = 0;

  std::vector<Level*> levels_;

  // RequestStop may come from a signal handler: it sets the flag and writes
  // a byte to the pipe, whose read end wakes the toolkit's loop.
  std::atomic<bool> stop_requested_{false};
  int stop_pipe_[2] = {-1, -1};
  std::unique_ptr<Watch> stop_watch_;
};

}  // namespace sora
