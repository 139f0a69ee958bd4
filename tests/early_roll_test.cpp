// Collections made and used during static initialisation, by a file that
// is initialised before the model's own and before the standard streams, as
// a program that links the model as a library may do. It is a program of its
// own: no other test may draw from the generator before this one reads it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "dice_model/dice.h"
#include "dice_model/random_source.h"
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

// The descriptor calls that point standard error at a pipe, on each system.
#ifdef _WIN32
int makePipe(int ends[2]) { return _pipe(ends, 4096, _O_BINARY); }
int duplicate(int fd) { return _dup(fd); }
bool duplicateTo(int fd, int to) { return _dup2(fd, to) == 0; }
int closeFd(int fd) { return _close(fd); }
int readFd(int fd, char* buffer, unsigned size) {
  return _read(fd, buffer, size);
}
#else
int makePipe(int ends[2]) { return pipe(ends); }
int duplicate(int fd) { return dup(fd); }
bool duplicateTo(int fd, int to) { return dup2(fd, to) == to; }
int closeFd(int fd) { return close(fd); }
int readFd(int fd, char* buffer, unsigned size) {
  return static_cast<int>(read(fd, buffer, size));
}
#endif

struct EarlyErrors {
  bool captured = false;  // Whether standard error went to the pipe.
  bool refused = false;   // Whether add(-1, 6) returned false.
  std::string written;    // What the model wrote to standard error.
};

// Rolls an empty collection and asks it for a negative add before anything
// has used, or set up, the standard streams, with standard error's
// descriptor on a pipe. Nothing here touches std::cerr: the model's messages
// are its first use.
EarlyErrors failEarly() {
  EarlyErrors errors;
  int ends[2];
  if (makePipe(ends) != 0) return errors;
  const int saved = duplicate(2);
  errors.captured = saved >= 0 && duplicateTo(ends[1], 2);
  if (errors.captured) {
    Dice dice;
    dice.roll();
    errors.refused = !dice.add(-1, 6);
    std::fflush(stderr);
    duplicateTo(saved, 2);
  }
  closeFd(saved);
  closeFd(ends[1]);
  char buffer[256];
  for (int n; (n = readFd(ends[0], buffer, sizeof buffer)) > 0;) {
    for (int i = 0; i < n; ++i) {
      if (buffer[i] != '\r') errors.written.push_back(buffer[i]);
    }
  }
  closeFd(ends[0]);
  return errors;
}

DICE_INITIALISED_FIRST const EarlyErrors earlyErrors = failEarly();

TEST(DiceTest, ReportsItsErrorsFromAStaticInitialiser) {
  // Reaching this test at all shows that the program got to main.
  ASSERT_TRUE(earlyErrors.captured) << "standard error was not redirected";
  EXPECT_TRUE(earlyErrors.refused);
  EXPECT_EQ(earlyErrors.written,
            std::string(test::kRollEmptyMessage) + test::kNegativeMessage);
}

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
    const std::vector<int> faces =
        test::facesFromDraws({draws.begin(), draws.end() - 1}, kEarlySides);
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
