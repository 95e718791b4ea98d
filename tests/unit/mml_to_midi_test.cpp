// The MML converter: the events each phrase gives, its errors and bounds, and the MIDI file it writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "lib/media/mml_to_midi.hpp"

using namespace sora;

namespace {

// "tick on|off|prog|tempo|end value…" for each event, one string per event.
std::string Describe(const MidiEvent& e) {
  const int kind = e.status & 0xF0;
  const std::string at = std::to_string(e.tick) + " ";
  const std::string channel = " ch" + std::to_string(e.status & 0x0F);
  if (e.status == 0xFF && e.data1 == kTempoMeta) return at + "tempo " + std::to_string(e.tempo);
  if (e.status == 0xFF && e.data1 == kEndOfTrackMeta) return at + "end";
  if (kind == 0x90) return at + "on " + std::to_string(e.data1) + " " + std::to_string(e.data2) + channel;
  if (kind == 0x80) return at + "off " + std::to_string(e.data1) + channel;
  if (kind == 0xC0) return at + "prog " + std::to_string(e.data1) + channel;
  return at + "?";
}

std::vector<std::string> Describe(const std::vector<MidiEvent>& events) {
  std::vector<std::string> lines;
  for (const MidiEvent& event : events) lines.push_back(Describe(event));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(MmlToMidi, PhrasesGiveTheirEvents) {
  struct Case {
    const char* mml;
    Lines track;
  };
  const Case cases[] = {
      {"c", {"0 on 60 100 ch0", "480 off 60 ch0", "480 end"}},
      {"CDE", {"0 on 60 100 ch0", "480 off 60 ch0", "480 on 62 100 ch0", "960 off 62 ch0", "960 on 64 100 ch0",
               "1440 off 64 ch0", "1440 end"}},
      // Accidentals add up; lengths, dots and the default length.
      {"c+8 d-16 e#. f++2", {"0 on 61 100 ch0", "240 off 61 ch0", "240 on 61 100 ch0", "360 off 61 ch0",
                             "360 on 65 100 ch0", "1080 off 65 ch0", "1080 on 67 100 ch0", "2040 off 67 ch0",
                             "2040 end"}},
      {"l8 c c4.. l2. c", {"0 on 60 100 ch0", "240 off 60 ch0", "240 on 60 100 ch0", "1080 off 60 ch0",
                           "1080 on 60 100 ch0", "2520 off 60 ch0", "2520 end"}},
      // Octaves: absolute, up, down; the lowest and highest notes.
      {"o5c >c <<c o0c o9g", {"0 on 72 100 ch0", "480 off 72 ch0", "480 on 84 100 ch0", "960 off 84 ch0",
                              "960 on 60 100 ch0", "1440 off 60 ch0", "1440 on 12 100 ch0", "1920 off 12 ch0",
                              "1920 on 127 100 ch0", "2400 off 127 ch0", "2400 end"}},
      {"o0c-", {"0 on 11 100 ch0", "480 off 11 ch0", "480 end"}},
      // Rests move time; a rest at the end moves the end of the track.
      {"r c r2", {"480 on 60 100 ch0", "960 off 60 ch0", "1920 end"}},
      // Velocity, gate and instrument.
      {"v64 q4 @19 c", {"0 prog 19 ch0", "0 on 60 64 ch0", "240 off 60 ch0", "480 end"}},
      // "^" lengthens, "&" ties into the same pitch, slurs into another.
      {"c4^8", {"0 on 60 100 ch0", "720 off 60 ch0", "720 end"}},
      {"q4 c4&c4 d", {"0 on 60 100 ch0", "720 off 60 ch0", "960 on 62 100 ch0", "1200 off 62 ch0", "1440 end"}},
      {"q4 c&d", {"0 on 60 100 ch0", "480 off 60 ch0", "480 on 62 100 ch0", "720 off 62 ch0", "960 end"}},
      // Repeats, nested, with and without a count.
      {"[c]3", {"0 on 60 100 ch0", "480 off 60 ch0", "480 on 60 100 ch0", "960 off 60 ch0", "960 on 60 100 ch0",
                "1440 off 60 ch0", "1440 end"}},
      {"[[c]r]", {"0 on 60 100 ch0", "480 off 60 ch0", "480 on 60 100 ch0", "960 off 60 ch0",
                  "1440 on 60 100 ch0", "1920 off 60 ch0", "1920 on 60 100 ch0", "2400 off 60 ch0", "2880 end"}},
      // Blanks, line breaks and comments are skipped.
      {"c // a comment\r\n /* d */ e", {"0 on 60 100 ch0", "480 off 60 ch0", "480 on 64 100 ch0",
                                        "960 off 64 ch0", "960 end"}},
      {"", {"0 end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    const MidiScore score = ConvertMml(c.mml);
    ASSERT_EQ(score.tracks.size(), 1u);
    EXPECT_EQ(Describe(score.tracks[0]), c.track);
  }
}

TEST(MmlToMidi, TempoGoesToTheConductorTrack) {
  struct Case {
    const char* mml;
    Lines conductor;
  };
  const Case cases[] = {
      {"c", {"0 tempo 500000", "480 end"}},
      // A tempo at the start replaces the default one.
      {"t150 c", {"0 tempo 400000", "480 end"}},
      // Changes from any part, in time order; the end is the longest part's.
      {"c t60 c; c2 t240 c", {"0 tempo 500000", "480 tempo 1000000", "960 tempo 250000", "1440 end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    EXPECT_EQ(Describe(ConvertMml(c.mml).conductor), c.conductor);
  }
}

TEST(MmlToMidi, PartsGetTheirOwnChannelsAndDefaults) {
  // Each part starts again at o4 l4 v100; the tenth part skips the drum channel.
  const MidiScore score = ConvertMml("o5 l8 v10 c; c; r;r;r;r;r;r;r; c; c");
  ASSERT_EQ(score.tracks.size(), 11u);
  EXPECT_EQ(Describe(score.tracks[0]), (Lines{"0 on 72 10 ch0", "240 off 72 ch0", "240 end"}));
  EXPECT_EQ(Describe(score.tracks[1]), (Lines{"0 on 60 100 ch1", "480 off 60 ch1", "480 end"}));
  EXPECT_EQ(Describe(score.tracks[9]), (Lines{"0 on 60 100 ch10", "480 off 60 ch10", "480 end"}));
  EXPECT_EQ(Describe(score.tracks[10]), (Lines{"0 on 60 100 ch11", "480 off 60 ch11", "480 end"}));
}

TEST(MmlToMidi, FaultsNameTheirPlace) {
  struct Case {
    std::string mml;
    std::string message;
  };
  const Case cases[] = {
      {"cdx", Format(msg::kMmlUnknownCommand, 3, "x")},
      // Characters, not bytes, are counted; a double-byte one is named whole.
      {std::string("c ドc"_sj), Format(msg::kMmlUnknownCommand, 3, "ド"_sj)},
      {std::string("ソ\\c"_sj), Format(msg::kMmlUnknownCommand, 1, "ソ"_sj)},
      {"o10c", Format(msg::kMmlValueOutOfRange, 1, "o10")},
      {"v128", Format(msg::kMmlValueOutOfRange, 1, "v128")},
      {"q0", Format(msg::kMmlValueOutOfRange, 1, "q0")},
      {"t0", Format(msg::kMmlValueOutOfRange, 1, "t0")},
      {"@", Format(msg::kMmlValueOutOfRange, 1, "@")},
      {"c0", Format(msg::kMmlValueOutOfRange, 1, "c0")},
      {"o9>", Format(msg::kMmlValueOutOfRange, 3, ">")},
      {"o9b", Format(msg::kMmlNoteOutOfRange, 3)},
      {"o9g+", Format(msg::kMmlNoteOutOfRange, 3)},
      {"c]", Format(msg::kMmlUnmatchedClose, 2)},
      {"c[d", Format(msg::kMmlUnclosedLoop, 2)},
      {"[c;d]", Format(msg::kMmlUnclosedLoop, 1)},
      {"c/* d", Format(msg::kMmlUnclosedComment, 2)},
      {"c;c;c;c;c;c;c;c;c;c;c;c;c;c;c;c", Format(msg::kMmlTooManyParts, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    try {
      ConvertMml(c.mml);
      ADD_FAILURE() << "no error";
    } catch (const MmlError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(MmlToMidi, HugeRepeatsStopWithAnErrorAtOnce) {
  const char* cases[] = {
      "[[[[c32]999]999]999]999",  // billions of notes
      "[[[[r]999]999]999]999",    // billions of steps that make no event
      "[[[r1]999]999]99",         // longer than a MIDI file can hold
  };
  for (const char* mml : cases) {
    SCOPED_TRACE(mml);
    const auto start = std::chrono::steady_clock::now();
    try {
      ConvertMml(mml);
      ADD_FAILURE() << "no error";
    } catch (const MmlError& error) {
      EXPECT_EQ(error.what(), std::string(msg::kMmlTooLong));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// --- The file ------------------------------------------------------------------

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return value;
}

// Reads a track chunk back as a player does: delta times, status bytes,
// meta events; fails the test on anything malformed.
std::vector<MidiEvent> ReadTrack(const std::string& file, std::size_t& at) {
  std::vector<MidiEvent> events;
  EXPECT_EQ(file.substr(at, 4), "MTrk");
  const std::size_t end = at + 8 + BigEndian(file, at + 4, 4);
  EXPECT_LE(end, file.size());
  at += 8;
  std::uint32_t tick = 0;
  while (at < end) {
    std::uint32_t delta = 0;
    unsigned char byte;
    do {
      byte = static_cast<unsigned char>(file.at(at++));
      delta = delta << 7 | (byte & 0x7F);
    } while (byte & 0x80);
    tick += delta;
    MidiEvent event;
    event.tick = tick;
    event.status = static_cast<std::uint8_t>(file.at(at++));
    if (event.status == 0xFF) {
      event.data1 = static_cast<std::uint8_t>(file.at(at++));
      const std::uint8_t length = static_cast<std::uint8_t>(file.at(at++));
      if (event.data1 == kTempoMeta) {
        EXPECT_EQ(length, 3);
        event.tempo = BigEndian(file, at, 3);
      }
      at += length;
    } else {
      EXPECT_TRUE(event.status & 0x80) << "running status or a data byte where a status belongs";
      event.data1 = static_cast<std::uint8_t>(file.at(at++));
      if ((event.status & 0xF0) != 0xC0) event.data2 = static_cast<std::uint8_t>(file.at(at++));
    }
    events.push_back(event);
  }
  EXPECT_EQ(at, end);
  return events;
}

TEST(MmlToMidi, WritesAStandardMidiFileOfTheScore) {
  const char* cases[] = {"", "t90 @5 o3 l16 [cdefgab>]4 r2 c1; v30 q6 e&e2 g1"};
  for (const char* mml : cases) {
    SCOPED_TRACE(mml);
    const MidiScore score = ConvertMml(mml);
    const std::string file = WriteStandardMidi(score);
    ASSERT_EQ(file.substr(0, 4), "MThd");
    EXPECT_EQ(BigEndian(file, 4, 4), 6u);
    EXPECT_EQ(BigEndian(file, 8, 2), 1u);  // format 1
    ASSERT_EQ(BigEndian(file, 10, 2), score.tracks.size() + 1);
    EXPECT_EQ(BigEndian(file, 12, 2), 480u);
    std::size_t at = 14;
    EXPECT_EQ(Describe(ReadTrack(file, at)), Describe(score.conductor));
    for (const std::vector<MidiEvent>& track : score.tracks) EXPECT_EQ(Describe(ReadTrack(file, at)), Describe(track));
    EXPECT_EQ(at, file.size());
  }
}

TEST(MmlToMidi, LongDeltaTimesTakeSeveralBytes) {
  // 1920 * 80 ticks of rest = 153600: three bytes of seven bits.
  const std::string file = WriteStandardMidi(ConvertMml("[r1]80 c"));
  std::size_t at = 14;
  ReadTrack(file, at);
  const std::vector<MidiEvent> track = ReadTrack(file, at);
  ASSERT_FALSE(track.empty());
  EXPECT_EQ(Describe(track[0]), "153600 on 60 100 ch0");
}

}  // namespace
