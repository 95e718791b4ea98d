// Events entering the interpreter, the script timer and 待つ, run in process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>

#include "base/encoding.hpp"
#include "core/exec/events.hpp"
#include "core/exec/frm_sora.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunResult;
using sora::testing::RunScript;

namespace {

// Uses the steady clock, so wall-time measurements are not disturbed by changes to the system
// clock.
std::int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Measures the processor time of the calling thread only, user plus system, in milliseconds.
// RUSAGE_THREAD is Linux-specific.
std::int64_t CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto ms = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1000 + t.tv_usec / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Looks the label up under its Shift-JIS name among the interpreter's words, and returns nullptr
// when no such word exists.
const char* LabelPosition(TfrmSora& form, const char* utf8_name) {
  THashNode* label = form.Base().Words.Find(Utf8ToSjis(utf8_name));
  return label ? label->Ref.position : nullptr;
}

// A part word stands in for the part whose event fires.
THashNode& StandInPart(TfrmSora& form) { return *form.Base().Words.Find(Utf8ToSjis("母艦")); }

// setup receives the form, so a test can schedule or enter events before the script runs.
RunResult RunUtf8(const char* utf8_script, const std::function<void(TfrmSora&)>& setup = {}) {
  return RunScript(Utf8ToSjis(utf8_script), setup);
}

TEST(Events, TimerEventDuringWaitRunsAfterItAndReturnsToTheNextStatement) {
  // However the event code ends, the interrupted code goes on after 待つ and
  // the event's local scope is gone.
  struct Case {
    const char* name;
    const char* ending;
  };
  const Case cases[] = {
      {"end of the text", ""}, {"戻る", "戻る。"}, {"抜ける", "抜ける。"}, {"続ける", "続ける。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 0-second timer fires during the 0.05-second wait, so A prints first. The main code then
    // prints "L=L", not "L=5", because the event's local L is gone. Each ending is appended after
    // the event's last statement.
    const std::string script = std::string("0秒後に、Aへ飛ぶ、タイマー設定。\n"
                                           "0.05秒、待つ。\n"
                                           "「後」と言う。\n"
                                           "「L=」&Lを言う。\n"
                                           "おわり。\n"
                                           "*A\n"
                                           "Lをローカル変数。L=5。\n"
                                           "「A」と言う。\n") +
                               c.ending;
    const RunResult result = RunUtf8(script.c_str());
    EXPECT_EQ(SjisToUtf8(result.output), "A\n後\nL=L\n");
    EXPECT_EQ(SjisToUtf8(result.errors), "");
  }
}

TEST(Events, WaitWaitsItsFullTimeAsleepWhenTheTimerFires) {
  const std::int64_t wall_before = WallMs();
  const std::int64_t cpu_before = CpuMs();
  const RunResult result = RunUtf8(
      "0.1秒後に、Aへ飛ぶ、タイマー設定。\n0.4秒、待つ。\n「後」と言う。\nおわり。\n*A\n「A」と言う。\n戻る。");
  const std::int64_t wall = WallMs() - wall_before;
  EXPECT_EQ(SjisToUtf8(result.output), "A\n後\n");
  // At least 400 ms of wall time shows the wait kept going after the event at 0.1 s, and the
  // processor time must stay under a quarter of it.
  EXPECT_GE(wall, 400);
  EXPECT_LT(CpuMs() - cpu_before, wall / 4) << "待つ used the processor while it waited";
}

TEST(Events, PartEventEndsTheWaitAndRunsRightAfterIt) {
  const std::int64_t before = WallMs();
  const RunResult result =
      RunUtf8("「前」と言う。\n10秒、待つ。\n「後」と言う。\nおわり。\n*P\n「P」と言う。\n戻る。", [](TfrmSora& form) {
        // The timer goes on the platform's event loop rather than being a script timer, and at 50
        // ms it enters a part event at label P. Finishing far below 10 s shows the wait ended
        // early.
        form.GetPlatform().Events().AddTimer(50, false, [&form] {
          EnterPartEvent(form, StandInPart(form), LabelPosition(form, "P"));
        });
      });
  EXPECT_EQ(SjisToUtf8(result.output), "前\nP\n後\n");
  EXPECT_LT(WallMs() - before, 5000);
}

TEST(Events, StopRequestEndsTheWait) {
  const std::int64_t before = WallMs();
  const RunResult result = RunUtf8("「前」と言う。\n10秒、待つ。\n「後」と言う。", [](TfrmSora& form) {
    // Setting StopRequest ends the run during the wait, so 後 is never printed.
    form.GetPlatform().Events().AddTimer(50, false, [&form] { form.Base().StopRequest = true; });
  });
  EXPECT_EQ(SjisToUtf8(result.output), "前\n");
  EXPECT_LT(WallMs() - before, 5000);
}

TEST(Events, IdleEventsRunAtOnceAndLeaveTheIdleStateAsItWas) {
  // Fired before the run loop starts, the interpreter is idle: the event's
  // code runs at once, then the program starts where it stood.
  struct Case {
    const char* name;
    bool part;
  };
  for (const Case& c : {Case{"event", false}, Case{"part event", true}}) {
    SCOPED_TRACE(c.name);
    // 99 stays if setup never ran, making the depth check fail.
    std::size_t depth_after = 99;
    const char* position_after = nullptr;
    const char* position_before = nullptr;
    // The statement after 戻る never runs. A depth of 0 and an unchanged CurPos show the event left
    // no control frame behind and did not move the start.
    const RunResult result = RunUtf8("「上」と言う。\nおわり。\n*E\n「E」と言う。\n戻る。\n「来ない」と言う。", [&](TfrmSora& form) {
      position_before = form.Base().CurPos;
      if (c.part)
        EnterPartEvent(form, StandInPart(form), LabelPosition(form, "E"));
      else
        EnterEvent(form, LabelPosition(form, "E"));
      depth_after = form.Base().ControlStack.Depth();
      position_after = form.Base().CurPos;
    });
    EXPECT_EQ(SjisToUtf8(result.output), "E\n上\n");
    EXPECT_EQ(depth_after, 0u);
    EXPECT_EQ(position_after, position_before);
  }
}

TEST(Events, EventWithoutEntryDoesNothing) {
  const RunResult result = RunUtf8("「上」と言う。", [](TfrmSora& form) {
    // EventStarted is cleared first, so the later check passes only if neither call set it. With a
    // null entry both calls return without starting anything.
    form.Base().EventStarted = false;
    EnterPartEvent(form, StandInPart(form), nullptr);
    EnterEvent(form, nullptr);
    EXPECT_FALSE(form.Base().EventStarted);
    EXPECT_EQ(form.Base().ControlStack.Depth(), 0u);
  });
  EXPECT_EQ(SjisToUtf8(result.output), "上\n");
}

TEST(Events, TimerCommandErrors) {
  struct Case {
    const char* name;
    const char* script;
    const char* first_error_line;
  };
  // 5000000 seconds is 5,000,000,000 ms, beyond the 4,294,967,295 that an unsigned 32-bit count
  // can hold. A negative time is out of range as well.
  const Case cases[] = {
      {"missing label", "1秒後に、無いへ飛ぶ、タイマー設定。",
       "[エラー] test.smk(1行目): 未定義のラベル\"無い\"にジャンプしようとしました。ラベルを定義してください。"},
      {"a variable is not a label", "V=1。\n1秒後に、Vへ飛ぶ、タイマー設定。",
       "[エラー] test.smk(2行目): 未定義のラベル\"V\"にジャンプしようとしました。ラベルを定義してください。"},
      {"negative time", "-1秒後に、Aへ飛ぶ、タイマー設定。\n*A",
       "[エラー] test.smk(1行目): 『タイマー設定』命令の実行中にエラー。理由は、Range check error"},
      {"beyond 32 bits of milliseconds", "5000000秒後に、Aへ飛ぶ、タイマー設定。\n*A",
       "[エラー] test.smk(1行目): 『タイマー設定』命令の実行中にエラー。理由は、Range check error"},
      {"waiting beyond 32 bits", "5000000秒、待つ。",
       "[エラー] test.smk(1行目): 『待』命令の実行中にエラー。理由は、Range check error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string errors = SjisToUtf8(RunUtf8(c.script).errors);
    // Only the first line is compared. If there is no CR LF, find gives npos and substr takes the
    // whole text.
    EXPECT_EQ(errors.substr(0, errors.find("\r\n")), c.first_error_line);
  }
}

}  // namespace
