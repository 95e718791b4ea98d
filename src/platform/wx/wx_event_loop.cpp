// The wx event loop: timers from one queue, descriptor watches as wx sources, RunUntil as nested wx loops.
#include "platform/wx/wx_event_loop.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <wx/app.h>
#include <wx/evtloopsrc.h>

namespace sora {

struct WxEventLoop::Watch final : wxEventLoopSourceHandler {
  Watch(WxEventLoop& owner, unsigned events, std::function<void(unsigned)> ready)
      : owner(owner), events(events), ready(std::move(ready)) {}
  void OnReadWaiting() override { owner.Deliver(*this, kReadable); }
  void OnWriteWaiting() override { owner.Deliver(*this, kWritable); }
  // An error or hang-up: the next read or write sees it, so it is reported as
  // readiness for what the watch waits for.
  void OnExceptionWaiting() override { owner.Deliver(*this, events); }

  WxEventLoop& owner;
  unsigned events;
  std::function<void(unsigned)> ready;
  std::unique_ptr<wxEventLoopSource> source;
  bool active = true;
};

struct WxEventLoop::Level {
  wxGUIEventLoop* loop;
  const std::function<bool()>* done;
  std::int64_t deadline;
  enum class Outcome { Running, Done, Ended } outcome = Outcome::Running;
  bool exit_asked = false;
};

namespace {

wxEventLoopSource* AddSource(int fd, wxEventLoopSourceHandler* handler, unsigned events) {
  int flags = wxEVENT_SOURCE_EXCEPTION;
  if (events & EventLoop::kReadable) flags |= wxEVENT_SOURCE_INPUT;
  if (events & EventLoop::kWritable) flags |= wxEVENT_SOURCE_OUTPUT;
  // The sources manager belongs to the application, not to a loop object:
  // the source stays registered whichever loop is running.
  wxGUIEventLoop any;
  return any.AddSourceForFD(fd, handler, flags);
}

}  // namespace

WxEventLoop::WxEventLoop() : alarm_([this] { FireDueTimers(); }) {
  if (pipe2(stop_pipe_, O_NONBLOCK | O_CLOEXEC) == 0) {
    stop_watch_ = std::make_unique<Watch>(*this, kReadable, [this](unsigned) { DrainStopPipe(); });
    stop_watch_->source.reset(AddSource(stop_pipe_[0], stop_watch_.get(), kReadable));
  }
  wxTheApp->Bind(wxEVT_IDLE, &WxEventLoop::OnIdle, this);
}

WxEventLoop::~WxEventLoop() {
  if (wxTheApp) wxTheApp->Unbind(wxEVT_IDLE, &WxEventLoop::OnIdle, this);
  alarm_.Stop();
  for (auto& [id, watch] : watches_) watch->source.reset();
  if (stop_watch_) stop_watch_->source.reset();
  for (int fd : stop_pipe_)
    if (fd >= 0) close(fd);
}

std::int64_t WxEventLoop::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

EventLoop::TimerId WxEventLoop::AddTimer(std::int64_t delay_ms, bool repeating, std::function<void()> fire) {
  const TimerId id = timers_.Add(NowMs(), delay_ms, repeating, std::move(fire));
  ArmAlarm();
  return id;
}

void WxEventLoop::CancelTimer(TimerId id) {
  timers_.Cancel(id);
  ArmAlarm();
}

void WxEventLoop::ArmAlarm() {
  if (timers_.Empty()) {
    alarm_.Stop();
    return;
  }
  const std::int64_t wait = timers_.NextDue() - NowMs();
  // A wxTimer needs at least 1 ms; one that is overdue fires on the next
  // pass of the loop.
  alarm_.StartOnce(static_cast<int>(std::clamp<std::int64_t>(wait, 1, 0x7fffffff)));
}

void WxEventLoop::FireDueTimers() {
  if (dispatch_depth_ == 0) FreeRetiredWatches();
  ++dispatch_depth_;
  // The alarm is armed before each callback: a callback that waits in a
  // nested loop still gets the timers due meanwhile.
  timers_.FireDue(NowMs(), [this] { ArmAlarm(); }, [this] {
    CheckInnermost();
    return !levels_.empty() && levels_.back()->outcome != Level::Outcome::Running;
  });
  --dispatch_depth_;
  ArmAlarm();
}

EventLoop::WatchId WxEventLoop::WatchFd(int fd, unsigned events, std::function<void(unsigned ready)> ready) {
  const WatchId id = ++next_watch_;
  auto watch = std::make_unique<Watch>(*this, events, std::move(ready));
  watch->source.reset(AddSource(fd, watch.get(), events));
  watches_.emplace(id, std::move(watch));
  return id;
}

void WxEventLoop::Unwatch(WatchId id) {
  const auto found = watches_.find(id);
  if (found == watches_.end()) return;
  found->second->active = false;
  found->second->source.reset();
  retired_.push_back(std::move(found->second));
  watches_.erase(found);
  if (dispatch_depth_ == 0) FreeRetiredWatches();
}

void WxEventLoop::Deliver(Watch& watch, unsigned ready) {
  if (!watch.active) return;
  ready &= watch.events;
  if (ready == 0) return;
  ++dispatch_depth_;
  watch.ready(ready);
  --dispatch_depth_;
  CheckInnermost();
}

// A watch's handler is still called by the toolkit after the callback that
// removed it (read then write readiness come in one dispatch), so removed
// watches are freed only from a dispatch of another source or from outside
// every callback.
void WxEventLoop::FreeRetiredWatches() { retired_.clear(); }

void WxEventLoop::RunPending() {
  if (dispatch_depth_ == 0) FreeRetiredWatches();
  FireDueTimers();
  if (wxTheApp) wxTheApp->Yield(true);
}

bool WxEventLoop::RunUntil(std::int64_t deadline_ms, const std::function<bool()>& done) {
  if (dispatch_depth_ == 0) FreeRetiredWatches();
  if (StopRequested()) return false;
  if (done()) return true;
  if (deadline_ms >= 0 && NowMs() >= deadline_ms) return false;

  wxGUIEventLoop loop;
  Level level{&loop, &done, deadline_ms};
  Alarm deadline([this] { CheckInnermost(); });
  if (deadline_ms >= 0)
    deadline.StartOnce(static_cast<int>(std::clamp<std::int64_t>(deadline_ms - NowMs(), 1, 0x7fffffff)));
  levels_.push_back(&level);
  // Timers already overdue fire first thing inside the new loop.
  ArmAlarm();
  loop.Run();
  levels_.pop_back();
  deadline.Stop();
  // The level around this one may have been waiting for this one to end.
  CheckInnermost();
  return level.outcome == Level::Outcome::Done;
}

void WxEventLoop::CheckInnermost() {
  if (levels_.empty()) return;
  Level& level = *levels_.back();
  if (level.outcome == Level::Outcome::Running) {
    if (StopRequested())
      level.outcome = Level::Outcome::Ended;
    else if ((*level.done)())
      level.outcome = Level::Outcome::Done;
    else if (level.deadline >= 0 && NowMs() >= level.deadline)
      level.outcome = Level::Outcome::Ended;
  }
  // A modal dialog's loop may be running inside this level: quitting now
  // would close the dialog instead, so the level ends on its next idle pass.
  if (level.outcome != Level::Outcome::Running && !level.exit_asked &&
      wxEventLoopBase::GetActive() == level.loop) {
    level.exit_asked = true;
    level.loop->ScheduleExit();
  }
}

void WxEventLoop::OnIdle(wxIdleEvent& event) {
  event.Skip();
  CheckInnermost();
}

void WxEventLoop::RequestStop() {
  stop_requested_.store(true);
  if (stop_pipe_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(stop_pipe_[1], &byte, 1);
  }
}

void WxEventLoop::DrainStopPipe() {
  char buffer[64];
  while (read(stop_pipe_[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace sora
