#include "dice_model/random_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>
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

TEST(RandomSourceTest, AThreadOtherThanTheFirstRollsFromASeededGenerator) {
  constexpr int kRolls = 8;
  constexpr int kSides = 20;
  std::vector<int> faces;
#ifdef _WIN32
  // Windows' C runtime gives each thread a generator of its own, and the
  // model seeds a new thread's from the clock at its first roll: unseeded,
  // it would show the same faces in every run.
  bool followsTheClock = false;
  std::thread([&] {
    const std::time_t before = std::time(nullptr);
    for (int i = 0; i < kRolls; ++i) faces.push_back(randomSource.roll(kSides));
    const std::time_t after = std::time(nullptr);
    for (std::time_t second = before; second <= after; ++second) {
      const std::vector<int> draws =
          test::peekDrawsAfterSeed(static_cast<unsigned int>(second), kRolls);
      followsTheClock =
          followsTheClock || test::facesFromDraws(draws, kSides) == faces;
    }
  }).join();
  EXPECT_TRUE(followsTheClock) << "the thread's faces follow no seed from "
                                  "the clock: "
                               << testing::PrintToString(faces);
#else
  // One generator for the process: another thread goes on with its
  // sequence, and nothing seeds it again.
  const std::vector<int> draws =
      test::peekDrawsAfterSeed(4242u, static_cast<std::size_t>(kRolls));
  std::thread([&] {
    for (int i = 0; i < kRolls; ++i) faces.push_back(randomSource.roll(kSides));
  }).join();
  EXPECT_EQ(faces, test::facesFromDraws(draws, kSides));
#endif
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
