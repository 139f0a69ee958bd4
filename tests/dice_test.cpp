/*
 * Drives the Dice collection through its public calls: adds, rolls, copy-outs, printing and moves.
 * Helpers from test_util.h read sides and faces back as vectors, capture standard error, and seed
 * the generator so that the draws to come are known. Results are compared with texts from the test
 * namespace and with sums computed here. The live block count is shared by all collections, so
 * tests that expect absolute figures need no other Dice alive when they start.
 */
#include "dice_model/dice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <ios>
#include <iterator>
#include <locale>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "test_util.h"

namespace {

using test::CerrCapture;
using test::facesOf;
using test::kUntouched;
using test::printed;
using test::sidesOf;
using test::sumLine;

// The tests below pass collections by move alone. The noexcept guarantees let std::vector relocate
// its elements while growing without risking a half-moved sequence.
static_assert(!std::is_copy_constructible_v<Dice>);
static_assert(!std::is_copy_assignable_v<Dice>);
static_assert(std::is_nothrow_move_constructible_v<Dice>);
static_assert(std::is_nothrow_move_assignable_v<Dice>);

TEST(DiceTest, EmptyCollectionReportsItself) {
  // An add of no dice still leaves the collection empty.
  for (int initialBatch : {-1, 0}) {
    SCOPED_TRACE(testing::Message() << "after add(" << initialBatch << ", 6)");
    Dice dice;
    CerrCapture err;
    // The two batches differ in outcome: -1 is refused with false, while 0 succeeds with true.
    EXPECT_EQ(dice.add(initialBatch, 6), initialBatch == 0);
    // Discards whatever the add wrote, so the next take() sees the roll's message alone.
    err.take();

    EXPECT_EQ(dice.getCount(), 0);
    EXPECT_EQ(dice.total(), 0);
    EXPECT_EQ(printed(dice), test::kPrintEmptyText);
    EXPECT_EQ(&dice.roll(), &dice);
    EXPECT_EQ(err.take(), test::kRollEmptyMessage);

    // The capacity of 2 permits writes, so untouched entries show that the count of zero is what
    // limits both copy-outs.
    int buffer[2] = {kUntouched, kUntouched};
    dice.getSides(buffer, 2);
    dice.getValues(buffer, 2);
    EXPECT_EQ(buffer[0], kUntouched);
    EXPECT_EQ(buffer[1], kUntouched);
  }
}

// A bare Die given 3 sides falls back to 6, as die_test.cpp checks, so the 4 expected here has to
// be settled by add() itself: add(2, 3) yields sides 4 and 4.
TEST(DiceTest, AddRaisesSidesBelowTheMinimumToFour) {
  const struct {
    int requested;
    int expected;
  } rows[] = {{INT_MIN, 4}, {-7, 4}, {0, 4},       {3, 4},
              {4, 4},       {6, 6},  {1000, 1000}, {INT_MAX, INT_MAX}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "add(2, " << row.requested << ")");
    Dice dice;
    ASSERT_TRUE(dice.add(2, row.requested));
    EXPECT_EQ(sidesOf(dice), std::vector<int>(2, row.expected));
    for (int face : facesOf(dice)) {
      EXPECT_GE(face, 1);
      EXPECT_LE(face, row.expected);
    }
  }
}

TEST(DiceTest, FailedAddChangesNothing) {
  const struct {
    int howMany;
    const char* message;
  } rows[] = {
      {-1, test::kNegativeMessage},
      {INT_MIN, test::kNegativeMessage},
      // Two dice are held, so the new count would not fit in an int; the
      // request is refused before anything is allocated.
      {INT_MAX, test::kArrayMessage},
      {INT_MAX - 1, test::kArrayMessage},
  };
  // With two dice held, INT_MAX - 1 is the smallest request that no longer fits: 2 + (INT_MAX - 1)
  // is one past INT_MAX.
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "add(" << row.howMany << ", 6)");
    Dice dice;
    ASSERT_TRUE(dice.add(2, 6));
    const std::vector<int> faces = facesOf(dice);
    // Taken as a baseline after the first add, so a block leaked by the refused one shows even
    // when sides and faces look unchanged.
    const long long blocks = Dice::getLiveBlockCount();

    CerrCapture err;
    EXPECT_FALSE(dice.add(row.howMany, 6));
    EXPECT_EQ(err.take(), row.message);
    EXPECT_EQ(sidesOf(dice), std::vector<int>(2, 6));
    EXPECT_EQ(facesOf(dice), faces);
    EXPECT_EQ(Dice::getLiveBlockCount(), blocks);

    // The collection is still fully usable.
    EXPECT_TRUE(dice.add(1, 10));
    EXPECT_EQ(sidesOf(dice), (std::vector<int>{6, 6, 10}));
    // The earlier take() emptied the capture, so this covers the successful add alone.
    EXPECT_EQ(err.take(), "");
  }
}

TEST(DiceTest, BatchesKeepTheirOrderAndEarlierFaces) {
  Dice dice;
  CerrCapture err;
  ASSERT_TRUE(dice.add(2, 6));
  const std::vector<int> firstFaces = facesOf(dice);
  // An empty batch between two real ones must succeed and leave no twelve-sided die behind.
  ASSERT_TRUE(dice.add(0, 12));
  ASSERT_TRUE(dice.add(4, 8));

  EXPECT_EQ(sidesOf(dice), (std::vector<int>{6, 6, 8, 8, 8, 8}));
  const std::vector<int> faces = facesOf(dice);
  EXPECT_EQ(std::vector<int>(faces.begin(), faces.begin() + 2), firstFaces);
  EXPECT_EQ(err.take(), "");
}

TEST(DiceTest, DrawsGoToTheDiceInIndexOrder) {
  // Must come before any add, because it leaves the generator ready to repeat these draws. A draw
  // of 13 would show 13 % 6 + 1 = 2 on a six-sided die and 13 % 9 + 1 = 5 on the nine-sided one.
  const std::vector<int> draws = test::peekDrawsAfterSeed(2024u, 6);
  Dice dice;
  ASSERT_TRUE(dice.add(2, 6));  // Draws 0 and 1, one per new die.
  ASSERT_TRUE(dice.add(1, 9));  // Draw 2; the first two dice keep theirs.
  EXPECT_EQ(facesOf(dice), (std::vector<int>{draws[0] % 6 + 1, draws[1] % 6 + 1,
                                             draws[2] % 9 + 1}));
  EXPECT_EQ(&dice.roll(), &dice);  // Draws 3, 4 and 5.
  EXPECT_EQ(facesOf(dice), (std::vector<int>{draws[3] % 6 + 1, draws[4] % 6 + 1,
                                             draws[5] % 9 + 1}));
}

// Two six-sided dice, then four eight-sided ones.
class MixedDiceTest : public testing::Test {
 protected:
  // Has to match the batches added in SetUp, since tests index it side by side with the faces.
  static constexpr int kSides[] = {6, 6, 8, 8, 8, 8};

  // A fatal failure here makes GoogleTest skip the test body, so no test runs on a half-filled
  // collection.
  void SetUp() override {
    ASSERT_TRUE(dice_.add(2, 6));
    ASSERT_TRUE(dice_.add(4, 8));
  }

  Dice dice_;
};

TEST_F(MixedDiceTest, CopyOutStopsAtTheCapacity) {
  const std::vector<int> faces = facesOf(dice_);
  for (int capacity : {INT_MIN, -1, 0, 1, 3, 6, 7, 10}) {
    SCOPED_TRACE(testing::Message() << "capacity " << capacity);
    // The expected clamp to 0..6: -1 gives 0, 3 gives 3, and 10 gives 6, the number of dice held.
    const int written = capacity < 0 ? 0 : (capacity < 6 ? capacity : 6);
    // Twelve entries exceed the largest capacity, 10, so a copy that ran on to its capacity would
    // still land inside the array and be noticed.
    int sidesOut[12];
    int facesOut[12];
    std::fill(std::begin(sidesOut), std::end(sidesOut), kUntouched);
    std::fill(std::begin(facesOut), std::end(facesOut), kUntouched);

    dice_.getSides(sidesOut, capacity);
    dice_.getValues(facesOut, capacity);
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(testing::Message() << "entry " << i);
      const auto index = static_cast<std::size_t>(i);
      EXPECT_EQ(sidesOut[i], i < written ? kSides[i] : kUntouched);
      EXPECT_EQ(facesOut[i], i < written ? faces[index] : kUntouched);
    }
  }
}

TEST_F(MixedDiceTest, SumLineTotalAndFacesAgree) {
  // The first round that fails is reported, and no later one.
  for (int round = 0; round < 50 && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "roll " << round);
    EXPECT_EQ(&dice_.roll(), &dice_);
    // One snapshot per roll serves both checks below, so total() and print() must report the
    // current faces without drawing new ones.
    const std::vector<int> faces = facesOf(dice_);
    long long sum = 0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
      EXPECT_GE(faces[i], 1);
      EXPECT_LE(faces[i], kSides[i]);
      sum += faces[i];
    }
    EXPECT_EQ(dice_.total(), sum);
    EXPECT_EQ(printed(dice_), sumLine(faces));
  }
}

TEST(DiceTest, SingleDieSumLine) {
  Dice dice;
  ASSERT_TRUE(dice.add(1, 4));
  // Spelled out without sumLine, which makes this an independent check of the format: a face of 3
  // prints as "3 = 3", with no plus sign.
  const std::string face = std::to_string(facesOf(dice)[0]);
  EXPECT_EQ(printed(dice), face + " = " + face);
}

// Groups digits in threes with a '.', as some locales do, without needing
// any locale installed.
class GroupingPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return '.'; }
  // The character's numeric value, 3, is the group size, and the last size repeats: 1234567
  // becomes 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(DiceTest, SumLineIgnoresTheStreamsFormatting) {
  struct Row {
    const char* name;
    std::function<void(std::ostream&)> apply;
  };
  const Row rows[] = {
      {"a locale that groups digits",
       [](std::ostream& out) {
         // The locale takes ownership of the facet and deletes it with its last reference, so the
         // bare new needs no matching delete.
         out.imbue(std::locale(std::locale::classic(), new GroupingPunct));
       }},
      {"std::hex", [](std::ostream& out) { out << std::hex; }},
      {"std::showpos", [](std::ostream& out) { out << std::showpos; }},
      {"std::setw(12)", [](std::ostream& out) { out << std::setw(12); }},
  };
  Dice empty;
  Dice dice;
  // Faces of four digits or more, so that a grouping would show.
  ASSERT_TRUE(dice.add(3, 1000000));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const Dice* shown : {&dice, &empty}) {
      std::ostringstream out;
      row.apply(out);
      const std::ios_base::fmtflags flags = out.flags();
      // Ordinary formatted output resets the width to 0, so after std::setw(12) the final check
      // passes only if print() leaves 12 in place.
      const std::streamsize width = out.width();
      EXPECT_EQ(&shown->print(out), shown);
      EXPECT_EQ(out.str(), sumLine(facesOf(*shown)));
      EXPECT_EQ(out.flags(), flags) << "the stream's flags changed";
      EXPECT_EQ(out.width(), width) << "the stream's width changed";
    }
  }
}

TEST(DiceTest, TotalDoesNotOverflowAnInt) {
  // Dice as wide as one draw of the generator goes (RAND_MAX is 32767 on
  // Windows), and enough of them that their mean sum is at least 1.5 *
  // INT_MAX.
  constexpr int kSides = RAND_MAX < INT_MAX ? RAND_MAX + 1 : INT_MAX;
  // With 32768 sides this is 3 * (65535 + 1) = 196608 dice, whose mean sum is about 3.22 billion.
  // With INT_MAX sides it is 3 * (1 + 1) = 6 dice.
  constexpr int kCount = 3 * (INT_MAX / kSides + 1);
  Dice dice;
  ASSERT_TRUE(dice.add(kCount, kSides));
  // Rerolls until the total passes INT_MAX. A total that wrapped would merely use up the rounds,
  // and the separate sum below then exposes it.
  for (int round = 0; round < 100 && dice.total() <= INT_MAX; ++round) {
    dice.roll();
  }
  const std::vector<int> faces = facesOf(dice);
  // The 0LL sets the type of the running sum; a plain 0 would add up in int and overflow.
  const long long sum = std::accumulate(faces.begin(), faces.end(), 0LL);
  ASSERT_GT(sum, INT_MAX);
  EXPECT_EQ(dice.total(), sum);
  EXPECT_EQ(printed(dice), sumLine(faces));
}

TEST(DiceTest, LiveBlockCountFollowsDiceAndArrays) {
  // The figures below are absolute, so a block already alive would shift them all.
  ASSERT_EQ(Dice::getLiveBlockCount(), 0);
  {
    Dice dice;
    EXPECT_EQ(Dice::getLiveBlockCount(), 0);
    ASSERT_TRUE(dice.add(2, 6));
    EXPECT_EQ(Dice::getLiveBlockCount(), 3);  // Two dice and their array.
    ASSERT_TRUE(dice.add(4, 8));
    EXPECT_EQ(Dice::getLiveBlockCount(), 7);  // The old array is gone.
    Dice other;
    ASSERT_TRUE(other.add(0, 6));
    // The count goes from 7 to 8: add(0, 6) allocates an array even though it makes no die.
    EXPECT_EQ(Dice::getLiveBlockCount(), 8);  // An empty array is a block.
  }
  EXPECT_EQ(Dice::getLiveBlockCount(), 0);
}

TEST(DiceTest, AMoveTakesTheDiceAndLeavesTheSourceEmptyAndUsable) {
  const struct {
    const char* how;
    int targetDice;  // The target's dice before the move; -1 for none.
  } rows[] = {{"move construction", -1},
              {"move assignment to an empty collection", 0},
              {"move assignment to a full collection", 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    ASSERT_EQ(Dice::getLiveBlockCount(), 0);
    Dice source;
    ASSERT_TRUE(source.add(2, 6));
    ASSERT_TRUE(source.add(1, 8));
    const std::vector<int> sides = sidesOf(source);
    const std::vector<int> faces = facesOf(source);
    // Starts without a value, so each row can choose between constructing from the source and
    // assigning to an existing collection.
    std::optional<Dice> target;
    if (row.targetDice < 0) {
      target.emplace(std::move(source));
    } else {
      target.emplace();
      // Gives the target blocks of its own to release: an array alone for 0 dice, four blocks for
      // 3. Any left over would push the count below past 4.
      ASSERT_TRUE(target->add(row.targetDice, 20));
      *target = std::move(source);
    }
    EXPECT_EQ(sidesOf(*target), sides);
    EXPECT_EQ(facesOf(*target), faces);
    // The three dice and their array, and nothing of the target's own.
    EXPECT_EQ(Dice::getLiveBlockCount(), 4);

    // The moved-from collection, whose use the checkers rightly flag
    // elsewhere.
    // NOLINTBEGIN(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
    Dice& movedFrom = source;  // cppcheck-suppress accessMoved
    EXPECT_EQ(movedFrom.getCount(), 0);
    EXPECT_EQ(movedFrom.total(), 0);
    EXPECT_EQ(printed(movedFrom), test::kPrintEmptyText);
    // Adds one die and a new array to the source, taking the count from 4 to 6.
    ASSERT_TRUE(movedFrom.add(1, 4));
    EXPECT_EQ(sidesOf(movedFrom), std::vector<int>{4});
    // NOLINTEND(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
    EXPECT_EQ(Dice::getLiveBlockCount(), 6);

    // A self-move through a second name. An assignment that freed its own dice before taking the
    // other's would lose them here.
    Dice& same = *target;
    *target = std::move(same);
    EXPECT_EQ(sidesOf(*target), sides);
    EXPECT_EQ(facesOf(*target), faces);
  }
  EXPECT_EQ(Dice::getLiveBlockCount(), 0);
}

TEST(DiceTest, CollectionsAreReturnedSwappedAndKeptInAVector) {
  const auto makeHand = [](int sides) {
    Dice hand;
    // ASSERT_TRUE would not compile here, because it returns void and this lambda returns a Dice.
    EXPECT_TRUE(hand.add(2, sides));
    return hand;
  };
  {
    // Enough hands that the vector moves them as it grows.
    std::vector<Dice> hands;
    // Sixteen hands, with index i holding dice of i + 4 sides, until the swap exchanges the first
    // two.
    for (int sides = 4; sides < 20; ++sides) {
      hands.push_back(makeHand(sides));
    }
    hands.emplace_back();
    std::swap(hands[0], hands[1]);
    ASSERT_EQ(hands.size(), 17U);
    EXPECT_EQ(sidesOf(hands[0]), std::vector<int>(2, 5));
    EXPECT_EQ(sidesOf(hands[1]), std::vector<int>(2, 4));
    for (std::size_t i = 2; i < 16; ++i) {
      EXPECT_EQ(sidesOf(hands[i]), std::vector<int>(2, static_cast<int>(i) + 4))
          << "hand " << i;
    }
    EXPECT_EQ(hands[16].getCount(), 0);
    // Each of the 16 filled hands has two dice and an array, 48 blocks in all; the
    // default-constructed one has none.
    EXPECT_EQ(Dice::getLiveBlockCount(), 16 * 3);
  }
  EXPECT_EQ(Dice::getLiveBlockCount(), 0);
}

}  // namespace
