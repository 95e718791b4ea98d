// Shift-JIS character stepping.
#include "base/sjis.hpp"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sora {
namespace {

// 1 for a byte that leads a double-byte character.
constexpr std::array<std::uint8_t, 256> kLeads = [] {
  std::array<std::uint8_t, 256> leads{};
  for (int byte = 0; byte < 256; ++byte) leads[byte] = IsLeadByte(static_cast<unsigned char>(byte)) ? 1 : 0;
  return leads;
}();

// The second bytes of characters among 64 bytes, bit i for byte i, given
// the bytes that could lead a character.  A byte is a second byte when an
// odd number of such bytes stand right before it (each pair of them is one
// character), counting a run from where the block's first byte is not a
// second byte itself.  second_first: the block's first byte is a second byte;
// set on return for the next block.
std::uint64_t SecondBytes(std::uint64_t leads, bool& second_first) {
  constexpr std::uint64_t kEven = 0x5555555555555555ull;
  const std::uint64_t carried = second_first ? 1 : 0;
  leads &= ~carried;  // a second byte leads nothing
  const std::uint64_t follows_lead = (leads << 1) | carried;
  // A run that starts on an odd bit: adding it to the leads carries it out
  // of the run's end, which marks the runs whose pairs start on odd bits.
  const std::uint64_t odd_starts = leads & ~kEven & ~follows_lead;
  std::uint64_t runs_from_even;
  second_first = __builtin_add_overflow(odd_starts, leads, &runs_from_even);
  return (kEven ^ (runs_from_even << 1)) & follows_lead;
}

// Bit i set when bytes[i] could lead a character, for 64 bytes.
std::uint64_t LeadMask(const unsigned char* bytes) {
#if defined(__SSE2__)
  // Lead bytes are 0x81-0x9F and 0xE0-0xFC: as signed bytes, -127 to -97 and
  // -32 to -4.
  const __m128i low_from = _mm_set1_epi8(-128), low_to = _mm_set1_epi8(-96);
  const __m128i high_from = _mm_set1_epi8(-33), high_to = _mm_set1_epi8(-3);
  std::uint64_t mask = 0;
  for (unsigned part = 0; part < 4; ++part) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const __m128i low = _mm_and_si128(_mm_cmpgt_epi8(b, low_from), _mm_cmplt_epi8(b, low_to));
    const __m128i high = _mm_and_si128(_mm_cmpgt_epi8(b, high_from), _mm_cmplt_epi8(b, high_to));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(low, high)));
    mask |= std::uint64_t{bits} << (16 * part);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; ++i) mask |= std::uint64_t{kLeads[bytes[i]]} << i;
  return mask;
#endif
}

}  // namespace

std::size_t CountChars(std::string_view text) {
  // A byte starts a character unless it is the second byte of one.  Whole
  // blocks of 64 bytes are counted from a mask of the bytes that could lead
  // a character, without stepping from byte to byte; the rest byte by byte,
  // where each step depends on the one before only through one bit.
  std::size_t count = 0;
  bool second = false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  for (; left >= 64; left -= 64, bytes += 64) {
    count += 64 - static_cast<std::size_t>(std::popcount(SecondBytes(LeadMask(bytes), second)));
  }
  unsigned second_bit = second ? 1u : 0u;
  for (; left > 0; --left, ++bytes) {
    const unsigned starts = second_bit ^ 1u;
    count += starts;
    second_bit = starts & kLeads[*bytes];
  }
  return count;
}

}  // namespace sora
