// A collection made and rolled during static initialisation, by a file that
// is initialised before the model's own, as a program that links the model
// as a library may do. It is a program of its own: no other test may draw
// from the generator before this one reads it.

#include <gtest/gtest.h>

#include <cstddef>
#include <ctime>
#include <vector>

#include "model/dice.h"
#include "model/random_source.h"
#include "test_util.h"

// Runs this file's initialiser before every initialiser of default priority,
// randomSource's among them, whatever order the linker lays the files out in.
#if defined(_MSC_VER) && !defined(__clang__)
#pragma warning(disable : 4073)  // The library's section, on purpose.
#pragma init_seg(lib)
#define DICE_INITIALISED_FIRST
#else
#define DICE_INITIALISED_FIRST __attribute__((init_priority(101)))
#endif

namespace {

constexpr int kEarlyDice = 8;
constexpr int kEarlySides = 20;
constexpr int kLaterSides = 1000;  // One draw, on every C library.

struct EarlyRoll {
  std::time_t before = 0;  // The clock before the first draw,
  std::time_t after = 0;   // and after the last.
  std::vector<int> faces;  // The faces that add() rolled.
};

EarlyRoll rollEarly() {
  EarlyRoll roll;
  roll.before = std::time(nullptr);
  Dice dice;
  if (dice.add(kEarlyDice, kEarlySides)) roll.faces = test::facesOf(dice);
  roll.after = std::time(nullptr);
  return roll;
}

DICE_INITIALISED_FIRST const EarlyRoll early = rollEarly();

TEST(RandomSourceTest, SeedsFromTheClockOnceBeforeTheFirstDraw) {
  ASSERT_EQ(early.faces.size(), static_cast<std::size_t>(kEarlyDice));
  // The first draw since main: it must go on from the early faces, so
  // nothing has seeded the generator again since, randomSource's
  // construction included.
  const int later = randomSource.roll(kLaterSides);

  // The faces must be those that follow the clock's seed in one of the
  // seconds the early roll spanned: an unseeded generator, or one seeded
  // from anything else, shows other faces (by chance alike: 1 in 20^8).
  for (std::time_t second = early.before; second <= early.after; ++second) {
    const std::vector<int> draws = test::peekDrawsAfterSeed(
        static_cast<unsigned int>(second), kEarlyDice + 1);
    std::vector<int> faces;
    for (int i = 0; i < kEarlyDice; ++i) {
      faces.push_back(draws[static_cast<std::size_t>(i)] % kEarlySides + 1);
    }
    if (faces == early.faces) {
      EXPECT_EQ(later, draws.back() % kLaterSides + 1)
          << "the generator was seeded again after the early roll";
      return;
    }
  }
  ADD_FAILURE() << "the early faces follow no seed from the clock: "
                << testing::PrintToString(early.faces);
}

}  // namespace
