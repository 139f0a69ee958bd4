#include "dice_model/random_source.h"

#include <cassert>
#include <cstdlib>
#include <ctime>

namespace dice_model {
namespace {

// Constant-initialised, so it reads false before any dynamic initialisation
// runs: a die rolled by another file's static initialiser, which may run
// before randomSource is constructed, still finds the generator unseeded.
// Windows' C runtime keeps a generator per thread, so the flag follows it
// there; elsewhere the generator, and so the flag, is the process's.
#ifdef _WIN32
thread_local bool seeded = false;
#else
bool seeded = false;
#endif

void seedOnce() {
  if (!seeded) {
    // The conversion keeps the low 32 bits of the clock, which is all the
    // seed can hold.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    seeded = true;
  }
}

}  // namespace

RandomSource randomSource;

RandomSource::RandomSource() noexcept { seedOnce(); }

// Defined here, not inline in the header: every die's roll then refers to
// this file, which pulls it, and with it the seeding constructor of
// randomSource, out of the static library into every program that rolls.
int RandomSource::roll(int sides) {
  assert(sides >= 1);
  seedOnce();
  // glibc's generator covers every int, so this is the only path there.
  if (sides - 1 <= RAND_MAX) {
    return std::rand() % sides + 1;
  }
  // A narrower generator (RAND_MAX is 32767 on Windows) could never show the
  // high faces, so draws are combined as digits in base RAND_MAX + 1 until
  // they span the faces. Three draws cover any int, so nothing overflows.
  constexpr unsigned long long kBase = RAND_MAX + 1ULL;
  const auto faces = static_cast<unsigned long long>(sides);
  unsigned long long value = 0;
  for (unsigned long long span = 1; span < faces; span *= kBase) {
    value = value * kBase + static_cast<unsigned long long>(std::rand());
  }
  return static_cast<int>(value % faces) + 1;
}

}  // namespace dice_model
