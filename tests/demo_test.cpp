// End-to-end runs of the demonstration program, with its standard streams
// wired to pipes, files and closed descriptors. The cases are shared by
// every platform; demo_process.h starts and watches the program.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo_process.h"
#include "messages.h"

namespace {

using std::chrono::milliseconds;
using test::DemoProcess;
using test::Input;
using test::Output;
using test::Then;

constexpr milliseconds kRunLimit{20000};

// How long a program at its closing wait must stay there after blank lines.
// A program that wrongly takes them for a key ends within a few
// milliseconds; a sound one never does.
constexpr milliseconds kStillWaiting{150};
static_assert(kStillWaiting < test::kLateStartDelay,
              "a late start must outlast every fixed wait");

// Returns the texts one after another, with each "\n" as the program writes
// it in text mode.
std::string lines(std::initializer_list<const char*> texts) {
  std::string converted;
  for (const char* text : texts) {
    for (; *text != '\0'; ++text) {
      if (*text == '\n') {
        converted.append(test::kLineEnd);
      } else {
        converted.push_back(*text);
      }
    }
  }
  return converted;
}

// Returns one line of `length` characters and its line end. Built in place:
// with `+ "\n"`, g++ 14 warns, falsely, of an overflow when it optimises
// across files.
std::string longLine(std::size_t length) {
  std::string line(length + 1, 'x');
  line.back() = '\n';
  return line;
}

// Returns `message` without its line end, as a line of the transcript.
std::string lineOf(const std::string& message) {
  return message.substr(0, message.size() - 1);
}

// The whole error stream of a run that rolls its empty collection first and
// releases every block at the end.
const std::string kErrorStream =
    lines({test::kRollEmptyMessage, test::kNoLeaksMessage});

// Where the transcript holds the lines of the error stream.
enum class ErrorLines {
  kElsewhere,  // On a stream of their own.
  kInline,     // On the same pipe, where the script writes them.
};

// Returns the last `count` lines of `text`.
std::string lastLines(const std::string& text, int count) {
  std::size_t start = text.size();
  int lineEnds = 0;
  while (start > 0 && !(text[start - 1] == '\n' && ++lineEnds > count)) {
    --start;
  }
  return text.substr(start);
}

// Returns whether the program ended by returning `status`, within the run
// limit, and else what happened instead, with what it wrote to its error
// stream, which says why where a sanitizer or the C++ run-time stopped it;
// where that is empty, as when both streams share a pipe, the end of its
// output, where such a report comes last.
testing::AssertionResult exitedWithStatus(DemoProcess& demo, int status) {
  testing::AssertionResult failure = testing::AssertionFailure();
  if (!demo.waitForExit(kRunLimit)) {
    failure << "still running";
  } else if (!demo.exitedNormally()) {
    failure << "ended by signal " << demo.signal();
  } else if (demo.exitStatus() != status) {
    failure << "exit status " << demo.exitStatus() << ", not " << status;
  } else {
    return testing::AssertionSuccess();
  }
  const std::string err = demo.err();
  if (!err.empty()) return failure << "; its error stream:\n" << err;
  return failure << "; the end of its output:\n" << lastLines(demo.out(), 10);
}

// Parses a decimal number with no sign, or returns nothing. It takes at most
// 18 digits, which any long long holds, so the conversion cannot overflow.
std::optional<long long> parseNumber(const std::string& text) {
  if (text.empty() || text.size() > 18 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// Parses a line of faces, such as "3 + 5": decimal numbers joined by " + ".
// Returns nothing for any other text.
std::optional<std::vector<long long>> parseFaces(const std::string& line) {
  std::vector<long long> faces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(" + ", start);
    const std::optional<long long> face =
        parseNumber(line.substr(start, end - start));
    if (!face) return std::nullopt;
    faces.push_back(*face);
    if (end == std::string::npos) return faces;
    start = end + 3;
  }
}

// Reads standard output one line at a time, and checks each line as it
// goes. The text after the last line end, the closing prompt, is the last
// line.
class Transcript {
 public:
  explicit Transcript(const std::string& out) : out_(out) {}

  // Returns the next line without its line end, or nothing at the end.
  std::optional<std::string> next() {
    if (at_ > out_.size()) return std::nullopt;
    const std::size_t end = out_.find(test::kLineEnd, at_);
    const std::size_t stop = end == std::string::npos ? out_.size() : end;
    std::string line = out_.substr(at_, stop - at_);
    at_ = end == std::string::npos ? out_.size() + 1
                                   : end + std::string(test::kLineEnd).size();
    ++number_;
    return line;
  }

  void expectLine(const std::string& expected) {
    const std::optional<std::string> line = next();
    EXPECT_EQ(line, expected) << "line " << number_;
  }

  // The last line, with no line end after it.
  void expectLastLine(const std::string& expected) {
    expectLine(expected);
    EXPECT_FALSE(next().has_value()) << "more after line " << number_ - 1;
  }

  // Checks one roll's three reports, in the next three lines: the sum line,
  // the total line and the faces line. They must show the same faces, each
  // in 1..its die's sides, and their sum; the faces line shows only the
  // first `copied` of them. With no dice, they are the empty collection's
  // text, a total of 0 and an empty line.
  void expectRoll(const std::vector<int>& sides, std::size_t copied) {
    SCOPED_TRACE(testing::Message() << "roll of " << sides.size()
                                    << " dice, from line " << number_ + 1);
    const std::string totalLead = "The total of this roll is: ";
    if (sides.empty()) {
      expectLine(test::kPrintEmptyText);
      expectLine(totalLead + "0");
      expectLine("");
      return;
    }
    const std::string sumLine = next().value_or("");
    const std::string totalLine = next().value_or("");
    const std::string facesLine = next().value_or("");
    const std::size_t equals = sumLine.rfind(" = ");
    ASSERT_NE(equals, std::string::npos) << "sum line: " << sumLine;
    const auto faces = parseFaces(sumLine.substr(0, equals));
    const auto sumLineTotal = parseNumber(sumLine.substr(equals + 3));
    ASSERT_TRUE(faces && sumLineTotal) << "sum line: " << sumLine;
    ASSERT_EQ(faces->size(), sides.size()) << "sum line: " << sumLine;
    ASSERT_EQ(totalLine.substr(0, totalLead.size()), totalLead);
    const auto total = parseNumber(totalLine.substr(totalLead.size()));
    ASSERT_TRUE(total) << "total line: " << totalLine;

    long long sum = 0;
    for (std::size_t i = 0; i < sides.size(); ++i) {
      EXPECT_GE((*faces)[i], 1) << "die " << i;
      EXPECT_LE((*faces)[i], sides[i]) << "die " << i;
      sum += (*faces)[i];
    }
    const std::vector<long long> shown(
        faces->begin(), faces->begin() + static_cast<std::ptrdiff_t>(copied));
    EXPECT_EQ(parseFaces(facesLine), shown) << "faces line: " << facesLine;
    EXPECT_EQ(*sumLineTotal, sum);
    EXPECT_EQ(*total, sum);
  }

  // Checks one batch's report: the number of dice and their sides as far as
  // the copy-out buffer holds them, the announcement, and the roll.
  void expectBatch(const std::vector<int>& sides, std::size_t room,
                   const std::string& announcement) {
    const std::size_t copied = std::min(room, sides.size());
    std::string sidesLine = "Sides: ";
    for (std::size_t i = 0; i < copied; ++i) {
      sidesLine += std::to_string(sides[i]) + " ";
    }
    expectLine("Number of dice: " + std::to_string(sides.size()));
    expectLine(sidesLine);
    expectLine(announcement);
    expectRoll(sides, copied);
  }

 private:
  const std::string& out_;
  std::size_t at_ = 0;
  int number_ = 0;
};

// What a run's two reports hold.
struct Batches {
  std::vector<int> first;   // The sides of the dice at the first roll.
  std::vector<int> second;  // The sides of the dice at the second roll.
  std::size_t room;         // The entries of the copy-out buffer.
};

// The script as it is written: two six-sided dice, then four eight-sided ones,
// and room for them all.
const Batches kScript = {{6, 6}, {6, 6, 8, 8, 8, 8}, 20};

// Checks the whole standard output: every fixed line as it stands, and each
// batch through Transcript::expectBatch.
void checkTranscript(const std::string& out, ErrorLines errorLines,
                     const Batches& batches) {
  const bool errorsInline = errorLines == ErrorLines::kInline;
  Transcript transcript(out);
  transcript.expectLine("Should get empty array error message");
  if (errorsInline) transcript.expectLine(lineOf(test::kRollEmptyMessage));
  transcript.expectLine("");
  ASSERT_NO_FATAL_FAILURE(transcript.expectBatch(batches.first, batches.room,
                                                 "Should see 2 6-sided dice"));
  transcript.expectLine("");
  transcript.expectLine("");
  ASSERT_NO_FATAL_FAILURE(transcript.expectBatch(
      batches.second, batches.room, "Should see 2 6-sided + 4 8-sided dice"));
  transcript.expectLine("");
  if (errorsInline) transcript.expectLine(lineOf(test::kNoLeaksMessage));
  transcript.expectLastLine(test::kPrompt);
}

// As checkTranscript, and shows the whole transcript when it finds a fault.
void expectTranscript(const std::string& out, ErrorLines errorLines,
                      const Batches& batches = kScript) {
  const bool failedBefore = testing::Test::HasFailure();
  checkTranscript(out, errorLines, batches);
  if (!failedBefore && testing::Test::HasFailure()) {
    ADD_FAILURE() << "the transcript:\n" << out;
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
      {"one very long line", Input::kPipe, longLine(1 << 20)},
      {"blank lines, then end of input", Input::kPipe, " \n\n\t\r\n  \n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DemoProcess demo(DICE_DEMO_PATH, row.input, Output::kPipes);
    if (row.input == Input::kPipe) demo.send(row.bytes, Then::kCloseInput);
    ASSERT_TRUE(exitedWithStatus(demo, 0));
    EXPECT_EQ(demo.err(), kErrorStream);
    expectTranscript(demo.out(), ErrorLines::kElsewhere);
  }
}

TEST(DemoTest, BothStreamsOnOnePipeComeOutInScriptOrder) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kNull, Output::kSharedPipe);
  ASSERT_TRUE(exitedWithStatus(demo, 0));
  expectTranscript(demo.out(), ErrorLines::kInline);
}

// Waits, however slowly the program runs, until it has come to its closing
// wait: the closing report is on the error stream and, when standard output
// is a pipe, so is the prompt, which reading the key flushes. Then sends
// blank lines and keeps input open: kStillWaiting later the program must
// still be waiting for a key, with nothing on the error stream beyond the
// script's own lines. A slow machine can only let a fault pass that run,
// never fail a sound program, which waits for as long as input stays open.
void expectStillWaitingAfterBlankLines(DemoProcess& demo, Output output) {
  const bool promptShows = output == Output::kPipes;
  const auto atClosingWait = [&demo, promptShows] {
    const std::string out = demo.out();
    const std::string prompt = test::kPrompt;
    return demo.err().size() >= kErrorStream.size() &&
           (!promptShows || (out.size() >= prompt.size() &&
                             out.compare(out.size() - prompt.size(),
                                         prompt.size(), prompt) == 0));
  };
  ASSERT_TRUE(demo.waitFor(atClosingWait, kRunLimit))
      << "never came to the closing wait";
  demo.send(" \n\n\t\n", Then::kKeepInputOpen);
  ASSERT_TRUE(demo.stillRunningAfter(kStillWaiting))
      << "the closing wait ended early";
  EXPECT_EQ(demo.err(), kErrorStream) << "reported before the wait ended";
}

TEST(DemoTest, BlankLinesDoNotEndTheClosingWait) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kPipe, Output::kPipes);
  expectStillWaitingAfterBlankLines(demo, Output::kPipes);
  if (HasFatalFailure()) return;
  // The prompt is on the screen while it waits.
  const std::string prompt = lines({"\n", test::kPrompt});
  const std::string out = demo.out();
  ASSERT_GE(out.size(), prompt.size());
  EXPECT_EQ(out.substr(out.size() - prompt.size()), prompt);

  // One character, no line end, input still open.
  demo.send("k", Then::kKeepInputOpen);
  ASSERT_TRUE(exitedWithStatus(demo, 0));
  expectTranscript(demo.out(), ErrorLines::kElsewhere);
}

// The program still runs its whole script and the closing wait, and only
// then reports the failed writes, in its exit status and one message: with
// input at its end at once, and with input held open until one key.
void expectWriteFailureReported(Output output) {
  for (Input input : {Input::kNull, Input::kPipe}) {
    const bool heldOpen = input == Input::kPipe;
    SCOPED_TRACE(heldOpen ? "input held open" : "input from the null device");
    DemoProcess demo(DICE_DEMO_PATH, input, output);
    if (heldOpen) {
      expectStillWaitingAfterBlankLines(demo, output);
      if (testing::Test::HasFatalFailure()) return;
      demo.send("k", Then::kKeepInputOpen);
    }
    ASSERT_TRUE(exitedWithStatus(demo, 1));
    EXPECT_EQ(demo.err(), lines({test::kRollEmptyMessage, test::kNoLeaksMessage,
                                 test::kWriteFailureMessage}));
  }
}

TEST(DemoTest, WritesToAClosedStandardOutputAreReported) {
  expectWriteFailureReported(Output::kClosed);
}

// A failed error stream loses its messages and the closing report, and
// leaves nowhere to say so: the exit status alone tells. Standard output is
// whole.
void expectErrorStreamFailureReported(Output output) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kNull, output);
  ASSERT_TRUE(exitedWithStatus(demo, 1));
  expectTranscript(demo.out(), ErrorLines::kElsewhere);
}

TEST(DemoTest, AClosedErrorStreamIsReportedInTheExitStatus) {
  expectErrorStreamFailureReported(Output::kErrorClosed);
}

#ifdef _WIN32
// Windows has no SIGPIPE: writes to a pipe whose reader has gone just fail.
TEST(DemoTest, ReaderGoneIsReportedAsAFailedWrite) {
  expectWriteFailureReported(Output::kBrokenPipe);
}
#else
TEST(DemoTest, WritesToAFullDeviceAreReported) {
  // Linux has the device; macOS, for one, does not, and the closed output
  // above proves the same report there.
  std::FILE* device = std::fopen("/dev/full", "w");
  if (device == nullptr) GTEST_SKIP() << "no /dev/full on this system";
  std::fclose(device);
  {
    SCOPED_TRACE("standard output on /dev/full");
    expectWriteFailureReported(Output::kDevFull);
  }
  SCOPED_TRACE("standard error on /dev/full");
  expectErrorStreamFailureReported(Output::kErrorDevFull);
}

TEST(DemoTest, ReaderGoneEndsTheProgramBySigpipe) {
  DemoProcess demo(DICE_DEMO_PATH, Input::kPipe, Output::kBrokenPipe);
  // Input stays open: the program must not get as far as the closing wait.
  // Its first write to standard output comes before the closing report, so
  // the error stream holds at most the lines before that report.
  ASSERT_TRUE(demo.waitForExit(kRunLimit)) << "not stopped by its first write";
  EXPECT_EQ(demo.signal(), SIGPIPE);
  const std::string beforeReport = lines({test::kRollEmptyMessage});
  const std::string err = demo.err();
  EXPECT_EQ(beforeReport.substr(0, err.size()), err)
      << "the error stream holds more than the lines before the closing "
         "report";
}
#endif

TEST(DemoTest, RunsInDifferentSecondsRollDifferently) {
  // The generator is seeded from the clock at start-up, so a run in a later
  // second shows other faces (all eight alike by chance: about 1 in 5e6).
  const auto outputOfOneRun = [] {
    DemoProcess demo(DICE_DEMO_PATH, Input::kNull, Output::kPipes);
    EXPECT_TRUE(exitedWithStatus(demo, 0));
    return demo.out();
  };
  const std::string first = outputOfOneRun();
  const std::time_t firstEnded = std::time(nullptr);
  while (std::time(nullptr) == firstEnded) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_NE(outputOfOneRun(), first);
}

TEST(DemoTest, ClosingReportFindsBlocksStillAllocated) {
  DemoProcess demo(DICE_DEMO_HELD_DICE_PATH, Input::kNull, Output::kPipes);
  ASSERT_TRUE(exitedWithStatus(demo, 0));
  EXPECT_EQ(demo.err(), lines({test::kRollEmptyMessage, test::kLeaksMessage}));
  expectTranscript(demo.out(), ErrorLines::kElsewhere);
}

TEST(DemoTest, CopiesShowOnlyWhatFitsInTheirBuffer) {
  DemoProcess demo(DICE_DEMO_SMALL_BUFFER_PATH, Input::kNull, Output::kPipes);
  ASSERT_TRUE(exitedWithStatus(demo, 0));
  EXPECT_EQ(demo.err(), kErrorStream);
  expectTranscript(demo.out(), ErrorLines::kElsewhere,
                   {kScript.first, kScript.second, 4});
}

// Built only where the allocation seam links, which some sanitizers forbid.
#ifdef DICE_DEMO_FAILING_ADD_PATH

// Sets a variable in this process's environment, which the programs that
// it starts inherit, while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
#ifdef _WIN32
    _putenv_s(name_, "");
#else
    unsetenv(name_);
#endif
  }

 private:
  const char* name_;
};

// Each of the run's eight non-throwing allocations fails in turn: the
// array and two dice of add(2, 6), then the array and four dice of
// add(4, 8). The script goes on with the collection as it is, and the exit
// status tells of the failure. A ninth would never fire: the program says so
// with status 3, which proves that the run makes just these eight.
TEST(DemoTest, AFailedAddIsReportedInTheExitStatus) {
  const std::vector<int> none;
  const std::vector<int> six = {6, 6};
  const std::vector<int> eight = {8, 8, 8, 8};
  const struct {
    int failing;
    const char* message;  // The failed add's, or null when none fails.
    Batches batches;
  } rows[] = {
      {1, test::kArrayMessage, {none, eight, 20}},
      {2, test::kDieMessage, {none, eight, 20}},
      {3, test::kDieMessage, {none, eight, 20}},
      {4, test::kArrayMessage, {six, six, 20}},
      {5, test::kDieMessage, {six, six, 20}},
      {6, test::kDieMessage, {six, six, 20}},
      {7, test::kDieMessage, {six, six, 20}},
      {8, test::kDieMessage, {six, six, 20}},
      {9, nullptr, kScript},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "allocation " << row.failing << " of the run fails");
    const ScopedVariable failing("DICE_FAIL_ALLOCATION",
                                 std::to_string(row.failing));
    DemoProcess demo(DICE_DEMO_FAILING_ADD_PATH, Input::kNull, Output::kPipes);
    // The empty collection rolls first; so does the second roll when the
    // first add failed.
    std::string err = lines({test::kRollEmptyMessage});
    if (row.message != nullptr) err += lines({row.message});
    if (row.batches.first.empty()) err += lines({test::kRollEmptyMessage});
    err += lines({test::kNoLeaksMessage});
    if (row.message == nullptr) {
      err += lines({"the injected allocation failure did not fire\n"});
    }
    ASSERT_TRUE(exitedWithStatus(demo, row.message != nullptr ? 1 : 3));
    EXPECT_EQ(demo.err(), err);
    expectTranscript(demo.out(), ErrorLines::kElsewhere, row.batches);
  }
}
#endif  // DICE_DEMO_FAILING_ADD_PATH

// The late copies of each case make one side of every start late; this
// proves that they do, so that they cannot pass on time. ctest runs it in
// those copies alone.
TEST(DemoTest, StartsAreAsLateAsAsked) {
  if (test::lateSide() == test::LateSide::kNeither) {
    GTEST_SKIP() << "no start is made late without DICE_TEST_LATE_START";
  }
  DemoProcess demo(DICE_DEMO_PATH, Input::kNull, Output::kPipes);
  ASSERT_TRUE(exitedWithStatus(demo, 0));
  // In milliseconds, so that a failure reads as numbers.
  using std::chrono::duration_cast;
  EXPECT_GE(duration_cast<milliseconds>(demo.heldBack()).count(),
            test::kLateStartDelay.count())
      << "milliseconds that the late side of the start was held back";
}

// Such a program also counts as ended at once, so no wait for it runs to
// its limit, and input sent to it is dropped.
TEST(DemoTest, AProgramThatCannotStartIsReportedAsSuch) {
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_NONFATAL_FAILURE(
      {
        DemoProcess demo("no-such-dice-demo", Input::kPipe, Output::kPipes);
        demo.send("k\n", Then::kCloseInput);
        EXPECT_FALSE(demo.waitFor([] { return false; }, kRunLimit));
      },
      "could not start");
  EXPECT_LT(std::chrono::steady_clock::now() - asked, kRunLimit)
      << "the wait ran to its limit";
}

}  // namespace
