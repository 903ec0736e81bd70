// The one pseudo-random generator: a 32-bit linear congruential generator
// whose high bits are scaled to the range, so every n up to 65535 is served
// evenly.
#include "platform/random.h"

#include "platform/clock.h"
#include "platform/random_script.h"

namespace {
uint32_t state = 0;

void Advance() { state = state * 1664525u + 1013904223u; }
}  // namespace

void SeedFromClock() {
  ClockTime t = GetClockTime();
  SeedRandom(static_cast<uint32_t>(
      ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths));
}

void SeedRandom(uint32_t seed) { state = seed; }

int RandomBelow(int n) {
  Advance();
  if (int scripted; NextScriptedDraw(n, scripted)) return scripted;
  if (n <= 0) return 0;
  // The whole 32-bit state as a fraction of 1, times n: the low bits of an
  // LCG are weak, the high ones are not.
  return static_cast<int>(
      (static_cast<uint64_t>(state) * static_cast<uint64_t>(n)) >> 32);
}
