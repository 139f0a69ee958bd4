#include "model/random_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "test_util.h"

namespace {

TEST(RandomSourceTest, OneDrawWhereverItCoversTheFaces) {
  // Up to RAND_MAX + 1 faces (32768 on Windows, INT_MAX here on glibc), one
  // draw reduced by remainder, so sequences from srand stay as they were.
  const int rows[] = {1, 6, 32768, RAND_MAX < INT_MAX ? RAND_MAX + 1 : INT_MAX};
  for (int sides : rows) {
    SCOPED_TRACE(testing::Message() << sides << " sides");
    const std::vector<int> draws = test::peekDrawsAfterSeed(777u, 2);
    EXPECT_EQ(randomSource.roll(sides), draws[0] % sides + 1);
    EXPECT_EQ(randomSource.roll(sides), draws[1] % sides + 1);
  }
}

TEST(RandomSourceTest, FacesAboveTheGeneratorsRangeAreReached) {
  // On a C library whose RAND_MAX is 32767, one draw could never show these
  // faces; several draws combined must.
  const int rows[] = {100000, INT_MAX};
  for (int sides : rows) {
    SCOPED_TRACE(testing::Message() << sides << " sides");
    std::set<int> highHalf;
    for (int i = 0; i < 2000; ++i) {
      const int face = randomSource.roll(sides);
      ASSERT_GE(face, 1);
      ASSERT_LE(face, sides);
      if (face > sides / 2) highHalf.insert(face);
    }
    // Near half the faces fall in the upper half, and hardly any repeat.
    EXPECT_GT(highHalf.size(), 800u);
  }
}

#if RAND_MAX == 32767
// Only where the generator is narrower than such a die, as on Windows; on
// glibc one draw covers every int.
TEST(RandomSourceTest, WideDiceCombineAsManyDrawsAsTheRangeNeeds) {
  const std::vector<int> draws = test::peekDrawsAfterSeed(99u, 3);
  const long long high = draws[0];
  const long long low = draws[1];
  EXPECT_EQ(randomSource.roll(100000), (high * 32768 + low) % 100000 + 1);
  EXPECT_EQ(randomSource.roll(6), draws[2] % 6 + 1) << "a draw too many or few";
}
#endif

}  // namespace
