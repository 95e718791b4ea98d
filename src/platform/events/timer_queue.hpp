// TimerQueue: the timers of an event loop, ordered by due time and then by the order they were scheduled.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/event_loop.hpp"

namespace sora {

// Both event loops keep their timers here and differ only in how they wait
// for the next one (poll() or a toolkit timer).
class TimerQueue {
 public:
  using TimerId = EventLoop::TimerId;

  // A negative delay counts as 0.
  TimerId Add(std::int64_t now, std::int64_t delay_ms, bool repeating, std::function<void()> fire);
  void Cancel(TimerId id);
  bool Empty() const { return timers_.empty(); }
  // The due time of the earliest timer (only when not Empty()).
  std::int64_t NextDue() const { return timers_.begin()->first.first; }

  // Fires the timers due at now that were scheduled before this call began,
  // so a timer of 0 ms set again by its own callback waits for the next
  // round instead of starving everything else.  Each timer is removed (or,
  // when repeating, scheduled again) before its callback runs, so a
  // callback may cancel or add timers; before_fire runs before each
  // callback and stop_after after it, ending the round when it returns true.
  void FireDue(std::int64_t now, const std::function<void()>& before_fire, const std::function<bool()>& stop_after);

 private:
  struct Timer {
    TimerId id;
    std::int64_t interval;
    bool repeating;
    // Shared, so that a callback may cancel its own timer while it runs.
    std::shared_ptr<std::function<void()>> fire;
  };
  using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, scheduling order

  void Schedule(Timer timer, std::int64_t due);

  std::map<Key, Timer> timers_;
  std::unordered_map<TimerId, Key> keys_;
  TimerId next_id_ = 1;
  std::uint64_t next_sequence_ = 0;
};

}  // namespace sora
