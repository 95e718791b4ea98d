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

// 2^kSlotBits entries, one per place; places spread over the slots by a
// multiplicative hash, as statements stand a few bytes apart.  A later
// reading at a place of the same slot takes the slot over.
template <typename Entry, unsigned kSlotBits>
class PlaceSlots {
 public:
  Entry& operator[](const char* at) { return entries_[Slot(at)]; }
  const Entry& operator[](const char* at) const { return entries_[Slot(at)]; }

 private:
  static std::size_t Slot(const char* at) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
  }
  std::array<Entry, std::size_t{1} << kSlotBits> entries_{};
};

}  // namespace sora
