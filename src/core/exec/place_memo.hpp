// Readings of the program text remembered by the place they were read at.
// The prepared texts do not change while they run, except where a script
// rewrites them, so what is read at a place is read the same way again as
// long as the text there is the same and, for readings that depend on what
// names mean, the word tables and the local names in scope are unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/words/sora_base.hpp"
#include "core/words/word_table.hpp"

namespace sora {

// What names meant when a reading was made: the word tables' count and the
// set of local names in scope.
struct NameMeaning {
  std::uint64_t generation = 0;
  std::uint64_t locals = 0;

  static NameMeaning Now(const TSoraBase& base) { return {WordTablesGeneration(), base.Words.ScopeSignature()}; }
  bool operator==(const NameMeaning&) const = default;
};

// Whether the text at `at` still reads as `key` (its size bytes, holding the
// text's NUL at most as the last one).  strncmp stops at the text's NUL, so
// this never reads past the text's end.
inline bool TextStillReads(const char* at, const char* key, std::size_t size) {
  return std::strncmp(at, key, size) == 0;
}

// 2^kSlotBits entries, two for each slot of places; places spread over the
// slots by a multiplicative hash, as statements stand a few bytes apart.  A
// place keeps its own entry; a new place takes an empty entry of its slot,
// else the one of the two filled earlier, so two places of one slot read by
// turns (as in a long loop body) both stay.  Entries never move:
// a pointer to one stays valid, whatever place comes to hold it.
template <typename Entry, unsigned kSlotBits>
class PlaceSlots {
 public:
  // The entry held for `at` (Entry::at), or null.
  Entry* Held(const char* at) { return const_cast<Entry*>(std::as_const(*this).Held(at)); }
  const Entry* Held(const char* at) const {
    const Entry* pair = &entries_[2 * Slot(at)];
    return pair[0].at == at ? pair : pair[1].at == at ? pair + 1 : nullptr;
  }
  // The entry to fill for `at`: its own, an empty one, or the one filled
  // earlier.
  Entry& Claim(const char* at) {
    const std::size_t slot = Slot(at);
    Entry* pair = &entries_[2 * slot];
    std::size_t way;
    if (pair[0].at == at || pair[1].at == at) way = pair[0].at == at ? 0 : 1;
    else if (pair[0].at == nullptr || pair[1].at == nullptr) way = pair[0].at == nullptr ? 0 : 1;
    else way = filled_last_[slot] ^ 1u;
    filled_last_[slot] = static_cast<std::uint8_t>(way);
    return pair[way];
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << (kSlotBits - 1);
  static std::size_t Slot(const char* at) {
    if constexpr (kSlots == 1) return 0;
    else return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> (65 - kSlotBits));
  }
  std::array<Entry, 2 * kSlots> entries_{};
  std::array<std::uint8_t, kSlots> filled_last_{};
};

}  // namespace sora
