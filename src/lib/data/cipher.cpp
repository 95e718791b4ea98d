// TCipher: an in-memory byte stream with the reversible scramble of packed programs and scrambled files.
#include "lib/data/cipher.hpp"

#include <array>
#include <cstdint>

namespace sora {
namespace {

// MT19937 with the seeding rule of the stored files: only the low 8 bits of
// each word feed the next one.  Its bytes are the top 8 bits of each
// tempered word, that is the draw y / 2^32 scaled by 256.
class ScrambleGenerator {
 public:
  explicit ScrambleGenerator(std::uint32_t seed) {
    state_[0] = seed & 0x7FFFFFFFu;
    for (std::size_t i = 1; i < kSize; ++i) state_[i] = (state_[i - 1] & 0xFFu) * 69069u;
    index_ = kSize;
  }

  unsigned char NextByte() { return static_cast<unsigned char>(NextWord() >> 24); }

 private:
  static constexpr std::size_t kSize = 624;
  static constexpr std::size_t kMiddle = 397;

  std::uint32_t NextWord() {
    if (index_ >= kSize) Twist();
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

  void Twist() {
    for (std::size_t i = 0; i < kSize; ++i) {
      const std::uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % kSize] & 0x7FFFFFFFu);
      state_[i] = state_[(i + kMiddle) % kSize] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    index_ = 0;
  }

  std::array<std::uint32_t, kSize> state_{};
  std::size_t index_ = kSize;
};

constexpr std::uint32_t kScrambleSeed = 1813;

}  // namespace

void TCipher::Write(std::string_view data) {
  if (bytes_.size() < position_ + data.size()) bytes_.resize(position_ + data.size(), '\0');
  bytes_.replace(position_, data.size(), data);
  position_ += data.size();
}

std::string TCipher::Read(std::size_t count) {
  if (position_ >= bytes_.size()) return {};
  std::string out = bytes_.substr(position_, count);
  position_ += out.size();
  return out;
}

void TCipher::Scramble(std::string_view key) {
  if (key.empty()) key = kDefaultScrambleKey;
  ScrambleGenerator generator(kScrambleSeed);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    const auto mixed = static_cast<unsigned char>(bytes_[i]) ^ static_cast<unsigned char>(key[i % key.size()]) ^
                       generator.NextByte();
    bytes_[i] = static_cast<char>(mixed);
  }
}

}  // namespace sora
