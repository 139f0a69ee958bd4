// End-to-end runs of the demonstration program, with its standard streams
// wired to pipes, files and closed descriptors. The cases are shared by
// every platform; demo_process.h starts and watches the program.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "demo_process.h"

namespace {

using std::chrono::milliseconds;
using test::DemoProcess;
using test::Input;
using test::Output;

constexpr milliseconds kRunLimit{20000};

// Returns `text` with each "\n" as the program writes it in text mode.
std::string lines(const std::string& text) {
  std::string converted;
  for (char c : text) {
    if (c == '\n') {
      converted += test::kLineEnd;
    } else {
      converted += c;
    }
  }
  return converted;
}

const std::string kErrorStream =
    lines("No Dice have been allocated!\nNo memory leaks.\n");
const std::string kWriteFailure =
    lines("Error: could not write to standard output\n");

std::string literal(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// The faces of one roll, as the three reports show them.
struct Roll {
  std::vector<int> sumLine;
  long long sumLineTotal = 0;
  long long totalLine = 0;
  std::vector<int> values;
};

std::string facesPattern(int count, const char* separator) {
  std::string pattern = R"((\d+))";
  for (int i = 1; i < count; ++i) pattern += literal(separator) + R"((\d+))";
  return pattern;
}

// Checks the whole standard output, with the faces left open, and then that
// the three reports of each roll agree and every face is in range. With
// `errInline`, the lines of the error stream are expected where the script
// writes them.
void expectTranscript(const std::string& out, bool errInline) {
  const std::string first = errInline ? "No Dice have been allocated!\n" : "";
  const std::string last = errInline ? "No memory leaks.\n" : "";
  const std::string end = literal(test::kLineEnd);
  const std::string pattern =
      literal(lines("Should get empty array error message\n" + first +
                    "\nNumber of dice: 2\nSides: 6 6 \n"
                    "Should see 2 6-sided dice\n")) +
      facesPattern(2, " + ") + R"( = (\d+))" + end +
      literal("The total of this roll is: ") + R"((\d+))" + end +
      facesPattern(2, " + ") + end +
      literal(lines("\n\nNumber of dice: 6\nSides: 6 6 8 8 8 8 \n"
                    "Should see 2 6-sided + 4 8-sided dice\n")) +
      facesPattern(6, " + ") + R"( = (\d+))" + end +
      literal("The total of this roll is: ") + R"((\d+))" + end +
      facesPattern(6, " + ") + end +
      literal(lines("\n" + last + "Enter Ctrl-Z to close this window "));
  std::smatch match;
  ASSERT_TRUE(std::regex_match(out, match, std::regex(pattern)))
      << "unexpected transcript:\n"
      << out;

  std::size_t group = 1;
  auto next = [&match, &group] { return std::stoll(match[group++].str()); };
  const std::vector<int> maxFaces[] = {{6, 6}, {6, 6, 8, 8, 8, 8}};
  for (const std::vector<int>& maxima : maxFaces) {
    SCOPED_TRACE(testing::Message() << "roll of " << maxima.size() << " dice");
    Roll roll;
    for (std::size_t i = 0; i < maxima.size(); ++i) {
      roll.sumLine.push_back(static_cast<int>(next()));
    }
    roll.sumLineTotal = next();
    roll.totalLine = next();
    for (std::size_t i = 0; i < maxima.size(); ++i) {
      roll.values.push_back(static_cast<int>(next()));
    }
    long long sum = 0;
    for (std::size_t i = 0; i < maxima.size(); ++i) {
      EXPECT_GE(roll.sumLine[i], 1);
      EXPECT_LE(roll.sumLine[i], maxima[i]);
      sum += roll.sumLine[i];
    }
    EXPECT_EQ(roll.values, roll.sumLine);
    EXPECT_EQ(roll.sumLineTotal, sum);
    EXPECT_EQ(roll.totalLine, sum);
  }
}

TEST(DemoTest, RunsTheScriptWhateverTheInput) {
  const struct {
    const char* name;
    Input input;
    std::string bytes;
  } rows[] = {
      {"the null device", Input::kNull, ""},
      {"empty pipe", Input::kPipe, ""},
      {"closed", Input::kClosed, ""},
      {"one key", Input::kPipe, "q\n"},
      {"binary bytes", Input::kPipe, std::string("\0\xff\x01\x7f\x80", 5)},
      {"one very long line", Input::kPipe, std::string(1 << 20, 'x') + "\n"},
      {"blank lines, then end of input", Input::kPipe, " \n\n\t\r\n  \n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DemoProcess demo(DICE_DEMO_PATH, row.input, Output::kPipes);
    if (row.input == Input::kPipe) demo.send(row.bytes, true);
    ASSERT_TRUE(demo.waitForExit(kRunLimit)) << "still running";
    ASSERT_TRUE(demo.exitedNormally()) << "signal " << demo.signal();
    EXPECT_EQ(demo.exitStatus(), 0);
    EXPECT_EQ(demo.err(), kErrorStream);
    expectTranscript(demo.out(), false);
  }
}

TEST(DemoTest, BothStreamsOnOnePipeComeOutInScriptOrder) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kNull, Output::kSharedPipe);
  ASSERT_TRUE(demo.waitForExit(kRunLimit));
  ASSERT_TRUE(demo.exitedNormally());
  EXPECT_EQ(demo.exitStatus(), 0);
  expectTranscript(demo.out(), true);
}

// Sends blank lines and keeps input open: a second later the program must
// still be waiting for a key, with nothing on the error stream beyond the
// script's own lines.
void expectStillWaitingAfterBlankLines(DemoProcess& demo) {
  demo.send(" \n\n\t\n", false);
  ASSERT_TRUE(demo.stillRunningAfter(milliseconds(1000)))
      << "the closing wait ended early";
  EXPECT_EQ(demo.err(), kErrorStream) << "reported before the wait ended";
}

TEST(DemoTest, BlankLinesDoNotEndTheClosingWait) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kPipe, Output::kPipes);
  expectStillWaitingAfterBlankLines(demo);
  if (HasFatalFailure()) return;
  // The prompt is already on the screen while it waits.
  const std::string prompt = lines("\nEnter Ctrl-Z to close this window ");
  const std::string out = demo.out();
  ASSERT_GE(out.size(), prompt.size());
  EXPECT_EQ(out.substr(out.size() - prompt.size()), prompt);

  demo.send("k", false);  // One character, no line end, input still open.
  ASSERT_TRUE(demo.waitForExit(kRunLimit));
  ASSERT_TRUE(demo.exitedNormally());
  EXPECT_EQ(demo.exitStatus(), 0);
  expectTranscript(demo.out(), false);
}

// The program still runs its whole script and the closing wait, and only
// then reports the failed writes, in its exit status and one message: with
// input at its end at once, and with input held open until one key.
void expectWriteFailureReported(Output output) {
  for (bool heldOpen : {false, true}) {
    SCOPED_TRACE(heldOpen ? "input held open" : "input from the null device");
    DemoProcess demo(DICE_DEMO_PATH, heldOpen ? Input::kPipe : Input::kNull,
                     output);
    if (heldOpen) {
      expectStillWaitingAfterBlankLines(demo);
      if (testing::Test::HasFatalFailure()) return;
      demo.send("k", false);
    }
    ASSERT_TRUE(demo.waitForExit(kRunLimit));
    ASSERT_TRUE(demo.exitedNormally()) << "signal " << demo.signal();
    EXPECT_EQ(demo.exitStatus(), 1);
    EXPECT_EQ(demo.err(), kErrorStream + kWriteFailure);
  }
}

TEST(DemoTest, WritesToAClosedStandardOutputAreReported) {
  expectWriteFailureReported(Output::kClosed);
}

#ifdef _WIN32
// Windows has no SIGPIPE: writes to a pipe whose reader has gone just fail.
TEST(DemoTest, ReaderGoneIsReportedAsAFailedWrite) {
  expectWriteFailureReported(Output::kBrokenPipe);
}
#else
TEST(DemoTest, WritesToAFullDeviceAreReported) {
  expectWriteFailureReported(Output::kDevFull);
}

TEST(DemoTest, ReaderGoneEndsTheProgramBySigpipe) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kPipe, Output::kBrokenPipe);
  // Input stays open: the program must not get as far as the closing wait.
  ASSERT_TRUE(demo.waitForExit(milliseconds(10000)));
  EXPECT_EQ(demo.signal(), SIGPIPE);
  const std::string err = demo.err();
  EXPECT_EQ(kErrorStream.substr(0, err.size()), err);
}
#endif

TEST(DemoTest, RunsInDifferentSecondsRollDifferently) {
  // The generator is seeded from the clock at start-up, so a run in a later
  // second shows other faces (all eight alike by chance: about 1 in 5e6).
  auto transcript = [] {
    DemoProcess demo(DICE_DEMO_PATH, Input::kNull, Output::kPipes);
    EXPECT_TRUE(demo.waitForExit(kRunLimit));
    return demo.out();
  };
  const std::string first = transcript();
  const std::time_t firstEnded = std::time(nullptr);
  while (std::time(nullptr) == firstEnded) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_NE(transcript(), first);
}

TEST(DemoTest, ClosingReportFindsBlocksStillAllocated) {
  DemoProcess demo(DICE_DEMO_HELD_DICE_PATH, Input::kNull, Output::kPipes);
  ASSERT_TRUE(demo.waitForExit(kRunLimit));
  ASSERT_TRUE(demo.exitedNormally());
  EXPECT_EQ(demo.exitStatus(), 0);
  EXPECT_EQ(demo.err(),
            lines("No Dice have been allocated!\nMemory leaks occurred!\n"));
  expectTranscript(demo.out(), false);
}

}  // namespace
