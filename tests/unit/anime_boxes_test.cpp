// Animation boxes in the terminal: frames from files, the size of the last frame, the frame interval, the repeat count running out, hover mode, the sound effect, and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/encoding.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/words/script_error.hpp"
#include "gui/graphics/image_codecs.hpp"
#include "gui/parts/anime_boxes.hpp"
#include "gui/parts/part_model.hpp"
#include "platform/platform.hpp"
#include "script_runner.hpp"

namespace sora {
namespace {

class AnimeFixture : public ::testing::Test, public testing::PartsTestForm {
 protected:
  using PartsTestForm::Run;  // not the test's own Run
  void SetUp() override {
    for (const auto& [name, size] : {std::pair{"small", 4}, std::pair{"large", 9}}) {
      // Each test has files of its own: the tests run side by side.
      const std::string path = ::testing::TempDir() + "anime_" + std::to_string(getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name + ".bmp";
      std::ofstream(path, std::ios::binary) << EncodeBmp(Bitmap(size, size + 1, 24, 0x336699));
      files_.push_back(path);
    }
  }
  void TearDown() override {
    for (const std::string& file : files_) std::remove(file.c_str());
  }
  // The statement text naming both frame files, one per line.
  std::string BothFrames() const { return "「" + files_[0] + "」&改行&「" + files_[1] + "」"; }
  AnimeBox& Box(const char* name) { return AnimeBoxOf(form_, *PartsOf(form_).Objects.FindName(Utf8ToSjis(name))); }
  std::string Read(const std::string& expression) {
    Run("結果=" + expression + "。");
    return SjisToUtf8(form_.Base().Words.ValueOf(Utf8ToSjis("結果")));
  }
  // Runs the event loop until the box's animation stops (or a second passes).
  bool RunsOut(const char* name) {
    EventLoop& events = platform_->Events();
    return events.RunUntil(events.NowMs() + 1000, [&] { return Box(name).timer == 0; });
  }
  std::vector<std::string> files_;
};

TEST_F(AnimeFixture, FramesRunUntilTheRepeatCountIsUsedUp) {
  // A long interval first, so that no frame changes while the state is read.
  Run("「A」をアニメとして作成。Aの値は、100000。Aの繰り返し回数は、1。Aの画像は、" + BothFrames() + "。");
  EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
  // The box takes the size of each frame in turn: the last one wins.
  EXPECT_EQ(Read("Aの幅"), "9");
  EXPECT_EQ(Read("Aの高さ"), "10");
  EXPECT_EQ(Read("Aの値"), "100000");
  ASSERT_EQ(Box("A").frames.size(), 2u);
  ASSERT_NE(Box("A").timer, 0u);
  EXPECT_EQ(Box("A").shown, 0u);
  Run("Aの値は、5。");
  // Two runs of the sequence (the first and one more), then it stays on the
  // last frame.
  ASSERT_TRUE(RunsOut("A"));
  EXPECT_EQ(Box("A").shown, 1u);
  EXPECT_EQ(Read("Aの繰り返し回数"), "0");

  // 追加画像 appends and starts again from the first frame.
  Run("Aの値は、100000。Aの繰り返し回数は、-1。Aの追加画像は、「" + files_[0] + "」。");
  EXPECT_EQ(Box("A").frames.size(), 3u);
  EXPECT_EQ(Box("A").shown, 0u);
  EXPECT_NE(Box("A").timer, 0u);
  EXPECT_EQ(Read("Aの幅"), "4");
  // An empty 画像 removes every frame and stops.
  Run("Aの画像は、「」。");
  EXPECT_TRUE(Box("A").frames.empty());
  EXPECT_EQ(Box("A").timer, 0u);
}

// The pointer coming over the box and leaving it, as the desktop reports it.
void Hover(TfrmSora& form, const char* name, bool over) {
  PartsState& parts = PartsOf(form);
  WidgetNoticeData data;
  parts.Toolkit->Notify(*parts.Objects.FindName(Utf8ToSjis(name))->Control,
                        over ? WidgetNotice::PointerEnter : WidgetNotice::PointerLeave, data);
}

// A box in hover mode rests on its first frame and runs from the second on
// while the pointer is over it; leaving the mode runs it as before.
TEST_F(AnimeFixture, HoverModeRunsOnlyUnderThePointer) {
  Run("「A」をアニメとして作成。Aの値は、100000。Aのボタン機能は、2。Aの画像は、" + BothFrames() +
      "&改行&「" + files_[0] + "」。");
  EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
  EXPECT_EQ(Box("A").timer, 0u);
  EXPECT_EQ(Box("A").shown, 0u);
  Hover(form_, "A", true);
  EXPECT_NE(Box("A").timer, 0u);
  EXPECT_EQ(Box("A").shown, 1u);
  // At the end of the sequence it starts over at the second frame.
  Run("Aの値は、5。");
  EventLoop& events = platform_->Events();
  ASSERT_TRUE(events.RunUntil(events.NowMs() + 1000, [&] { return Box("A").shown == 2; }));
  ASSERT_TRUE(events.RunUntil(events.NowMs() + 1000, [&] { return Box("A").shown != 2; }));
  EXPECT_EQ(Box("A").shown, 1u);
  Hover(form_, "A", false);
  EXPECT_EQ(Box("A").timer, 0u);
  EXPECT_EQ(Box("A").shown, 0u);
  // The control is told the mode, which draws the button look.
  EXPECT_EQ(PartsOf(form_).Objects.FindName("A")->Control->ButtonMode(), 2);
  Run("Aのボタン機能は、1。");
  EXPECT_EQ(PartsOf(form_).Objects.FindName("A")->Control->ButtonMode(), 1);
  EXPECT_NE(Box("A").timer, 0u);
  EXPECT_EQ(Box("A").shown, 0u);
}

// A sound output that notes what it is asked to play.
class NotedSound final : public SoundOutput {
 public:
  explicit NotedSound(std::vector<std::string>& notes) : notes_(notes) {}
  void PlayWave(const std::string& native_path, bool loop) override {
    notes_.push_back("play " + native_path + (loop ? " looped" : " once"));
  }
  void StopWaves() override { notes_.push_back("stop"); }

 private:
  std::vector<std::string>& notes_;
};

// The sound effect loops while the pointer is over the box, whatever the
// button mode; a new sound set meanwhile takes over at once.
TEST_F(AnimeFixture, SoundEffectPlaysWhileThePointerIsOver) {
  std::vector<std::string> notes;
  platform_->InstallSound(std::make_unique<NotedSound>(notes));
  Run("「A」をアニメとして作成。「B」をアニメとして作成。Aの効果音は、「/tmp/鳴る.wav」。");
  Hover(form_, "B", true);
  Hover(form_, "B", false);
  EXPECT_TRUE(notes.empty());
  Hover(form_, "A", true);
  Hover(form_, "A", true);
  Run("Aの効果音は、「b.wav」。");
  Hover(form_, "A", false);
  Run("Aの効果音は、「」。");
  Hover(form_, "A", true);
  Hover(form_, "A", false);
  const std::vector<std::string> expected = {"play /tmp/鳴る.wav looped", "play b.wav looped", "stop"};
  EXPECT_EQ(notes, expected);
}

TEST_F(AnimeFixture, ADestroyedBoxStopsItsTimer) {
  Run("「A」をアニメとして作成。Aの値は、5。Aの画像は、" + BothFrames() + "。部品破壊(A)。");
  EventLoop& events = platform_->Events();
  const auto& boxes = form_.Base().Library.Get<AnimeBoxes>().boxes;
  EXPECT_TRUE(events.RunUntil(events.NowMs() + 1000, [&] { return boxes.empty(); }));
}

std::string FirstError(const std::string& errors) {
  const std::string text = SjisToUtf8(errors);
  return text.substr(0, text.find("\r\n"));
}

TEST_F(AnimeFixture, Errors) {
  struct Case {
    const char* name;
    std::string statement;
    const char* error;
  };
  const Case cases[] = {
      {"missing frame file", "「A」をアニメとして作成。Aの画像は、" + BothFrames() + "&改行&「無い.bmp」。",
       "[エラー] test.smk(1行目): 画像ファイル\"無い.bmp\"が読込めません。"},
      {"追加画像 of a button", "「B」をボタンとして作成。Bの追加画像は、「" + files_[0] + "」。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"追加画像\"は未定義です。"},
      {"繰り返し回数 of a button", "「C」をボタンとして作成。Cの繰り返し回数は、2。",
       "[エラー] test.smk(1行目): 部品\"C\"(\"ボタン\")の設定項目\"繰り返し回数\"は未定義です。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstError(testing::RunScript(Utf8ToSjis(c.statement)).errors), c.error);
  }
  // Every file is read before the box changes: a failed set leaves the
  // frames it had.
  Run("「A」をアニメとして作成。Aの画像は、" + BothFrames() + "。Aの画像は、「" + files_[0] + "」&改行&「無い.bmp」。");
  EXPECT_EQ(Box("A").frames.size(), 2u);
}

}  // namespace
}  // namespace sora
