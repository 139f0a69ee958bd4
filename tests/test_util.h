#ifndef TESTS_TEST_UTIL_H_
#define TESTS_TEST_UTIL_H_

// What the model's tests share: a capture of the error stream, copies of a
// collection's sides and faces, the draws that follow a seed and the faces
// they give, and (through
// messages.h) the texts that the model must write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dice_model/dice.h"
#include "messages.h"

// Every target is built as C++17 exactly, whatever the compiler's default.
static_assert(__cplusplus == 201703L, "the tests are not built as C++17");

namespace test {

// Fills the entries of a copy-out buffer that the model must not write.
inline constexpr int kUntouched = -99;

// Sends everything written to std::cerr into a string while it lives.
class CerrCapture {
 public:
  CerrCapture() : saved_(std::cerr.rdbuf(captured_.rdbuf())) {}
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;
  ~CerrCapture() { std::cerr.rdbuf(saved_); }

  // Returns what has been written so far and starts again from empty.
  std::string take() {
    std::string text = captured_.str();
    captured_.str("");
    return text;
  }

 private:
  std::ostringstream captured_;
  std::streambuf* saved_;
};

// Returns the sides of every die, in index order.
inline std::vector<int> sidesOf(const Dice& dice) {
  std::vector<int> sides(static_cast<std::size_t>(dice.getCount()));
  dice.getSides(sides.data(), dice.getCount());
  return sides;
}

// Returns the face of every die, in index order.
inline std::vector<int> facesOf(const Dice& dice) {
  std::vector<int> faces(static_cast<std::size_t>(dice.getCount()));
  dice.getValues(faces.data(), dice.getCount());
  return faces;
}

// Seeds the C library's generator with `seed` and returns the `count` draws
// that it makes next, leaving it seeded again, so that the code under test
// makes those same draws.
inline std::vector<int> peekDrawsAfterSeed(unsigned seed, std::size_t count) {
  std::srand(seed);
  std::vector<int> draws(count);
  std::generate(draws.begin(), draws.end(), [] { return std::rand(); });
  std::srand(seed);
  return draws;
}

// Returns the faces of `sides` sides that `draws` give, one draw each.
inline std::vector<int> facesFromDraws(const std::vector<int>& draws,
                                       int sides) {
  std::vector<int> faces(draws.size());
  std::transform(draws.begin(), draws.end(), faces.begin(),
                 [sides](int draw) { return draw % sides + 1; });
  return faces;
}

// Returns what print() writes for these faces: the faces joined by " + ",
// then " = " and their sum, or the empty collection's text.
inline std::string sumLine(const std::vector<int>& faces) {
  if (faces.empty()) return kPrintEmptyText;
  std::string line;
  long long sum = 0;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    line += (i > 0 ? " + " : "") + std::to_string(faces[i]);
    sum += faces[i];
  }
  return line + " = " + std::to_string(sum);
}

// Returns what print() writes to a string, and checks that it returns the
// collection.
inline std::string printed(const Dice& dice) {
  std::ostringstream out;
  EXPECT_EQ(&dice.print(out), &dice);
  return out.str();
}

}  // namespace test

#endif  // TESTS_TEST_UTIL_H_
