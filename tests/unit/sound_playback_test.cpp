// Whole programs playing sound into SDL's disk driver: the written samples last as long as the music and are not silence.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include "files_test_support.hpp"

using namespace sora::files_test;

namespace {

constexpr int kRate = 44100;  // the mixer's rate: 16-bit stereo frames

// A mono 16-bit wave file of a sine tone.
std::string ToneWave(double seconds, int rate) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  auto little = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  };
  std::string file = "RIFF";
  little(file, 36 + frames * 2, 4);
  file += "WAVEfmt ";
  little(file, 16, 4);
  little(file, 1, 2);  // PCM
  little(file, 1, 2);  // mono
  little(file, static_cast<std::uint32_t>(rate), 4);
  little(file, static_cast<std::uint32_t>(rate * 2), 4);
  little(file, 2, 2);
  little(file, 16, 2);
  file += "data";
  little(file, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i)
    little(file, static_cast<std::uint16_t>(std::lround(10000 * std::sin(2 * std::numbers::pi * 440 * i / rate))), 2);
  return file;
}

struct Sounding {
  double total = 0;  // seconds written
  double first = -1; // where the sound starts and ends (seconds)
  double last = -1;
  int peak = 0;
};

Sounding Measure(const std::string& samples) {
  Sounding result;
  const std::size_t frames = samples.size() / 4;
  result.total = static_cast<double>(frames) / kRate;
  for (std::size_t i = 0; i < frames; ++i) {
    int loudest = 0;
    for (int channel = 0; channel < 2; ++channel) {
      const auto low = static_cast<unsigned char>(samples[i * 4 + static_cast<std::size_t>(channel) * 2]);
      const auto high = static_cast<unsigned char>(samples[i * 4 + static_cast<std::size_t>(channel) * 2 + 1]);
      loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(low | high << 8))));
    }
    result.peak = std::max(result.peak, loudest);
    // Below this a synthesiser's fading tail is inaudible.
    if (loudest > 200) {
      if (result.first < 0) result.first = static_cast<double>(i) / kRate;
      result.last = static_cast<double>(i) / kRate;
    }
  }
  return result;
}

// The driver writes in step with the clock, so a loaded machine writes less
// in the same wait; what counts is that the sound ended before the file did.
bool WhollyWritten(const Sounding& sound) { return sound.first >= 0 && sound.last + 0.1 < sound.total; }

class SoundPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef SORA_RUNTIME_HAS_SOUND
    GTEST_SKIP() << "the runtime was built without SDL2_mixer";
#endif
    scratch_.Write("tone.wav", ToneWave(0.5, 22050));
  }

  // Runs the script (UTF-8) with the disk driver; the samples it wrote.
  std::string Play(const std::string& script) {
    scratch_.Write("main.smk", script);
    const std::string output = scratch_.Native("out.raw");
    const pid_t child = fork();
    if (child == 0) {
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
      setenv("TMPDIR", scratch_.Native().c_str(), 1);
      if (chdir(scratch_.Native().c_str()) != 0) _exit(126);
      execl(SORA_RUNTIME_PATH, SORA_RUNTIME_PATH, "-console", "main.smk", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = -1;
    for (int i = 0; i < 600 && waitpid(child, &status, WNOHANG) != child; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!WIFEXITED(status)) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      ADD_FAILURE() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return scratch_.Read("out.raw").value_or("");
  }

  ScratchFolder scratch_;
};

TEST_F(SoundPlayback, AWaveFileSoundsForItsLength) {
  const Sounding sound = Measure(Play("「tone.wav」を演奏。\n1.5秒待つ。\n"));
  EXPECT_TRUE(WhollyWritten(sound));
  EXPECT_GT(sound.peak, 8000);
  EXPECT_NEAR(sound.last - sound.first, 0.5, 0.03);
}

TEST_F(SoundPlayback, MmlSoundsForItsNotesAndTheirFading) {
  // Four quarter notes at 120 a minute: two seconds.
  const Sounding sound = Measure(Play("「t120 o4 l4 cdef」をMML演奏。\n4秒待つ。\n"));
  EXPECT_TRUE(WhollyWritten(sound));
  EXPECT_GT(sound.peak, 1000);
  EXPECT_GT(sound.last - sound.first, 1.9);
  EXPECT_LT(sound.last - sound.first, 3.0);
}

TEST_F(SoundPlayback, BeepIsAShortTone) {
  const Sounding sound = Measure(Play("BEEP。\n0.5秒待つ。\n"));
  EXPECT_TRUE(WhollyWritten(sound));
  EXPECT_GT(sound.peak, 4000);
  EXPECT_NEAR(sound.last - sound.first, 0.15, 0.02);
}

}  // namespace
