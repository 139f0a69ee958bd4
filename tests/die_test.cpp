/*
 * Checks a single Die: its fallback for too few sides, the range and spread of its rolls, and its
 * use of exactly one draw per roll.
 */
#include "dice_model/die.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "test_util.h"

namespace {

TEST(DieTest, SidesFallBackToSixBelowTheMinimum) {
  // Pins the boundary the rows straddle: 3 falls back to 6, while 4 is kept.
  static_assert(Die::MIN_SIDES == 4);
  const struct {
    int requested;
    int expected;
  } rows[] = {
      {INT_MIN, 6}, {-5, 6}, {0, 6},     {3, 6},
      {4, 4},       {5, 5},  {100, 100}, {INT_MAX, INT_MAX},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "Die(" << row.requested << ")");
    Die die(row.requested);
    EXPECT_EQ(die.getSides(), row.expected);
    // A new die has been rolled already.
    EXPECT_GE(die.getValue(), 1);
    EXPECT_LE(die.getValue(), row.expected);
  }
}

TEST(DieTest, RollsStayInRangeAndShowEveryFace) {
  for (int sides : {4, 6, 20}) {
    SCOPED_TRACE(testing::Message() << sides << " sides");
    Die die(sides);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      EXPECT_EQ(&die.roll(), &die);
      ASSERT_GE(die.getValue(), 1);
      ASSERT_LE(die.getValue(), sides);
      seen.insert(die.getValue());
    }
    // With 20 sides, the chance that 2000 fair rolls miss some face is negligible.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(sides));
    EXPECT_EQ(die.getSides(), sides);
  }
}

TEST(DieTest, EachRollIsOneDrawReducedByRemainder) {
  // Seeds first, so construction consumes draw 0; a draw of 20 would show 20 % 7 + 1 = 7.
  const std::vector<int> draws = test::peekDrawsAfterSeed(12345u, 2);
  Die die(7);  // The constructor's roll takes the first draw.
  EXPECT_EQ(die.getValue(), draws[0] % 7 + 1);
  EXPECT_EQ(die.roll().getValue(), draws[1] % 7 + 1);
}

}  // namespace
