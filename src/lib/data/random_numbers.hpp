// The process-wide random number generator behind 乱数, RND and 乱数初期化.
#pragma once

#include <cstdint>

namespace sora {

// A 32-bit linear congruential generator: every draw sets
// seed = seed * 134775813 + 1 (mod 2^32).  Scripts that seed it with a
// fixed value get the same sequence on every run and every system.  The
// seed starts from the clock.
void SetRandomSeed(std::uint32_t seed);
void SeedRandomFromClock();

// An integer in 0 .. n-1: the upper 32 bits of seed * n.  n = 0 gives 0
// (the seed still moves on).
std::uint32_t RandomBelow(std::uint32_t n);

// A real number in [0, 1): seed / 2^32.
long double RandomFraction();

}  // namespace sora
