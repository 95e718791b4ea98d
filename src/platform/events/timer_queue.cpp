// TimerQueue.
#include "platform/events/timer_queue.hpp"

#include <algorithm>

namespace sora {

void TimerQueue::Schedule(Timer timer, std::int64_t due) {
  const Key key{due, next_sequence_++};
  keys_[timer.id] = key;
  timers_.emplace(key, std::move(timer));
}

TimerQueue::TimerId TimerQueue::Add(std::int64_t now, std::int64_t delay_ms, bool repeating,
                                    std::function<void()> fire) {
  delay_ms = std::max<std::int64_t>(delay_ms, 0);
  const TimerId id = next_id_++;
  Schedule(Timer{id, delay_ms, repeating, std::make_shared<std::function<void()>>(std::move(fire))}, now + delay_ms);
  return id;
}

void TimerQueue::Cancel(TimerId id) {
  const auto found = keys_.find(id);
  if (found == keys_.end()) return;
  timers_.erase(found->second);
  keys_.erase(found);
}

void TimerQueue::FireDue(std::int64_t now, const std::function<void()>& before_fire,
                         const std::function<bool()>& stop_after) {
  const std::uint64_t limit = next_sequence_;
  while (!timers_.empty()) {
    const auto first = timers_.begin();
    // Rescheduled and newly added timers are never due before now, so the
    // first one scheduled during this round ends it.
    if (first->first.first > now || first->first.second >= limit) return;
    const std::int64_t due = first->first.first;
    Timer timer = std::move(first->second);
    timers_.erase(first);
    const auto fire = timer.fire;
    if (timer.repeating) {
      // A repeating timer that fell behind skips the ticks it missed rather
      // than firing them in a burst.
      const std::int64_t step = std::max<std::int64_t>(timer.interval, 1);
      std::int64_t next = due + step;
      if (next <= now) next = now + step;
      Schedule(std::move(timer), next);
    } else {
      keys_.erase(timer.id);
    }
    if (before_fire) before_fire();
    (*fire)();
    if (stop_after && stop_after()) return;
  }
}

}  // namespace sora
