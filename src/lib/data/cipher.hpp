// TCipher: an in-memory byte stream with the reversible scramble of packed programs and scrambled files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/sjis_literal.hpp"

namespace sora {

// The key Scramble uses when it is given none (17 bytes of Shift-JIS).
inline constexpr std::string_view kDefaultScrambleKey = "そらもく既定の鍵!"_sj;
// The key of every container entry stored scrambled (16 bytes of Shift-JIS).
inline constexpr std::string_view kContainerKey = "そらもく梱包の鍵"_sj;
static_assert(kDefaultScrambleKey.size() == 17 && kContainerKey.size() == 16);

class TCipher {
 public:
  TCipher() = default;
  explicit TCipher(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { position_ = 0; return std::move(bytes_); }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  // Positions past the end are allowed; a write there fills the gap with
  // zero bytes, a read there gives nothing.
  void Seek(std::size_t position) { position_ = position; }
  void Clear() { bytes_.clear(); position_ = 0; }
  // Overwrites from the position, growing the stream as needed.
  void Write(std::string_view data);
  // Up to count bytes from the position.
  std::string Read(std::size_t count);

  // XORs byte i with key[i mod key length] and then with the i-th byte of a
  // Mersenne Twister stream that starts from the same state every time, so
  // applying it twice with the same key gives the bytes back.  An empty key
  // means kDefaultScrambleKey.  The position is not moved.  The byte stream
  // is fixed by the stored files: the generator's seeding rule and output
  // scaling must not change.
  void Scramble(std::string_view key);

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace sora
