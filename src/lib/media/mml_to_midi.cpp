// The MML converter: reads the text once, left to right, keeping each part's state, and writes the MIDI file.
#include "lib/media/mml_to_midi.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/sjis.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"

namespace sora {
namespace {

constexpr std::uint32_t kWholeNote = 4 * MidiScore::kTicksPerQuarter;
constexpr int kMaxParts = 15;
// Repeats nest freely, so a short text can ask for billions of notes or
// steps; these bounds stop such a text with an error instead of a hang.
constexpr std::size_t kMaxEvents = 2'000'000;
constexpr std::size_t kMaxSteps = 20'000'000;
// The largest delta time a MIDI file can hold.
constexpr std::uint64_t kMaxTick = 0x0FFFFFFF;
// Semitones of c d e f g a b above c.
constexpr std::array<int, 7> kNoteOffsets = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g

struct Loop {
  std::size_t start;  // just after "["
  std::size_t open;   // where "[" stands, for the message
  int remaining = -1; // repeats still to run; -1 until "]" is first reached
};

// A note that has sounded but whose end may still move (a tie).
struct OpenNote {
  int key = 0;
  std::uint64_t off = 0;
  bool tied = false;  // "&" followed it
};

class Converter {
 public:
  explicit Converter(std::string_view text) : text_(text) {}

  MidiScore Run() {
    score_.conductor.push_back({0, 0xFF, kTempoMeta, 0, 500000});
    StartPart();
    while (pos_ < text_.size()) Step();
    EndPart();
    std::stable_sort(score_.conductor.begin(), score_.conductor.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    score_.conductor.push_back({Tick(song_end_), 0xFF, kEndOfTrackMeta, 0, 0});
    return std::move(score_);
  }

 private:
  void Step() {
    if (++steps_ > kMaxSteps) throw MmlError(std::string(msg::kMmlTooLong));
    const std::size_t at = pos_;
    const char c = Lower(text_[pos_]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++pos_;
      return;
    }
    if (c == '/' && pos_ + 1 < text_.size() && (text_[pos_ + 1] == '/' || text_[pos_ + 1] == '*')) return Comment();
    pos_ += CharLengthAt(text_, pos_);
    switch (c) {
      case 'c': case 'd': case 'e': case 'f': case 'g': case 'a': case 'b': return Note(at, c);
      case 'r': return Rest();
      case 'o': octave_ = Number(at, 0, 9, octave_); return;
      case '>': return ShiftOctave(at, 1);
      case '<': return ShiftOctave(at, -1);
      case 'l': length_ = Length(at, length_); return;
      case 't': return Tempo(at);
      case 'v': velocity_ = Number(at, 0, 127, velocity_); return;
      case 'q': gate_ = Number(at, 1, 8, gate_); return;
      case '@': return Program(at);
      case '[': loops_.push_back({pos_, at}); return;
      case ']': return LoopEnd(at);
      case ';': return NextPart();
      default: throw MmlError(Format(msg::kMmlUnknownCommand, CharNumber(at), text_.substr(at, pos_ - at)));
    }
  }

  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  // The 1-based character number of a byte offset, for messages.
  std::int64_t CharNumber(std::size_t at) const { return static_cast<std::int64_t>(CountChars(text_.substr(0, at))) + 1; }

  void Comment() {
    const std::size_t at = pos_;
    if (text_[pos_ + 1] == '/') {
      const std::size_t end = text_.find('\n', pos_);
      pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      return;
    }
    const std::size_t end = text_.find("*/", pos_ + 2);
    if (end == std::string_view::npos) throw MmlError(Format(msg::kMmlUnclosedComment, CharNumber(at)));
    pos_ = end + 2;
  }

  std::optional<long> Digits() {
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') return std::nullopt;
    long value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = std::min(value * 10 + (text_[pos_] - '0'), 1'000'000L);
      ++pos_;
    }
    return value;
  }

  // A command's number; fallback when it has none.
  int Number(std::size_t at, long low, long high, int fallback) {
    const std::optional<long> value = Digits();
    if (!value) return fallback;
    if (*value < low || *value > high) OutOfRange(at);
    return static_cast<int>(*value);
  }

  [[noreturn]] void OutOfRange(std::size_t at) const {
    throw MmlError(Format(msg::kMmlValueOutOfRange, CharNumber(at), text_.substr(at, pos_ - at)));
  }

  // A length in ticks: a divisor of the whole note (or the default length)
  // and its dots, each adding half of what the last one added.
  std::uint32_t Length(std::size_t at, std::uint32_t fallback) {
    std::uint32_t ticks = fallback;
    if (const std::optional<long> divisor = Digits()) {
      if (*divisor < 1 || *divisor > static_cast<long>(kWholeNote)) OutOfRange(at);
      ticks = kWholeNote / static_cast<std::uint32_t>(*divisor);
    }
    std::uint32_t added = ticks;
    while (pos_ < text_.size() && text_[pos_] == '.') {
      added /= 2;
      ticks += added;
      ++pos_;
    }
    return ticks;
  }

  // A note's or rest's whole length, with its "^" additions.
  std::uint64_t LengthWithTies(std::size_t at) {
    std::uint64_t ticks = Length(at, length_);
    while (pos_ < text_.size() && text_[pos_] == '^') {
      ++pos_;
      ticks += Length(at, length_);
    }
    return ticks;
  }

  void Note(std::size_t at, char letter) {
    int key = (octave_ + 1) * 12 + kNoteOffsets[static_cast<std::size_t>(letter - 'a')];
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '+' || c == '#')
        ++key;
      else if (c == '-')
        --key;
      else
        break;
    }
    const std::uint64_t length = LengthWithTies(at);
    if (key < 0 || key > 127) throw MmlError(Format(msg::kMmlNoteOutOfRange, CharNumber(at)));
    const bool tie = pos_ < text_.size() && text_[pos_] == '&';
    if (tie) ++pos_;
    const std::uint64_t end = tick_ + length;
    CheckTick(end);
    // A gate shortens only the last note of a tied chain.
    const std::uint64_t off = tie ? end : tick_ + std::max<std::uint64_t>(1, length * static_cast<unsigned>(gate_) / 8);
    if (open_ && open_->tied && open_->key == key) {
      open_->off = off;
      open_->tied = tie;
    } else {
      CloseNote();
      Add({Tick(tick_), static_cast<std::uint8_t>(0x90 | channel_), static_cast<std::uint8_t>(key),
           static_cast<std::uint8_t>(velocity_)});
      open_ = OpenNote{key, off, tie};
    }
    tick_ = end;
  }

  void Rest() {
    const std::uint64_t length = LengthWithTies(pos_ - 1);
    CloseNote();
    tick_ += length;
    CheckTick(tick_);
  }

  void ShiftOctave(std::size_t at, int step) {
    if (octave_ + step < 0 || octave_ + step > 9) OutOfRange(at);
    octave_ += step;
  }

  void Tempo(std::size_t at) {
    const std::optional<long> bpm = Digits();
    if (!bpm) return;
    if (*bpm < 1 || *bpm > 999) OutOfRange(at);
    const auto tempo = static_cast<std::uint32_t>(60'000'000 / *bpm);
    // A later change at the same moment replaces the earlier one.
    for (MidiEvent& event : score_.conductor)
      if (event.tick == Tick(tick_)) {
        event.tempo = tempo;
        return;
      }
    score_.conductor.push_back({Tick(tick_), 0xFF, kTempoMeta, 0, tempo});
  }

  void Program(std::size_t at) {
    const std::optional<long> number = Digits();
    if (!number) OutOfRange(at);
    if (*number > 127) OutOfRange(at);
    Add({Tick(tick_), static_cast<std::uint8_t>(0xC0 | channel_), static_cast<std::uint8_t>(*number), 0});
  }

  void LoopEnd(std::size_t at) {
    if (loops_.empty()) throw MmlError(Format(msg::kMmlUnmatchedClose, CharNumber(at)));
    const std::optional<long> count = Digits();
    if (count && (*count < 1 || *count > 9999)) OutOfRange(at);
    Loop& loop = loops_.back();
    if (loop.remaining < 0) loop.remaining = static_cast<int>(count.value_or(2)) - 1;
    if (loop.remaining > 0) {
      --loop.remaining;
      pos_ = loop.start;
    } else {
      loops_.pop_back();
    }
  }

  void NextPart() {
    EndPart();
    if (static_cast<int>(score_.tracks.size()) >= kMaxParts)
      throw MmlError(Format(msg::kMmlTooManyParts, kMaxParts));
    StartPart();
  }

  void StartPart() {
    const int part = static_cast<int>(score_.tracks.size());
    channel_ = part < 9 ? part : part + 1;
    score_.tracks.emplace_back();
    octave_ = 4;
    length_ = kWholeNote / 4;
    velocity_ = 100;
    gate_ = 8;
    tick_ = 0;
    open_.reset();
  }

  void EndPart() {
    if (!loops_.empty()) throw MmlError(Format(msg::kMmlUnclosedLoop, CharNumber(loops_.back().open)));
    CloseNote();
    // Note-offs were added when their notes closed, after events of later
    // moments; at one moment a note ends before the next begins.
    std::vector<MidiEvent>& track = score_.tracks.back();
    std::stable_sort(track.begin(), track.end(), [](const MidiEvent& a, const MidiEvent& b) {
      if (a.tick != b.tick) return a.tick < b.tick;
      return (a.status & 0xF0) == 0x80 && (b.status & 0xF0) != 0x80;
    });
    // The part ends where its last note or rest ends.
    track.push_back({Tick(tick_), 0xFF, kEndOfTrackMeta, 0, 0});
    song_end_ = std::max(song_end_, tick_);
  }

  void CloseNote() {
    if (!open_) return;
    Add({Tick(open_->off), static_cast<std::uint8_t>(0x80 | channel_), static_cast<std::uint8_t>(open_->key), 0});
    open_.reset();
  }

  void Add(const MidiEvent& event) {
    if (++events_ > kMaxEvents) throw MmlError(std::string(msg::kMmlTooLong));
    score_.tracks.back().push_back(event);
  }

  static void CheckTick(std::uint64_t tick) {
    if (tick > kMaxTick) throw MmlError(std::string(msg::kMmlTooLong));
  }
  static std::uint32_t Tick(std::uint64_t tick) { return static_cast<std::uint32_t>(tick); }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t steps_ = 0;
  std::size_t events_ = 0;
  MidiScore score_;
  std::vector<Loop> loops_;
  std::optional<OpenNote> open_;
  int channel_ = 0;
  int octave_ = 4;
  std::uint32_t length_ = kWholeNote / 4;
  int velocity_ = 100;
  int gate_ = 8;
  std::uint64_t tick_ = 0;
  std::uint64_t song_end_ = 0;
};

void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A variable-length quantity: seven bits a byte, high bit set on all but the last.
void PutVariableLength(std::string& out, std::uint32_t value) {
  char bytes[4];
  int count = 0;
  do {
    bytes[count++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && count < 4);
  while (count > 1) out.push_back(static_cast<char>(bytes[--count] | 0x80));
  out.push_back(bytes[0]);
}

std::string TrackChunk(const std::vector<MidiEvent>& events) {
  std::string body;
  std::uint32_t last = 0;
  for (const MidiEvent& event : events) {
    PutVariableLength(body, event.tick - last);
    last = event.tick;
    if (event.status == 0xFF && event.data1 == kTempoMeta) {
      body += "\xFF\x51\x03";
      PutBigEndian(body, event.tempo, 3);
      continue;
    }
    if (event.status == 0xFF) {
      body += "\xFF\x2F";
      body.push_back('\0');
      continue;
    }
    body.push_back(static_cast<char>(event.status));
    body.push_back(static_cast<char>(event.data1));
    if ((event.status & 0xF0) != 0xC0) body.push_back(static_cast<char>(event.data2));
  }
  std::string chunk = "MTrk";
  PutBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
  return chunk + body;
}

}  // namespace

MidiScore ConvertMml(std::string_view mml) { return Converter(mml).Run(); }

std::string WriteStandardMidi(const MidiScore& score) {
  std::string file = "MThd";
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 1, 2);
  PutBigEndian(file, static_cast<std::uint32_t>(score.tracks.size() + 1), 2);
  PutBigEndian(file, MidiScore::kTicksPerQuarter, 2);
  file += TrackChunk(score.conductor);
  for (const std::vector<MidiEvent>& track : score.tracks) file += TrackChunk(track);
  return file;
}

}  // namespace sora
