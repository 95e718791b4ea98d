// The sound commands over a recording mixer: which path a file takes, the player's state, command strings, MML.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "files_test_support.hpp"
#include "lib/media/mml_to_midi.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// What the commands asked of the mixer, in order, as short lines.
struct MixerLog {
  // Each entry is one short line such as "open song.mid" or "play song.mid repeat". The tests
  // compare the whole vector, so both the order and the exact text matter.
  std::vector<std::string> calls;
  // Every RecordingStream shares this flag. Play sets it, and Pause and Seek clear it. The tests
  // also clear it by hand to act as a stream reaching its end.
  bool sounding = false;       // whether the open stream still plays
  // The default of 2000 is what "STATUS BGM LENGTH" answers in the command-string test. Setting it
  // to -1 makes the MIDI test depend on the length read from the file itself.
  double length = 2000;        // of every stream; -1 for unknown
  // An empty value lets every open succeed. The check comes before any log line is written, so a
  // failed open leaves no "open" entry.
  std::string open_failure;    // when set, OpenMedia throws it
};

// A stream that writes each call into the shared MixerLog under the file's base name. Its
// destructor logs "close", so the tests can see the moment its owner drops it.
class RecordingStream final : public MediaStream {
 public:
  RecordingStream(MixerLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  // The close entry comes only from destruction. "close song.mid" therefore appears when the
  // player releases the stream, for example when a new file replaces it.
  ~RecordingStream() override { log_.calls.push_back("close " + name_); }
  void Play(bool repeat) override {
    log_.calls.push_back("play " + name_ + (repeat ? " repeat" : ""));
    log_.sounding = true;
  }
  void Pause() override {
    log_.calls.push_back("pause " + name_);
    log_.sounding = false;
  }
  // The logged position is truncated to an int, so a seek to 0.0 logs "seek song.mid 0". Clearing
  // sounding here is why "seek bgm to 1500" is followed by the mode "stopped".
  void Seek(double ms) override {
    log_.calls.push_back("seek " + name_ + " " + std::to_string(static_cast<int>(ms)));
    position_ = ms;
    log_.sounding = false;
  }
  // Only Seek changes the position and Play never advances it, so every position the tests see is
  // a seek target.
  double Position() override { return position_; }
  double Length() override { return log_.length; }
  bool Sounding() override { return log_.sounding; }

 private:
  MixerLog& log_;
  std::string name_;
  double position_ = 0;
};

// Waves and beeps are only logged, and no stream is made for them. Only OpenMedia hands a stream
// back for the player or a command string to own.
class RecordingMixer final : public SoundOutput {
 public:
  explicit RecordingMixer(MixerLog& log) : log_(log) {}
  void PlayWave(const std::string& path, bool loop) override {
    log_.calls.push_back("wave " + Name(path) + (loop ? " loop" : ""));
  }
  void StopWaves() override { log_.calls.push_back("stop waves"); }
  void Beep() override { log_.calls.push_back("beep"); }
  // When open_failure is set, its text is thrown as a runtime_error. FailuresAreScriptErrors
  // expects that text inside the script error.
  std::unique_ptr<MediaStream> OpenMedia(const std::string& path) override {
    if (!log_.open_failure.empty()) throw std::runtime_error(log_.open_failure);
    log_.calls.push_back("open " + Name(path));
    return std::make_unique<RecordingStream>(log_, Name(path));
  }

 private:
  // rfind gives npos when the path has no '/', and npos + 1 wraps to 0, so the whole string is
  // kept; "dir/a.wav" gives "a.wav".
  static std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }
  MixerLog& log_;
};

// A program folder with a few sound files; the runner's mixer records.
class SoundCommands : public ::testing::Test {
 protected:
  // The scripted desktop has no temporary folder, so the MIDI file of MML
  // goes to the current folder.
  SoundCommands() : cwd_(scratch_.Native()) {
    // Each file holds only "x" because the recording mixer never reads the contents. B.WAV is
    // there to check that an upper-case extension still counts as a wave.
    for (const char* name : {"a.wav", "B.WAV", "song.mid", "tune.ogg"}) scratch_.Write(name, "x");
    // Bare names such as "a.wav" are resolved against this folder.
    Base().ProgramFolder = scratch_.Sjis();
    Base().SecurityLevel = kSecurityLow;
    // From here on, every sound command reaches the mixer, which logs into log_.
    runner_.Form().GetPlatform().InstallSound(std::make_unique<RecordingMixer>(log_));
  }
  // The test clears the base's Library before runner_ is destroyed.
  ~SoundCommands() override { Base().Library.Clear(); }

  TSoraBase& Base() { return runner_.Base(); }
  // The repeat setting is written straight into its word. Find's result is used without a check,
  // so the word has to exist already.
  void SetRepeat(const std::string& value) { Base().Words.Find("演奏繰り返し"_sj)->SetValue(value); }
  std::string Repeat() { return runner_.ValueOf("演奏繰り返し"_sj); }
  // Runs the player-state command with no arguments and returns its result, for example "演奏中",
  // "停止中" or "未設定".
  std::string State() {
    runner_.Run("演奏状態"_sj, {});
    return runner_.Result();
  }
  std::string Mci(const std::string& command) {
    runner_.Run("MCI送信"_sj, {Text(command)});
    return runner_.Result();
  }

  // scratch_ is declared first because cwd_ is built from scratch_.Native(). log_ comes before
  // runner_, so runner_ and the streams it holds are destroyed first, while their "close" entries
  // still go into a live log.
  ScratchFolder scratch_;
  CurrentFolderGuard cwd_;
  MixerLog log_;
  CommandRunner runner_;
};

using Calls = std::vector<std::string>;

// For waves, any repeat value other than "0" loops, including "2". The player state stays "未設定"
// because waves never go through the player.
TEST_F(SoundCommands, WaveFilesLoopUnlessTheSettingIsZeroAndLeaveThePlayerAlone) {
  struct Case {
    const char* file;
    const char* repeat;
    Calls calls;
  };
  const Case cases[] = {
      {"a.wav", "0", {"wave a.wav"}},
      {"a.wav", "1", {"wave a.wav loop"}},
      {"a.wav", "2", {"wave a.wav loop"}},
      // An upper-case extension takes the wave path too.
      {"B.WAV", "0", {"wave B.WAV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.repeat);
    // Clearing the log for each case means each case sees only its own calls.
    log_.calls.clear();
    SetRepeat(c.repeat);
    runner_.Run("演奏"_sj, {Text(c.file)});
    EXPECT_EQ(log_.calls, c.calls);
    EXPECT_EQ(State(), Sj("未設定"_sj));
  }
}

// Unlike waves, media files repeat only when the setting is exactly "1"; a setting of "2" plays
// the file once.
TEST_F(SoundCommands, MediaRepeatsOnlyWhenTheSettingIsExactlyOne) {
  struct Case {
    const char* repeat;
    Calls calls;
  };
  const Case cases[] = {
      {"0", {"open song.mid", "play song.mid"}},
      {"1", {"open song.mid", "play song.mid repeat"}},
      {"2", {"open song.mid", "play song.mid"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    // Stopping first closes the stream from the case before. The log is cleared afterwards so the
    // stop's own seek and close entries are not compared.
    runner_.Run("演奏停止"_sj, {});
    log_.calls.clear();
    SetRepeat(c.repeat);
    runner_.Run("演奏"_sj, {Text("song.mid")});
    EXPECT_EQ(log_.calls, c.calls);
    EXPECT_EQ(State(), Sj("演奏中"_sj));
  }
}

// The player state is worked out from the current stream each time State() is called.
TEST_F(SoundCommands, ThePlayerFollowsItsStream) {
  runner_.Run("演奏"_sj, {Text("song.mid")});
  // A new file closes the one before it.
  runner_.Run("演奏"_sj, {Text("tune.ogg")});
  EXPECT_EQ(log_.calls, (Calls{"open song.mid", "play song.mid", "close song.mid", "open tune.ogg", "play tune.ogg"}));
  EXPECT_EQ(State(), Sj("演奏中"_sj));
  // At its end a file played once is closed.
  log_.sounding = false;
  EXPECT_EQ(State(), Sj("未設定"_sj));
  EXPECT_EQ(log_.calls.back(), "close tune.ogg");

  // A repeating file that stops sounding counts as stopped.
  SetRepeat("1");
  runner_.Run("演奏"_sj, {Text("song.mid")});
  log_.sounding = false;
  // A repeating file that has gone silent stays open and reads as "停止中", whereas a file played
  // once is closed and reads as "未設定".
  EXPECT_EQ(State(), Sj("停止中"_sj));
}

// For a media file, stopping seeks it to 0 and then closes it. For a wave, stopping calls
// StopWaves only.
TEST_F(SoundCommands, StoppingRewindsAPlayingFileOrSilencesTheWaveAndCloses) {
  runner_.Run("演奏"_sj, {Text("song.mid")});
  log_.calls.clear();
  runner_.Run("演奏停止"_sj, {});
  EXPECT_EQ(log_.calls, (Calls{"seek song.mid 0", "close song.mid"}));
  EXPECT_EQ(State(), Sj("未設定"_sj));

  log_.calls.clear();
  runner_.Run("演奏"_sj, {Text("a.wav")});
  runner_.Run("演奏停止"_sj, {});
  EXPECT_EQ(log_.calls, (Calls{"wave a.wav", "stop waves"}));
}

// The repeat-play command plays with repeat whatever the setting holds. Afterwards it puts the
// earlier value back, whether it was "0" or "2".
TEST_F(SoundCommands, RepeatedPlayingPutsTheSettingBack) {
  for (const char* before : {"0", "2"}) {
    SCOPED_TRACE(before);
    SetRepeat(before);
    log_.calls.clear();
    runner_.Run("繰り返し演奏"_sj, {Text("song.mid")});
    EXPECT_EQ(log_.calls.back(), "play song.mid repeat");
    EXPECT_EQ(Repeat(), before);
    // Also when the file is missing.
    EXPECT_FALSE(runner_.ErrorOf("繰り返し演奏"_sj, {Text("none.mid")}).empty());
    EXPECT_EQ(Repeat(), before);
  }
}

// A missing file fails before any call reaches the mixer. An exception from OpenMedia reaches the
// script error with its text kept, and no stream is left behind.
TEST_F(SoundCommands, FailuresAreScriptErrors) {
  const std::string missing = runner_.ErrorOf("演奏"_sj, {Text("none.wav")});
  EXPECT_TRUE(Contains(missing, Format(msg::kFileMissing, "none.wav"))) << missing;

  log_.open_failure = "Unrecognized audio format";
  const std::string broken = runner_.ErrorOf("演奏"_sj, {Text("song.mid")});
  EXPECT_TRUE(Contains(broken, "Unrecognized audio format")) << broken;
  EXPECT_EQ(State(), Sj("未設定"_sj));
}

TEST_F(SoundCommands, WithoutAMixerWavesAreSilentAndMediaFail) {
  // The base SoundOutput stands in for a missing mixer. Waves and BEEP still raise no error, but
  // opening media raises kSoundUnavailable.
  runner_.Form().GetPlatform().InstallSound(std::make_unique<SoundOutput>());
  EXPECT_EQ(runner_.ErrorOf("演奏"_sj, {Text("a.wav")}), "");
  EXPECT_EQ(runner_.ErrorOf("BEEP"_sj, {}), "");
  const std::string error = runner_.ErrorOf("演奏"_sj, {Text("song.mid")});
  EXPECT_TRUE(Contains(error, msg::kSoundUnavailable)) << error;
}

TEST_F(SoundCommands, BeepGoesToTheMixer) {
  runner_.Run("BEEP"_sj, {});
  EXPECT_EQ(log_.calls, (Calls{"beep"}));
}

// The steps run in order and share state: "bgm" stays open until "close all", which is why the
// later "status bgm mode" reports that the device is not open. Failures come back as text after
// the "MCIエラー:" prefix, not as script errors.
TEST_F(SoundCommands, CommandStringsAnswerOrGiveTheirFailure) {
  const std::string failure = Sj("MCIエラー:"_sj);
  struct Step {
    const char* command;
    std::string answer;
  };
  const Step steps[] = {
      {"open song.mid alias bgm", ""},
      {"status bgm mode", "stopped"},
      {"STATUS BGM LENGTH", "2000"},
      {"status bgm ready", "true"},
      {"set bgm time format milliseconds", ""},
      {"play bgm from 500", ""},
      {"status bgm mode", "playing"},
      {"pause bgm", ""},
      {"status bgm mode", "paused"},
      {"resume bgm", ""},
      {"status bgm mode", "playing"},
      {"seek bgm to 1500", ""},
      {"status bgm position", "1500"},
      {"status bgm mode", "stopped"},
      {"seek bgm to end", ""},
      {"status bgm position", "2000"},
      {"open \"tune.ogg\"", ""},
      {"status tune.ogg mode", "stopped"},
      {"close all", ""},
      // Failures.
      {"", failure + Sj(msg::kMciEmptyCommand)},
      {"status bgm mode", failure + Format(msg::kMciDeviceNotOpen, "bgm")},
      {"record bgm", failure + Format(msg::kMciUnknownCommand, "record")},
      {"play", failure + Sj(msg::kMciNoDevice)},
      {"open none.mid", failure + Format(msg::kMciOpenFailed, "none.mid", Format(msg::kFileMissing, "none.mid"))},
      {"open song.mid alias", failure + Format(msg::kMciMissingValue, "alias")},
      {"open song.mid alias x", ""},
      {"open tune.ogg alias X", failure + Format(msg::kMciAliasInUse, "x")},
      {"play x from soon", failure + Format(msg::kMciBadNumber, "soon")},
      {"play x repeat wait", failure + Format(msg::kMciBadParameter, "wait")},
      {"play x backwards", failure + Format(msg::kMciBadParameter, "backwards")},
      {"status x volume", failure + Format(msg::kMciBadParameter, "volume")},
      {"set x time format frames", failure + Format(msg::kMciUnknownTimeFormat, "frames")},
      {"open \"song.mid", failure + Sj(msg::kMciUnclosedQuote)},
      {"close x", ""},
  };
  // Every step, failed or not, must leave the string tag "s".
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    EXPECT_EQ(Mci(step.command), step.answer);
    EXPECT_EQ(runner_.ResultTag(), "s");
  }
  // Command strings never touch the main window's player.
  EXPECT_EQ(State(), Sj("未設定"_sj));
}

// With the mixer's length set to -1, the length comes from the MIDI file itself. Four notes of
// 1000 ms each at tempo 60 give 4000, and seeking to the end moves the position there.
TEST_F(SoundCommands, WithoutTheMixersLengthAMidiFileGivesItsOwn) {
  log_.length = -1;
  scratch_.Write("real.mid", WriteStandardMidi(ConvertMml("t60 cdef")));
  EXPECT_EQ(Mci("open real.mid"), "");
  EXPECT_EQ(Mci("status real.mid length"), "4000");
  EXPECT_EQ(Mci("seek real.mid to end"), "");
  EXPECT_EQ(Mci("status real.mid position"), "4000");
  // A file that is no MIDI file has no length to tell.
  EXPECT_EQ(Mci("open song.mid"), "");
  EXPECT_EQ(Mci("status song.mid length"), Sj("MCIエラー:"_sj) + Sj(msg::kMciLengthUnknown));
}

// MML is turned into a standard MIDI file under a fixed name in the current folder, then opened
// and played like any other media file. The test compares the written bytes with the library's own
// conversion.
TEST_F(SoundCommands, MmlIsWrittenAsAMidiFileAndPlayed) {
  runner_.Run("MML演奏"_sj, {Text("t120 o4 l4 cdef")});
  EXPECT_EQ(log_.calls, (Calls{"open ~soramoku_with_rukano_play.mid", "play ~soramoku_with_rukano_play.mid"}));
  const std::optional<std::string> midi = scratch_.Read("~soramoku_with_rukano_play.mid");
  ASSERT_TRUE(midi);
  EXPECT_EQ(*midi, WriteStandardMidi(ConvertMml("t120 o4 l4 cdef")));
  EXPECT_EQ(State(), Sj("演奏中"_sj));
}

TEST_F(SoundCommands, MmlNeverWritesThroughALinkAtItsName) {
  scratch_.Write("victim.txt", "keep");
  // A link is placed at the fixed name and points at victim.txt. After the command runs, the
  // victim must still say "keep" and the name must read back as the MIDI bytes.
  ASSERT_EQ(symlink(scratch_.Native("victim.txt").c_str(), scratch_.Native("~soramoku_with_rukano_play.mid").c_str()), 0);
  runner_.Run("MML演奏"_sj, {Text("c")});
  EXPECT_EQ(scratch_.Read("victim.txt"), "keep");
  EXPECT_EQ(scratch_.Read("~soramoku_with_rukano_play.mid"), WriteStandardMidi(ConvertMml("c")));
}

// The failure names character 3, "z", wrapped in the kMmlFailed frame. The mixer must receive no
// calls, because nothing is written or opened.
TEST_F(SoundCommands, BadMmlFailsWithTheMusicLibraryFrame) {
  const std::string error = runner_.ErrorOf("MML演奏"_sj, {Text("cdz")});
  EXPECT_TRUE(Contains(error, Format(msg::kMmlFailed, Format(msg::kMmlUnknownCommand, 3, "z")))) << error;
  EXPECT_TRUE(log_.calls.empty());
}

}  // namespace
