// Our MML dialect turned into a standard MIDI file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

inline constexpr std::uint8_t kTempoMeta = 0x51;
inline constexpr std::uint8_t kEndOfTrackMeta = 0x2F;

// One event of a track.  status is the MIDI status byte (0x90 note on, 0x80
// note off, 0xC0 programme change, each with its channel) or 0xFF for a meta
// event whose kind is data1: kTempoMeta (microseconds per quarter note in
// tempo) or kEndOfTrackMeta, the last event of every track.
struct MidiEvent {
  std::uint32_t tick = 0;
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::uint32_t tempo = 0;

  bool operator==(const MidiEvent&) const = default;
};

// The converted score: the conductor track (tempo changes) and one track per
// MML part, each sorted by tick.
struct MidiScore {
  static constexpr int kTicksPerQuarter = 480;
  std::vector<MidiEvent> conductor;
  std::vector<std::vector<MidiEvent>> tracks;
};

// A text that is not valid MML; the message (Shift-JIS) says where and why.
class MmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The dialect (letters in either case, blanks and line breaks ignored):
//   c d e f g a b  a note; then + or # (sharp) or - (flat), any number of
//                  them, a length and dots: c+8.  "^" adds a length (c4^16),
//                  "&" ties the note to the next one (c4&c8), or slurs
//                  into it when its pitch differs
//   r              a rest, with a length and dots like a note
//   o n            octave 0 to 9 (o4 c is middle C, note 60); > up, < down
//   l n            the length of notes written without one (1 whole, 4
//                  quarter … 1920), dots allowed
//   t n            tempo in quarter notes a minute (1 to 999)
//   v n            velocity 0 to 127
//   q n            gate: a note sounds n eighths of its length (1 to 8)
//   @ n            programme (instrument) 0 to 127
//   [ … ] n        repeats what is inside n times (2 when n is missing)
//   ;              starts the next part, on the next MIDI channel (the
//                  drum channel 10 is skipped); 15 parts at most
//   // … and /* … */  comments
// Defaults: o4 l4 t120 v100 q8.  Throws MmlError.
MidiScore ConvertMml(std::string_view mml);

// A format 1 standard MIDI file of the score.
std::string WriteStandardMidi(const MidiScore& score);

}  // namespace sora
