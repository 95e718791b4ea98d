// ParticleList: the particles that end the words of a sentence, searched by
// their first character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sora {

class ParticleList {
 public:
  // Takes the particles, longest first.
  void Assign(std::vector<std::string> longest_first);
  // The length of the longest particle text begins with; 0 for none.
  std::size_t LongestAt(std::string_view text) const;
  // Every particle, longest first.
  const std::vector<std::string>& All() const { return all_; }
  // The length of the longest particle (0 when there are none).
  std::size_t LongestLength() const { return all_.empty() ? 0 : all_.front().size(); }

 private:
  static std::uint16_t KeyOf(std::string_view text) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1]));
  }

  std::vector<std::string> all_;
  // The particles of two bytes or more by their first two bytes, and the
  // one-byte particles, each list longest first.
  std::unordered_map<std::uint16_t, std::vector<std::string>> by_start_;
  std::vector<std::string> single_bytes_;
};

}  // namespace sora
