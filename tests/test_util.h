#ifndef TESTS_TEST_UTIL_H_
#define TESTS_TEST_UTIL_H_

// What the model's tests share: a capture of the error stream, copies of a
// collection's sides and faces, and the texts that the model must write. The
// texts are written out here on purpose, never taken from the model's code,
// so a changed message fails the tests.

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/dice.h"

namespace test {

inline constexpr char kNegativeMessage[] =
    "Error: trying to add too few new dice\n";
inline constexpr char kArrayMessage[] =
    "Error: out of memory making the Die array in Dice\n";
inline constexpr char kDieMessage[] =
    "Error out of memory in Dice - allocating die\n";
inline constexpr char kRollEmptyMessage[] = "No Dice have been allocated!\n";
inline constexpr char kPrintEmptyText[] = "No Dice have been allocated";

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
inline std::vector<int> valuesOf(const Dice& dice) {
  std::vector<int> values(static_cast<std::size_t>(dice.getCount()));
  dice.getValues(values.data(), dice.getCount());
  return values;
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
