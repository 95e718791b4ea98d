// ParticleList.
#include "core/words/particle_list.hpp"

namespace sora {

// Rebuilds both indexes from the new list. Each bucket is filled in the given order, so it stays
// longest first. A particle of one byte goes to single_bytes_, and an empty string is dropped.
void ParticleList::Assign(std::vector<std::string> longest_first) {
  all_ = std::move(longest_first);
  by_start_.clear();
  single_bytes_.clear();
  for (const std::string& particle : all_) {
    if (particle.size() >= 2) by_start_[KeyOf(particle)].push_back(particle);
    else if (!particle.empty()) single_bytes_.push_back(particle);
  }
}

// Any match of two bytes or more is longer than a one-byte particle, so the bucket for the text's
// first two bytes is tried first, and within it the first match is the longest.
std::size_t ParticleList::LongestAt(std::string_view text) const {
  if (text.size() >= 2) {
    if (const auto it = by_start_.find(KeyOf(text)); it != by_start_.end())
      for (std::string_view particle : it->second)
        if (text.starts_with(particle)) return particle.size();
  }
  for (std::string_view particle : single_bytes_)
    if (text.starts_with(particle)) return particle.size();
  return 0;
}

}  // namespace sora
