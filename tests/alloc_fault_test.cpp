// Fault injection for the collection's allocations, through the seam of
// allocation_seam.h: every test can fail a chosen allocation and see exactly
// what was released and in which order.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <iostream>
#include <iterator>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "dice_model/dice.h"
#include "test_util.h"

namespace {

using test::CerrCapture;
using test::kArrayMessage;
using test::kDieMessage;
using test::kNegativeMessage;
using test::kUntouched;
using test::seam;

struct Snapshot {
  std::vector<int> sides;
  std::vector<int> faces;

  bool operator==(const Snapshot& other) const {
    return sides == other.sides && faces == other.faces;
  }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& snapshot) {
  out << "sides {";
  for (int side : snapshot.sides) out << " " << side;
  out << " } faces {";
  for (int face : snapshot.faces) out << " " << face;
  return out << " }";
}

Snapshot snapshotOf(const Dice& dice) {
  return Snapshot{test::sidesOf(dice), test::facesOf(dice)};
}

// The tests set the seam, and read its logs, through these helpers alone;
// they read its `calls`, `fired` and `liveCount` as they are.
class AllocFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    seam.calls = 0;
    seam.failAt = 0;
    seam.fired = 0;
    seam.logging = false;
    seam.allocatedCount = 0;
    seam.deletedCount = 0;
    seam.tracking = true;
    ASSERT_EQ(seam.liveCount, 0);
  }

  void TearDown() override {
    seam.tracking = false;
    seam.failAt = 0;
    EXPECT_EQ(seam.liveCount, 0) << "blocks left behind";
    EXPECT_EQ(Dice::getLiveBlockCount(), 0);
  }

  // Makes the `nth` non-throwing allocation from now on fail.
  static void failAllocation(int nth) { seam.failAt = seam.calls + nth; }

  // Lets every allocation from now on through.
  static void stopFailing() { seam.failAt = 0; }

  // Logs the tracked blocks allocated and deleted from now on.
  static void startLogs() {
    seam.allocatedCount = 0;
    seam.deletedCount = 0;
    seam.logging = true;
  }

  // Keeps the logs as they are.
  static void stopLogs() { seam.logging = false; }

  // Returns how many blocks were allocated while logging.
  static int allocations() { return seam.allocatedCount; }

  // Returns the blocks deleted while logging, in order, each as its position
  // among the blocks allocated while logging (0 for the first), or -1 for a
  // block allocated before.
  static std::vector<int> deletions() {
    return std::vector<int>(seam.deleted, seam.deleted + seam.deletedCount);
  }

  // Returns n - 1, n - 2, ..., 0: the blocks of a call that made n, deleted
  // last first.
  static std::vector<int> lastFirst(int n) {
    std::vector<int> positions(static_cast<std::size_t>(n));
    std::iota(positions.rbegin(), positions.rend(), 0);
    return positions;
  }
};

TEST_F(AllocFaultTest, EachFailedAllocationRollsBackTheAdd) {
  // The first allocation of add(4, 8) is the new array, the next four are
  // the new dice in index order.
  for (int initial : {0, 2}) {
    for (int failing = 1; failing <= 5; ++failing) {
      SCOPED_TRACE(testing::Message()
                   << "after add(" << initial << ", 6), allocation " << failing
                   << " of add(4, 8) fails");
      Dice dice;
      ASSERT_TRUE(dice.add(initial, 6));
      const Snapshot before = snapshotOf(dice);
      const int liveBefore = seam.liveCount;
      const long long modelBefore = Dice::getLiveBlockCount();

      failAllocation(failing);
      startLogs();
      const long long callsBefore = seam.calls;
      const long long firedBefore = seam.fired;
      CerrCapture err;
      EXPECT_FALSE(dice.add(4, 8));
      ASSERT_EQ(seam.fired, firedBefore + 1) << "the failure was not reached";
      EXPECT_EQ(seam.calls - callsBefore, failing)
          << "allocated after the failure";
      // The rollback deletes what the call made, the last die first and the
      // new array last, just as the destructor would.
      stopLogs();
      EXPECT_EQ(allocations(), failing - 1);
      EXPECT_EQ(deletions(), lastFirst(failing - 1));
      EXPECT_EQ(err.take(), failing == 1 ? kArrayMessage : kDieMessage);
      EXPECT_EQ(snapshotOf(dice), before);
      EXPECT_EQ(seam.liveCount, liveBefore);
      EXPECT_EQ(Dice::getLiveBlockCount(), modelBefore);

      // The collection goes on as if the failed call had not been made.
      EXPECT_TRUE(dice.add(1, 10));
      EXPECT_EQ(dice.getCount(), initial + 1);
      EXPECT_EQ(err.take(), "");
    }
    EXPECT_EQ(seam.liveCount, 0);
  }
}

// While it lives, std::cerr throws std::ios_base::failure on every write,
// as it does for a user who sets its exceptions() while standard error is
// closed.
class ThrowingCerr {
 public:
  ThrowingCerr() : saved_(std::cerr.rdbuf(&failing_)) {
    std::cerr.exceptions(std::ios::badbit | std::ios::failbit);
  }
  ThrowingCerr(const ThrowingCerr&) = delete;
  ThrowingCerr& operator=(const ThrowingCerr&) = delete;
  ~ThrowingCerr() {
    std::cerr.exceptions(std::ios::goodbit);
    std::cerr.rdbuf(saved_);
    std::cerr.clear();
  }

 private:
  // A buffer that takes no character.
  struct Failing : std::streambuf {};
  Failing failing_;
  std::streambuf* saved_;
};

TEST_F(AllocFaultTest, AnErrorStreamThatThrowsFindsTheAddRolledBack) {
  // add(3, 6) allocates the array, then three dice.
  for (int failing = 1; failing <= 4; ++failing) {
    SCOPED_TRACE(testing::Message()
                 << "allocation " << failing << " of add(3, 6) fails");
    Dice dice;
    ASSERT_TRUE(dice.add(2, 8));
    const Snapshot before = snapshotOf(dice);
    const int liveBefore = seam.liveCount;
    const long long firedBefore = seam.fired;
    failAllocation(failing);
    bool threw = false;
    {
      const ThrowingCerr throwing;
      try {
        dice.add(3, 6);
      } catch (const std::ios_base::failure&) {
        threw = true;
      }
    }
    stopFailing();
    ASSERT_EQ(seam.fired, firedBefore + 1) << "the failure was not reached";
    EXPECT_TRUE(threw) << "the message was not written";
    EXPECT_EQ(seam.liveCount, liveBefore) << "blocks left behind";
    EXPECT_EQ(snapshotOf(dice), before);
  }
}

// The largest count that add may attempt: it fits in an int, and its array
// fits in the largest object, PTRDIFF_MAX bytes. The int limit comes first on
// 64-bit targets, the object size on 32-bit ones.
constexpr long long kMaxCount = std::min<long long>(
    INT_MAX, static_cast<long long>(PTRDIFF_MAX / sizeof(void*)));

TEST_F(AllocFaultTest, CountLimitIsExact) {
  for (int initial : {0, 2}) {
    const struct {
      const char* name;
      long long newCount;
      long long allocations;  // Attempted by the add, and failed here.
    } rows[] = {
        {"the largest count", kMaxCount, 1},
        {"one past it", kMaxCount + 1, 0},
        {"well past it", static_cast<long long>(INT_MAX) + 2, 0},
    };
    for (const auto& row : rows) {
      const long long howMany = row.newCount - initial;
      if (howMany > INT_MAX) continue;  // No such call for this collection.
      SCOPED_TRACE(testing::Message()
                   << row.name << ": add(" << howMany << ", 6) after add("
                   << initial << ", 6)");
      Dice dice;
      ASSERT_TRUE(dice.add(initial, 6));
      const Snapshot before = snapshotOf(dice);
      const long long callsBefore = seam.calls;
      const long long firedBefore = seam.fired;
      // Only the array could be asked for: it fails, so nothing large is
      // made.
      failAllocation(1);
      CerrCapture err;
      EXPECT_FALSE(dice.add(static_cast<int>(howMany), 6));
      stopFailing();
      EXPECT_EQ(err.take(), kArrayMessage);
      EXPECT_EQ(seam.calls - callsBefore, row.allocations);
      EXPECT_EQ(seam.fired - firedBefore, row.allocations);
      EXPECT_EQ(snapshotOf(dice), before);
    }
  }
}

TEST_F(AllocFaultTest, DestructionDeletesTheDiceLastFirstThenTheArray) {
  // The blocks in the order the two adds make them.
  enum Block {
    kFirstArray,
    kDie0,
    kDie1,
    kSecondArray,
    kDie2,
    kDie3,
    kDie4,
    kDie5,
    kBlocks,
  };
  startLogs();
  {
    Dice dice;
    ASSERT_TRUE(dice.add(2, 6));
    ASSERT_TRUE(dice.add(4, 8));
    ASSERT_EQ(allocations(), kBlocks);
    ASSERT_EQ(deletions(), std::vector<int>{kFirstArray})
        << "growth releases the first array alone";
  }
  EXPECT_EQ(deletions(), (std::vector<int>{kFirstArray, kDie5, kDie4, kDie3,
                                           kDie2, kDie1, kDie0, kSecondArray}));
  EXPECT_EQ(seam.liveCount, 0);
}

// What the random test expects of its collection: the sides of the dice in
// order, their faces as last read back, and whether an add has made an
// array.
struct ReferenceDice {
  std::vector<int> sides;
  std::vector<int> faces;
  bool hasArray = false;

  int count() const { return static_cast<int>(sides.size()); }
  long long blocks() const { return count() + (hasArray ? 1 : 0); }
};

// The random test's operations, and how often each one comes up.
enum class Operation {
  kAdd,
  kRoll,
  kCopySides,
  kCopyFaces,
  kTotalAndPrint,
  kMaybeDestroy,
};

struct OperationWeight {
  Operation operation;
  double weight;  // Out of the sum of the weights.
};

constexpr OperationWeight kOperationWeights[] = {
    {Operation::kAdd, 4},           {Operation::kRoll, 1},
    {Operation::kCopySides, 1},     {Operation::kCopyFaces, 1},
    {Operation::kTotalAndPrint, 2}, {Operation::kMaybeDestroy, 1},
};

// Random operations against a ReferenceDice, with a failed allocation now
// and then. The faces are random, so the reference reads them back and
// checks what the model promises about them.
class RandomOperationsTest : public AllocFaultTest {
 protected:
  // Runs `steps` random operations from `seed`, checking the invariants
  // after each one, until the first failure.
  void run(unsigned seed, int steps) {
    rng_.seed(seed);
    dice_.emplace();
    reference_ = ReferenceDice();
    std::vector<double> weights(std::size(kOperationWeights));
    std::transform(std::begin(kOperationWeights), std::end(kOperationWeights),
                   weights.begin(),
                   [](const OperationWeight& row) { return row.weight; });
    std::discrete_distribution<std::size_t> pick(weights.begin(),
                                                 weights.end());
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
      switch (kOperationWeights[pick(rng_)].operation) {
        case Operation::kAdd:
          add();
          break;
        case Operation::kRoll:
          roll();
          break;
        case Operation::kCopySides:
          copyOut(&Dice::getSides, reference_.sides);
          break;
        case Operation::kCopyFaces:
          copyOut(&Dice::getValues, reference_.faces);
          break;
        case Operation::kTotalAndPrint:
          totalAndPrint();
          break;
        case Operation::kMaybeDestroy:
          maybeDestroy();
          break;
      }
      checkInvariants();
    }
    dice_.reset();  // Before TearDown counts what is left.
  }

 private:
  int uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng_);
  }

  // An add of a random batch, negative ones included; now and then one of
  // its allocations fails, and the add must roll back.
  void add() {
    const int howMany = uniform(-2, 6);
    const int requested = uniform(-3, 30);
    const int failing =
        howMany >= 0 && uniform(0, 3) == 0 ? uniform(1, 1 + howMany) : 0;
    testing::Message call;
    call << "add(" << howMany << ", " << requested << ")";
    if (failing > 0) {
      call << ", allocation " << failing << " fails";
      failAllocation(failing);
    }
    SCOPED_TRACE(call);
    const std::vector<int> before = reference_.faces;
    const long long firedBefore = seam.fired;
    const bool added = dice_->add(howMany, requested);
    stopFailing();
    if (howMany < 0) {
      EXPECT_FALSE(added);
      EXPECT_EQ(err_.take(), kNegativeMessage);
    } else if (failing > 0) {
      ASSERT_EQ(seam.fired, firedBefore + 1) << "failure not reached";
      EXPECT_FALSE(added);
      EXPECT_EQ(err_.take(), failing == 1 ? kArrayMessage : kDieMessage);
    } else {
      EXPECT_TRUE(added);
      EXPECT_EQ(err_.take(), "");
      reference_.sides.insert(reference_.sides.end(),
                              static_cast<std::size_t>(howMany),
                              requested < 4 ? 4 : requested);
      reference_.hasArray = true;
    }
    reference_.faces = test::facesOf(*dice_);
    ASSERT_EQ(reference_.faces.size(), reference_.sides.size());
    EXPECT_TRUE(
        std::equal(before.begin(), before.end(), reference_.faces.begin()))
        << "an add changed earlier faces";
  }

  void roll() {
    EXPECT_EQ(&dice_->roll(), &*dice_);
    EXPECT_EQ(err_.take(),
              reference_.count() == 0 ? test::kRollEmptyMessage : "");
    reference_.faces = test::facesOf(*dice_);
  }

  // A copy-out with a random capacity, below zero and past the count
  // included, into a buffer with room to spare: it writes exactly the
  // entries it should and leaves the rest untouched.
  void copyOut(void (Dice::*copy)(int*, int) const,
               const std::vector<int>& expected) {
    const int count = reference_.count();
    const int capacity = uniform(-3, count + 3);
    const int written = capacity < 0 ? 0 : std::min(capacity, count);
    std::vector<int> buffer(expected.size() + 4, kUntouched);
    ((*dice_).*copy)(buffer.data(), capacity);
    for (int i = 0; i < static_cast<int>(buffer.size()); ++i) {
      const auto index = static_cast<std::size_t>(i);
      ASSERT_EQ(buffer[index], i < written ? expected[index] : kUntouched)
          << "capacity " << capacity << ", entry " << i;
    }
  }

  void totalAndPrint() {
    EXPECT_EQ(dice_->total(), std::accumulate(reference_.faces.begin(),
                                              reference_.faces.end(), 0LL));
    EXPECT_EQ(test::printed(*dice_), test::sumLine(reference_.faces));
  }

  // Destroys the collection now and then, and always once it is large, so
  // that destruction meets collections of every size, and starts afresh.
  void maybeDestroy() {
    if (uniform(0, 4) != 0 && reference_.count() <= 200) return;
    dice_.reset();
    EXPECT_EQ(seam.liveCount, 0) << "destruction left blocks behind";
    dice_.emplace();
    reference_ = ReferenceDice();
  }

  void checkInvariants() {
    const Snapshot now = snapshotOf(*dice_);
    ASSERT_EQ(dice_->getCount(), reference_.count());
    ASSERT_EQ(now.sides, reference_.sides);
    ASSERT_EQ(now.faces, reference_.faces);
    for (std::size_t i = 0; i < reference_.sides.size(); ++i) {
      ASSERT_GE(reference_.faces[i], 1);
      ASSERT_LE(reference_.faces[i], reference_.sides[i]);
    }
    ASSERT_EQ(seam.liveCount, reference_.blocks());
    ASSERT_EQ(Dice::getLiveBlockCount(), reference_.blocks());
  }

  std::mt19937 rng_;
  std::optional<Dice> dice_;
  ReferenceDice reference_;
  CerrCapture err_;
};

TEST_F(RandomOperationsTest, MatchAReferenceModel) {
  for (unsigned seed : {1u, 20261222u, 4242u}) {
    run(seed, 4000);
  }
}

}  // namespace
