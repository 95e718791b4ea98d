// The playing time of MIDI files: tempo maps, running status, SMPTE timing and damaged files.
#include <gtest/gtest.h>

#include <string>

#include "lib/media/midi_length.hpp"
#include "lib/media/mml_to_midi.hpp"

using namespace sora;

namespace {

// A file of one track chunk (body given) with the division given.
std::string OneTrack(const std::string& body, unsigned division = 480) {
  std::string file("MThd\0\0\0\6\0\0\0\1", 12);
  file += static_cast<char>(division >> 8);
  file += static_cast<char>(division & 0xFF);
  file += "MTrk";
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>(body.size() >> shift & 0xFF);
  return file + body;
}

TEST(MidiFileLength, FollowsTheTempoMap) {
  struct Case {
    const char* mml;
    double milliseconds;
  };
  const Case cases[] = {
      {"cdef", 2000},
      {"t60 cdef", 4000},
      {"c t60 c t240 c", 500 + 1000 + 250},
      // The longest part counts; a trailing rest too.
      {"c; c1 r4", 2500},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    EXPECT_DOUBLE_EQ(MidiFileLength(WriteStandardMidi(ConvertMml(c.mml))), c.milliseconds);
  }
}

TEST(MidiFileLength, ReadsWhatOtherWritersWrite) {
  struct Case {
    const char* name;
    std::string file;
    double milliseconds;
  };
  const Case cases[] = {
      // Running status: the second and third notes carry no status byte.
      {"running status", OneTrack(std::string("\0\x90\x3C\x64\x83\x60\x3C\0\0\x3E\x64\x83\x60\x3E\0\0\xFF\x2F\0", 19)), 1000},
      // Programme change (one data byte) and a system-exclusive message.
      {"short events", OneTrack(std::string("\0\xC0\x05\0\xF0\x03\x7E\x7F\xF7\x87\x40\xFF\x2F\0", 14)), 1000},
      // 25 frames of 40 ticks: 1000 ticks a second.
      {"SMPTE", OneTrack(std::string("\x87\x68\xFF\x2F\0", 5), 0xE728), 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(MidiFileLength(c.file), c.milliseconds);
  }
}

TEST(MidiFileLength, DamagedFilesHaveNoLength) {
  const std::string good = WriteStandardMidi(ConvertMml("cdef"));
  const std::string cases[] = {
      "",
      "RIFF0000WAVE",
      good.substr(0, good.size() - 3),                  // cut inside the last track
      OneTrack(std::string("\0\x3C\x64", 3)),           // a data byte with no status before it
      OneTrack(std::string("\0\xFF\x51\x03\x07", 5)),   // a tempo cut short
      OneTrack(std::string("\xFF\xFF\xFF\xFF\xFF", 5)), // a delta time of five bytes
  };
  for (const std::string& file : cases) {
    SCOPED_TRACE(file.size());
    EXPECT_EQ(MidiFileLength(file), -1);
  }
}

}  // namespace
