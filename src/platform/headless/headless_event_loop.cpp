// The terminal's event loop: timers and descriptor watches over poll() with a monotonic clock.
#include "platform/headless/headless_event_loop.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <system_error>
#include <vector>

namespace sora {

HeadlessEventLoop::HeadlessEventLoop() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  wake_read_ = ends[0];
  wake_write_ = ends[1];
}

HeadlessEventLoop::~HeadlessEventLoop() {
  close(wake_read_);
  close(wake_write_);
}

std::int64_t HeadlessEventLoop::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

EventLoop::TimerId HeadlessEventLoop::AddTimer(std::int64_t delay_ms, bool repeating, std::function<void()> fire) {
  return timers_.Add(NowMs(), delay_ms, repeating, std::move(fire));
}

void HeadlessEventLoop::CancelTimer(TimerId id) { timers_.Cancel(id); }

EventLoop::WatchId HeadlessEventLoop::WatchFd(int fd, unsigned events, std::function<void(unsigned ready)> ready) {
  const WatchId id = next_watch_++;
  watches_.emplace(id, Watch{fd, events, std::make_shared<std::function<void(unsigned)>>(std::move(ready))});
  return id;
}

void HeadlessEventLoop::Unwatch(WatchId id) { watches_.erase(id); }

void HeadlessEventLoop::FireDueTimers(const std::function<bool()>* done) {
  timers_.FireDue(NowMs(), nullptr, [this, done] { return Finished(done); });
}

void HeadlessEventLoop::PollOnce(int timeout_ms, const std::function<bool()>* done) {
  std::vector<pollfd> fds;
  std::vector<WatchId> ids;
  fds.reserve(watches_.size() + 1);
  ids.reserve(watches_.size());
  fds.push_back(pollfd{wake_read_, POLLIN, 0});
  for (const auto& [id, watch] : watches_) {
    short wanted = 0;
    if (watch.events & kReadable) wanted |= POLLIN;
    if (watch.events & kWritable) wanted |= POLLOUT;
    fds.push_back(pollfd{watch.fd, wanted, 0});
    ids.push_back(id);
  }
  const int count = poll(fds.data(), fds.size(), timeout_ms);
  if (count <= 0) return;  // timed out, or interrupted by a signal: the caller looks again
  if (fds[0].revents != 0) {
    char drained[64];
    while (read(wake_read_, drained, sizeof drained) > 0) {
    }
  }
  for (std::size_t i = 1; i < fds.size(); ++i) {
    const short revents = fds[i].revents;
    if (revents == 0) continue;
    const auto found = watches_.find(ids[i - 1]);
    if (found == watches_.end()) continue;  // removed by an earlier callback of this round
    // A hang-up or an error is reported as whatever was asked for, so the
    // owner reads the end of the stream or the error and removes the watch.
    unsigned ready = 0;
    if (revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ready |= found->second.events & kReadable;
    if (revents & (POLLOUT | POLLERR | POLLNVAL)) ready |= found->second.events & kWritable;
    if (ready == 0) ready = found->second.events;
    const auto callback = found->second.ready;
    (*callback)(ready);
    if (Finished(done)) return;
  }
}

void HeadlessEventLoop::RunPending() {
  PollOnce(0, nullptr);
  FireDueTimers(nullptr);
}

bool HeadlessEventLoop::RunUntil(std::int64_t deadline_ms, const std::function<bool()>& done) {
  static const std::function<bool()> never = [] { return false; };
  const std::function<bool()>* check = done ? &done : &never;
  for (;;) {
    if ((*check)()) return true;
    if (StopRequested()) return false;
    if (deadline_ms >= 0 && NowMs() >= deadline_ms) return false;
    FireDueTimers(check);
    if (Finished(check)) continue;
    // Sleep until the earlier of the next timer and the deadline.  Both are
    // whole milliseconds and poll() never returns before its timeout, so
    // the loop wakes at or after the moment it waits for, never just before
    // it (which would make it spin).
    std::int64_t wake = deadline_ms;
    if (!timers_.Empty()) {
      const std::int64_t due = timers_.NextDue();
      if (wake < 0 || due < wake) wake = due;
    }
    int timeout = -1;
    if (wake >= 0) {
      const std::int64_t left = wake - NowMs();
      timeout = left <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    }
    PollOnce(timeout, check);
  }
}

void HeadlessEventLoop::RequestStop() {
  // Only a lock-free store and write(2): both are safe in a signal handler.
  const int saved_errno = errno;
  stop_.store(true);
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_write_, &byte, 1);
  errno = saved_errno;
}

bool HeadlessEventLoop::StopRequested() const { return stop_.load(); }

bool HeadlessEventLoop::HasEventSources() const { return !timers_.Empty() || !watches_.empty(); }

}  // namespace sora
