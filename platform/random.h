// The system's one pseudo-random generator; its state is a 32-bit seed.
#pragma once

#include <cstdint>

// Sets the seed from the time of day (hours, minutes, seconds, hundredths),
// so two seedings within one hundredth of a second give the same seed.
void SeedFromClock();

// Sets the seed directly (tests).
void SeedRandom(uint32_t seed);

// A whole number drawn uniformly from 0..n-1 (0 when n is 0), for
// 0 <= n <= 65535. Every draw advances the generator once.
int RandomBelow(int n);
