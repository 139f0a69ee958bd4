#include "model/random_source.h"

#include <cassert>
#include <cstdlib>
#include <ctime>

RandomSource randomSource;

RandomSource::RandomSource() {
  // The conversion keeps the low 32 bits of the clock, which is all the seed
  // can hold.
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
}

// Defined here, not inline in the header: every die's roll then refers to
// this file, which pulls it, and with it the seeding constructor of
// randomSource, out of the static library into every program that rolls.
int RandomSource::roll(int sides) {
  assert(sides >= 1);
  return std::rand() % sides + 1;
}
