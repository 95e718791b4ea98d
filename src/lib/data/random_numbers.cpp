// The process-wide random number generator behind 乱数, RND and 乱数初期化.
#include "lib/data/random_numbers.hpp"

#include <chrono>

namespace sora {
namespace {

std::uint32_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

std::uint32_t& Seed() {
  // Seeded from the clock on first use, then shared by every caller.
  static std::uint32_t seed = ClockSeed();
  return seed;
}

std::uint32_t NextSeed() {
  std::uint32_t& seed = Seed();
  // The product and sum wrap modulo 2^32 by unsigned arithmetic.
  seed = seed * 134775813u + 1u;
  return seed;
}

}  // namespace

void SetRandomSeed(std::uint32_t seed) { Seed() = seed; }

void SeedRandomFromClock() { Seed() = ClockSeed(); }

std::uint32_t RandomBelow(std::uint32_t n) {
  // Scales the 32-bit seed into 0 to n - 1: a seed of 0x80000000 with n = 10 gives 5; n = 0 gives
  // 0.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(NextSeed()) * n) >> 32);
}

// Dividing by 2^32 keeps the result at least 0 and below 1.
long double RandomFraction() { return static_cast<long double>(NextSeed()) / 4294967296.0L; }

}  // namespace sora
