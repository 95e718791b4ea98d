// The desktop event loop on a real display: timers, descriptor watches, nested waiting, stopping.
// The loops run on the wx started by desktop_environment.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/wx/wx_event_loop.hpp"

namespace sora {
namespace {

TEST(WxEventLoop, TimersFireInDueOrderAndTiesInAddingOrder) {
  WxEventLoop loop;
  std::string order;
  loop.AddTimer(30, false, [&] { order += 'c'; });
  loop.AddTimer(10, false, [&] { order += 'a'; });
  // Due at the same time as each other: they keep the order they were added.
  const std::int64_t due = loop.NowMs() + 20;
  for (char name : std::string("bxy")) loop.AddTimer(due - loop.NowMs(), false, [&order, name] { order += name; });
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 2000, [&] { return order.size() == 5; }));
  EXPECT_EQ(order, "abxyc");
  EXPECT_FALSE(loop.HasEventSources());
}

TEST(WxEventLoop, CancellingStopsTimersEvenFromACallback) {
  WxEventLoop loop;
  int repeats = 0;
  int cancelled_fired = 0;
  EventLoop::TimerId repeating = 0;
  repeating = loop.AddTimer(5, true, [&] {
    if (++repeats == 3) loop.CancelTimer(repeating);
  });
  EventLoop::TimerId later = loop.AddTimer(5, false, [&] { ++cancelled_fired; });
  // The first timer due cancels the one due with it, before it fires.
  EventLoop::TimerId first = 0;
  first = loop.AddTimer(1, false, [&] { loop.CancelTimer(later); });
  EXPECT_GT(first, later);  // ids only grow
  loop.CancelTimer(9999);  // unknown: nothing happens
  EXPECT_FALSE(loop.RunUntil(loop.NowMs() + 150, [] { return false; }));
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(cancelled_fired, 0);
  EXPECT_FALSE(loop.HasEventSources());
}

TEST(WxEventLoop, RunUntilEndsAtItsDeadlineNotBefore) {
  WxEventLoop loop;
  struct Case {
    const char* name;
    std::int64_t wait_ms;
  };
  for (const Case& c : {Case{"already passed", -5}, Case{"short", 40}, Case{"longer", 120}}) {
    SCOPED_TRACE(c.name);
    const std::int64_t start = loop.NowMs();
    EXPECT_FALSE(loop.RunUntil(start + c.wait_ms, [] { return false; }));
    const std::int64_t waited = loop.NowMs() - start;
    EXPECT_GE(waited, std::max<std::int64_t>(c.wait_ms, 0));
    EXPECT_LT(waited, std::max<std::int64_t>(c.wait_ms, 0) + 100);
  }
  // A condition already true returns at once, even with no deadline.
  EXPECT_TRUE(loop.RunUntil(-1, [] { return true; }));
}

TEST(WxEventLoop, NestedWaitReturnsFirstAndTimersStillFireInsideIt) {
  WxEventLoop loop;
  std::vector<std::string> steps;
  bool outer_done = false;
  loop.AddTimer(5, false, [&] {
    steps.push_back("outer timer");
    bool inner_done = false;
    loop.AddTimer(20, false, [&] {
      steps.push_back("inner timer");
      inner_done = true;
      // The outer condition comes true while the inner wait is running: the
      // outer wait ends only after the inner one has returned.
      outer_done = true;
    });
    EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 2000, [&] { return inner_done; }));
    steps.push_back("inner returned");
  });
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 2000, [&] { return outer_done; }));
  EXPECT_EQ(steps, (std::vector<std::string>{"outer timer", "inner timer", "inner returned"}));
}

TEST(WxEventLoop, WatchesReportReadyDescriptorsUntilRemoved) {
  WxEventLoop loop;
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  std::string received;
  EventLoop::WatchId watch = 0;
  watch = loop.WatchFd(ends[0], EventLoop::kReadable, [&](unsigned ready) {
    EXPECT_EQ(ready, EventLoop::kReadable);
    char buffer[16];
    const ssize_t count = read(ends[0], buffer, sizeof buffer);
    if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
    // Removing the watch from its own callback is allowed.
    if (received.find('!') != std::string::npos) loop.Unwatch(watch);
  });
  EXPECT_TRUE(loop.HasEventSources());
  loop.AddTimer(5, false, [&] { ASSERT_EQ(write(ends[1], "ab", 2), 2); });
  loop.AddTimer(30, false, [&] { ASSERT_EQ(write(ends[1], "c!", 2), 2); });
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 2000, [&] { return !loop.HasEventSources(); }));
  EXPECT_EQ(received, "abc!");
  // Data written after the watch went is not read.
  ASSERT_EQ(write(ends[1], "z", 1), 1);
  loop.RunUntil(loop.NowMs() + 30, [] { return false; });
  EXPECT_EQ(received, "abc!");
  close(ends[0]);
  close(ends[1]);
}

TEST(WxEventLoop, RunPendingRunsOnlyWhatIsDue) {
  WxEventLoop loop;
  int due = 0;
  int later = 0;
  loop.AddTimer(0, false, [&] { ++due; });
  loop.AddTimer(10000, false, [&] { ++later; });
  const std::int64_t start = loop.NowMs();
  loop.RunPending();
  EXPECT_LT(loop.NowMs() - start, 1000);
  EXPECT_EQ(due, 1);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(loop.HasEventSources());
}

TEST(WxEventLoop, StopEndsEveryWaitAndStays) {
  WxEventLoop loop;
  bool inner_returned = false;
  loop.AddTimer(5, false, [&] {
    loop.AddTimer(10, false, [&] { loop.RequestStop(); });
    EXPECT_FALSE(loop.RunUntil(-1, [] { return false; }));
    inner_returned = true;
  });
  EXPECT_FALSE(loop.RunUntil(-1, [] { return false; }));
  EXPECT_TRUE(inner_returned);
  EXPECT_TRUE(loop.StopRequested());
  // Later waits end at once: a stopped program does not wait again.
  EXPECT_FALSE(loop.RunUntil(-1, [] { return false; }));
}

}  // namespace
}  // namespace sora
