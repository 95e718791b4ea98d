// The terminal's event loop: timer order, repeating and cancelled timers, nesting, watches, stopping, sleeping.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_event_loop.hpp"

namespace sora {
namespace {

std::int64_t CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto ms = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1000 + t.tv_usec / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

TEST(HeadlessEventLoop, FiresTimersByDueTimeThenInsertionOrder) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> delays;  // timer i is named 'a' + i
    const char* order;
  };
  const Case cases[] = {
      {"same delay keeps insertion order", {0, 0, 0, 0}, "abcd"},
      {"earlier due first", {30, 0, 15}, "bca"},
      {"mixed", {20, 0, 10, 0, 10}, "bdcea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEventLoop loop;
    std::string fired;
    for (std::size_t i = 0; i < c.delays.size(); ++i)
      loop.AddTimer(c.delays[i], false, [&fired, i] { fired += static_cast<char>('a' + i); });
    const bool done = loop.RunUntil(loop.NowMs() + 1000, [&] { return fired.size() == c.delays.size(); });
    EXPECT_TRUE(done);
    EXPECT_EQ(fired, c.order);
    EXPECT_FALSE(loop.HasEventSources());
  }
}

TEST(HeadlessEventLoop, ZeroDelayTimerSetByItsCallbackWaitsForTheNextRound) {
  HeadlessEventLoop loop;
  int fired = 0;
  std::function<void()> again = [&] {
    if (++fired < 5) loop.AddTimer(0, false, again);
  };
  loop.AddTimer(0, false, again);
  loop.RunPending();
  EXPECT_EQ(fired, 1);  // RunPending ends although a timer of 0 ms is due again
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 1000, [&] { return fired == 5; }));
}

TEST(HeadlessEventLoop, RepeatingTimerFiresUntilCancelled) {
  HeadlessEventLoop loop;
  int ticks = 0;
  // Taken before the timer is set: its ticks count from the millisecond it
  // was set in.
  const std::int64_t start = loop.NowMs();
  const auto id = loop.AddTimer(5, true, [&] { ++ticks; });
  EXPECT_TRUE(loop.RunUntil(start + 1000, [&] { return ticks == 3; }));
  EXPECT_GE(loop.NowMs() - start, 15);
  EXPECT_TRUE(loop.HasEventSources());
  loop.CancelTimer(id);
  EXPECT_FALSE(loop.HasEventSources());
  EXPECT_FALSE(loop.RunUntil(loop.NowMs() + 30, nullptr));
  EXPECT_EQ(ticks, 3);
}

TEST(HeadlessEventLoop, CancelledTimersDoNotFire) {
  HeadlessEventLoop loop;
  std::string fired;
  const auto cancelled = loop.AddTimer(0, false, [&] { fired += "x"; });
  loop.AddTimer(0, false, [&] { fired += "a"; });
  loop.CancelTimer(cancelled);
  loop.CancelTimer(cancelled);  // twice, and unknown ids, do nothing
  loop.CancelTimer(9999);
  // A repeating timer that cancels itself from its callback, and a one-shot
  // timer cancelled by an earlier callback of the same round.
  EventLoop::TimerId self = 0;
  EventLoop::TimerId later = 0;
  self = loop.AddTimer(0, true, [&] {
    fired += "s";
    loop.CancelTimer(self);
    loop.CancelTimer(later);
  });
  later = loop.AddTimer(0, false, [&] { fired += "l"; });
  loop.RunUntil(loop.NowMs() + 30, nullptr);
  EXPECT_EQ(fired, "as");
  EXPECT_FALSE(loop.HasEventSources());
}

TEST(HeadlessEventLoop, NestedRunUntilReturnsBeforeTheOuterGoesOn) {
  HeadlessEventLoop loop;
  std::vector<std::string> steps;
  bool inner_event = false;
  bool outer_done = false;
  loop.AddTimer(0, false, [&] {
    steps.push_back("outer event");
    loop.AddTimer(10, false, [&] {
      steps.push_back("inner event");
      inner_event = true;
    });
    const bool done = loop.RunUntil(loop.NowMs() + 1000, [&] { return inner_event; });
    steps.push_back(done ? "inner returned" : "inner timed out");
    outer_done = true;
  });
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 1000, [&] { return outer_done; }));
  EXPECT_EQ(steps, (std::vector<std::string>{"outer event", "inner event", "inner returned"}));
}

TEST(HeadlessEventLoop, WatchReportsDataAndTheEndOfAPipe) {
  HeadlessEventLoop loop;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string received;
  bool closed = false;
  const auto watch = loop.WatchFd(ends[0], EventLoop::kReadable, [&](unsigned ready) {
    EXPECT_EQ(ready, EventLoop::kReadable);
    char buffer[16];
    const ssize_t n = read(ends[0], buffer, sizeof buffer);
    if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    else closed = true;
  });
  EXPECT_TRUE(loop.HasEventSources());
  loop.AddTimer(10, false, [&] { ASSERT_EQ(write(ends[1], "ping", 4), 4); });
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 1000, [&] { return received == "ping"; }));
  loop.AddTimer(10, false, [&] { close(ends[1]); });
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 1000, [&] { return closed; }));
  loop.Unwatch(watch);
  EXPECT_FALSE(loop.HasEventSources());
  close(ends[0]);
}

HeadlessEventLoop* g_signalled_loop = nullptr;
void StopFromSignal(int) { g_signalled_loop->RequestStop(); }

TEST(HeadlessEventLoop, StopRequestWakesASleepingLoop) {
  // From a signal handler, while the loop sleeps with nothing to wait for.
  HeadlessEventLoop loop;
  g_signalled_loop = &loop;
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = StopFromSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // poll() still wakes: the handler writes to the loop's pipe
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  const pthread_t sleeper = pthread_self();
  std::thread signaller([sleeper] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(sleeper, SIGUSR1);
  });
  const std::int64_t start = loop.NowMs();
  EXPECT_FALSE(loop.RunUntil(-1, [] { return false; }));
  signaller.join();
  sigaction(SIGUSR1, &previous, nullptr);
  g_signalled_loop = nullptr;
  EXPECT_TRUE(loop.StopRequested());
  EXPECT_LT(loop.NowMs() - start, 5000);

  // From a callback: the timers still due in the same round do not run, and
  // every later RunUntil returns at once.
  HeadlessEventLoop stopped;
  std::string fired;
  stopped.AddTimer(0, false, [&] {
    fired += "a";
    stopped.RequestStop();
  });
  stopped.AddTimer(0, false, [&] { fired += "b"; });
  EXPECT_FALSE(stopped.RunUntil(-1, [] { return false; }));
  EXPECT_EQ(fired, "a");
  EXPECT_FALSE(stopped.RunUntil(-1, nullptr));
  EXPECT_EQ(fired, "a");
}

TEST(HeadlessEventLoop, WaitsForADeadlineAsleep) {
  struct Case {
    const char* name;
    std::int64_t timer_delay;  // -1: no timer
  };
  // With no event source at all, and with a timer due after the deadline.
  const Case cases[] = {{"nothing to wait for", -1}, {"a later timer", 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEventLoop loop;
    bool fired = false;
    if (c.timer_delay >= 0) loop.AddTimer(c.timer_delay, false, [&] { fired = true; });
    const std::int64_t cpu_before = CpuMs();
    const std::int64_t start = loop.NowMs();
    EXPECT_FALSE(loop.RunUntil(start + 300, [] { return false; }));
    const std::int64_t wall = loop.NowMs() - start;
    const std::int64_t cpu = CpuMs() - cpu_before;
    EXPECT_GE(wall, 300);
    EXPECT_LT(wall, 2000);
    EXPECT_LT(cpu, 30) << "the wait used the processor";
    EXPECT_FALSE(fired);
  }
}

}  // namespace
}  // namespace sora
