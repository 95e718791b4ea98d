// The playing time of a standard MIDI file: every track is walked for its last tick and its tempo changes.
#include "lib/media/midi_length.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace sora {
namespace {

// A cursor over bytes_ from at_ up to end_; every read past end_ yields nullopt instead of reading
// on, so a truncated chunk fails its caller.
class Reader {
 public:
  Reader(std::string_view bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}
  bool AtEnd() const { return at_ >= end_; }
  std::optional<std::uint32_t> Byte() {
    if (at_ >= end_) return std::nullopt;
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  std::optional<std::uint32_t> Number(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      const std::optional<std::uint32_t> byte = Byte();
      if (!byte) return std::nullopt;
      value = value << 8 | *byte;
    }
    return value;
  }
  // Seven bits a byte, the high bit meaning more follow, at most four bytes: 0x81 0x00 gives 128,
  // and a fourth byte with its high bit set fails.
  std::optional<std::uint32_t> VariableLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::optional<std::uint32_t> byte = Byte();
      if (!byte) return std::nullopt;
      value = value << 7 | (*byte & 0x7F);
      if (!(*byte & 0x80)) return value;
    }
    return std::nullopt;
  }
  bool Skip(std::uint64_t count) {
    // The count is compared with the bytes left rather than added to at_, so a huge length read
    // from the file cannot wrap the cursor.
    if (count > end_ - at_) return false;
    at_ += static_cast<std::size_t>(count);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
};

// Walks one track: its last tick, and its tempo changes into tempos.
std::optional<std::uint64_t> WalkTrack(Reader track, std::map<std::uint64_t, std::uint32_t>& tempos) {
  std::uint64_t tick = 0;
  // The last channel status seen; 0 means none yet, so a data byte in that place is malformed.
  std::uint32_t running = 0;
  while (!track.AtEnd()) {
    const std::optional<std::uint32_t> delta = track.VariableLength();
    const std::optional<std::uint32_t> status = track.Byte();
    if (!delta || !status) return std::nullopt;
    tick += *delta;
    if (*status == 0xFF) {
      const std::optional<std::uint32_t> kind = track.Byte();
      const std::optional<std::uint32_t> length = track.VariableLength();
      if (!kind || !length) return std::nullopt;
      if (*kind == 0x51 && *length == 3) {
        const std::optional<std::uint32_t> tempo = track.Number(3);
        if (!tempo) return std::nullopt;
        // Tempos are keyed by absolute tick and shared across tracks, so a later track's change at
        // the same tick replaces an earlier one.
        tempos[tick] = *tempo;
      } else if (!track.Skip(*length)) {
        return std::nullopt;
      }
      // End of track stops the walk even when bytes remain in the chunk.
      if (*kind == 0x2F) break;
      continue;
    }
    if (*status == 0xF0 || *status == 0xF7) {
      const std::optional<std::uint32_t> length = track.VariableLength();
      if (!length || !track.Skip(*length)) return std::nullopt;
      continue;
    }
    // A data byte first repeats the last status (running status): the byte
    // just read was then the event's first data byte.
    const bool repeated = *status < 0x80;
    if (repeated && running == 0) return std::nullopt;
    if (!repeated) running = *status;
    const std::uint32_t kind = running & 0xF0;
    // Programme change and channel pressure carry one data byte and the others two; under running
    // status one of them was already read as status.
    std::uint32_t data_bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (repeated) --data_bytes;
    if (!track.Skip(data_bytes)) return std::nullopt;
  }
  return tick;
}

}  // namespace

double MidiFileLength(std::string_view bytes) {
  if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") return -1;
  Reader header(bytes, 8, 14);
  // The format word is read only to move past it.
  header.Number(2);
  const std::uint32_t tracks = header.Number(2).value_or(0);
  const std::uint32_t division = header.Number(2).value_or(0);
  if (division == 0) return -1;
  std::map<std::uint64_t, std::uint32_t> tempos;
  std::uint64_t last = 0;
  // Track chunks start after the header chunk, whose own length field is honoured, so a header
  // longer than 6 bytes is skipped whole.
  std::size_t at = 8 + static_cast<std::size_t>(Reader(bytes, 4, 8).Number(4).value_or(6));
  for (std::uint32_t i = 0; i < tracks; ++i) {
    if (at + 8 > bytes.size()) return -1;
    const std::uint64_t length = Reader(bytes, at + 4, at + 8).Number(4).value_or(0);
    if (length > bytes.size() - at - 8) return -1;
    // Chunks of other kinds are skipped, as the format asks.
    if (bytes.substr(at, 4) == "MTrk") {
      const std::optional<std::uint64_t> end =
          WalkTrack(Reader(bytes, at + 8, at + 8 + static_cast<std::size_t>(length)), tempos);
      if (!end) return -1;
      last = std::max(last, *end);
    }
    at += 8 + static_cast<std::size_t>(length);
  }
  // SMPTE timing: frames a second and ticks a frame.
  if (division & 0x8000) {
    // The high byte holds minus the frame rate in two's complement: 0xE7 gives 256 - 231 = 25
    // frames, and 40 ticks a frame makes 1000 ticks a second.
    const int frames = 256 - static_cast<int>(division >> 8);
    const int ticks = static_cast<int>(division & 0xFF);
    if (frames <= 0 || ticks == 0) return -1;
    return static_cast<double>(last) * 1000.0 / (frames * ticks);
  }
  double milliseconds = 0;
  std::uint64_t tick = 0;
  // 500000 microseconds a quarter note is 120 a minute.
  std::uint32_t tempo = 500000;
  for (const auto& [at_tick, next] : tempos) {
    // Changes at or after the last tick add no time.
    if (at_tick >= last) break;
    // With division 480 and tempo 500000, 480 ticks give 480 × 500000 / 480 / 1000 = 500
    // milliseconds.
    milliseconds += static_cast<double>(at_tick - tick) * tempo / division / 1000.0;
    tick = at_tick;
    tempo = next;
  }
  return milliseconds + static_cast<double>(last - tick) * tempo / division / 1000.0;
}

}  // namespace sora
