// End-to-end runs of the demonstration program, with its standard streams
// wired to pipes, files and closed descriptors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kRunLimit{20000};

const char kErrorStream[] = "No Dice have been allocated!\nNo memory leaks.\n";
const char kWriteFailure[] = "Error: could not write to standard output\n";

enum class Input { kPipe, kDevNull, kClosed };
enum class Output { kPipes, kSharedPipe, kDevFull, kClosed, kBrokenPipe };

// The descriptors 0 to 2 of this process stay taken, so that no pipe made
// here lands on one of them and gets lost in the child's dup2.
void keepStandardDescriptorsTaken() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int opened = open("/dev/null", O_RDWR);
      ASSERT_EQ(opened, fd);
    }
  }
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// One run of a program, fed and read through nonblocking pipes.
class Demo {
 public:
  Demo(const char* path, Input input, Output output) {
    keepStandardDescriptorsTaken();
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (input == Input::kPipe) {
      EXPECT_EQ(pipe2(inPipe, O_CLOEXEC), 0);
    }
    if (output != Output::kDevFull && output != Output::kClosed) {
      EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    }
    if (output != Output::kSharedPipe) {
      EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (input) {
      case Input::kPipe:
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
        break;
      case Input::kDevNull:
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        break;
      case Input::kClosed:
        posix_spawn_file_actions_addclose(&actions, 0);
        break;
    }
    switch (output) {
      case Output::kDevFull:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
      case Output::kClosed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
      default:
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        break;
    }
    posix_spawn_file_actions_adddup2(
        &actions, output == Output::kSharedPipe ? outPipe[1] : errPipe[1], 2);
    if (output == Output::kBrokenPipe) closeFd(outPipe[0]);

    // A console program dies of SIGPIPE, whatever this test does with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char* argv[] = {const_cast<char*>(path), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, path, &actions, &attributes, argv, environ), 0)
        << path;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    closeFd(inPipe[0]);
    closeFd(outPipe[1]);
    closeFd(errPipe[1]);
    inFd_ = inPipe[1];
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    for (int fd : {inFd_, outFd_, errFd_}) {
      if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }

  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;

  ~Demo() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    closeFd(inFd_);
    closeFd(outFd_);
    closeFd(errFd_);
  }

  // Queues bytes for standard input; with `thenClose`, input ends after them.
  void send(const std::string& bytes, bool thenClose) {
    pending_ += bytes;
    closeWhenSent_ = thenClose;
    pump(milliseconds(0));
  }

  // Moves bytes until the program has exited and its output has ended, or
  // the time runs out. Returns whether it exited.
  bool waitForExit(milliseconds limit = kRunLimit) {
    const auto deadline = steady_clock::now() + limit;
    while (!(exited_ && outFd_ < 0 && errFd_ < 0)) {
      const auto left = deadline - steady_clock::now();
      if (left <= milliseconds(0)) return false;
      pump(std::min(milliseconds(10),
                    std::chrono::duration_cast<milliseconds>(left)));
    }
    return true;
  }

  // Moves bytes for `period` and returns whether the program is still running.
  bool stillRunningAfter(milliseconds period) {
    const auto deadline = steady_clock::now() + period;
    while (steady_clock::now() < deadline && !exited_) {
      pump(milliseconds(10));
    }
    return !exited_;
  }

  bool exitedNormally() const { return exited_ && WIFEXITED(status_); }
  int exitStatus() const { return WEXITSTATUS(status_); }
  int signal() const { return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

  // Standard output, or both streams in the order written when they share
  // one pipe.
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  void pump(milliseconds wait) {
    pollfd fds[3];
    nfds_t used = 0;
    if (inFd_ >= 0 && !pending_.empty()) fds[used++] = {inFd_, POLLOUT, 0};
    if (outFd_ >= 0) fds[used++] = {outFd_, POLLIN, 0};
    if (errFd_ >= 0) fds[used++] = {errFd_, POLLIN, 0};
    if (used > 0) poll(fds, used, static_cast<int>(wait.count()));

    if (inFd_ >= 0 && !pending_.empty()) {
      const ssize_t written = write(inFd_, pending_.data(), pending_.size());
      if (written > 0) {
        pending_.erase(0, static_cast<std::size_t>(written));
      } else if (written < 0 && errno == EPIPE) {
        pending_.clear();  // The program stopped reading: that is its right.
        closeFd(inFd_);
      }
    }
    if (inFd_ >= 0 && pending_.empty() && closeWhenSent_) closeFd(inFd_);
    drain(outFd_, out_);
    drain(errFd_, err_);
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    if (used == 0 && !exited_) {
      std::this_thread::sleep_for(wait);
    }
  }

  static void drain(int& fd, std::string& into) {
    char buffer[4096];
    while (fd >= 0) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        closeFd(fd);
      } else {
        return;  // Nothing more yet.
      }
    }
  }

  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  int inFd_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string pending_;
  bool closeWhenSent_ = false;
  std::string out_;
  std::string err_;
};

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
  const std::string pattern =
      literal("Should get empty array error message\n" + first +
              "\nNumber of dice: 2\nSides: 6 6 \nShould see 2 6-sided dice\n") +
      facesPattern(2, " + ") + R"( = (\d+)\n)" +
      literal("The total of this roll is: ") + R"((\d+)\n)" +
      facesPattern(2, " + ") + R"(\n)" +
      literal(
          "\n\nNumber of dice: 6\nSides: 6 6 8 8 8 8 \n"
          "Should see 2 6-sided + 4 8-sided dice\n") +
      facesPattern(6, " + ") + R"( = (\d+)\n)" +
      literal("The total of this roll is: ") + R"((\d+)\n)" +
      facesPattern(6, " + ") + R"(\n)" +
      literal("\n" + last + "Enter Ctrl-Z to close this window ");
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

class DemoTest : public testing::Test {
 protected:
  // Writes to a program that has gone must fail here, not kill the test.
  static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_F(DemoTest, RunsTheScriptWhateverTheInput) {
  const struct {
    const char* name;
    Input input;
    std::string bytes;
  } rows[] = {
      {"/dev/null", Input::kDevNull, ""},
      {"empty pipe", Input::kPipe, ""},
      {"closed", Input::kClosed, ""},
      {"one key", Input::kPipe, "q\n"},
      {"binary bytes", Input::kPipe, std::string("\0\xff\x01\x7f\x80", 5)},
      {"one very long line", Input::kPipe, std::string(1 << 20, 'x') + "\n"},
      {"blank lines, then end of input", Input::kPipe, " \n\n\t\r\n  \n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Demo demo(DICE_DEMO_PATH, row.input, Output::kPipes);
    if (row.input == Input::kPipe) demo.send(row.bytes, true);
    ASSERT_TRUE(demo.waitForExit()) << "still running";
    ASSERT_TRUE(demo.exitedNormally()) << "signal " << demo.signal();
    EXPECT_EQ(demo.exitStatus(), 0);
    EXPECT_EQ(demo.err(), kErrorStream);
    expectTranscript(demo.out(), false);
  }
}

TEST_F(DemoTest, BothStreamsOnOnePipeComeOutInScriptOrder) {
  Demo demo(DICE_DEMO_PATH, Input::kDevNull, Output::kSharedPipe);
  ASSERT_TRUE(demo.waitForExit());
  ASSERT_TRUE(demo.exitedNormally());
  EXPECT_EQ(demo.exitStatus(), 0);
  expectTranscript(demo.out(), true);
}

TEST_F(DemoTest, BlankLinesDoNotEndTheClosingWait) {
  Demo demo(DICE_DEMO_PATH, Input::kPipe, Output::kPipes);
  demo.send(" \n\n\t\n", false);
  ASSERT_TRUE(demo.stillRunningAfter(milliseconds(1000)));
  // The prompt is already on the screen while it waits.
  EXPECT_EQ(demo.err(), kErrorStream);
  const std::string prompt = "\nEnter Ctrl-Z to close this window ";
  ASSERT_GE(demo.out().size(), prompt.size());
  EXPECT_EQ(demo.out().substr(demo.out().size() - prompt.size()), prompt);

  demo.send("k", false);  // One character, no line end, input still open.
  ASSERT_TRUE(demo.waitForExit());
  ASSERT_TRUE(demo.exitedNormally());
  EXPECT_EQ(demo.exitStatus(), 0);
  expectTranscript(demo.out(), false);
}

// The program still runs its whole script and the closing wait, and then
// reports the failed writes in its exit status.
void expectWriteFailureReported(Output output) {
  Demo demo(DICE_DEMO_PATH, Input::kDevNull, output);
  ASSERT_TRUE(demo.waitForExit());
  ASSERT_TRUE(demo.exitedNormally()) << "signal " << demo.signal();
  EXPECT_EQ(demo.exitStatus(), 1);
  EXPECT_EQ(demo.err(), std::string(kErrorStream) + kWriteFailure);
}

TEST_F(DemoTest, WritesToAFullDeviceAreReported) {
  expectWriteFailureReported(Output::kDevFull);
}

TEST_F(DemoTest, WritesToAClosedStandardOutputAreReported) {
  expectWriteFailureReported(Output::kClosed);
}

TEST_F(DemoTest, ReaderGoneEndsTheProgramBySigpipe) {
  Demo demo(DICE_DEMO_PATH, Input::kPipe, Output::kBrokenPipe);
  // Input stays open: the program must not get as far as the closing wait.
  ASSERT_TRUE(demo.waitForExit(milliseconds(10000)));
  EXPECT_EQ(demo.signal(), SIGPIPE);
  const std::string documented = kErrorStream;
  EXPECT_EQ(documented.substr(0, demo.err().size()), demo.err());
}

TEST_F(DemoTest, RunsInDifferentSecondsRollDifferently) {
  // The generator is seeded from the clock at start-up, so a run in a later
  // second shows other faces (all eight alike by chance: about 1 in 5e6).
  auto transcript = [] {
    Demo demo(DICE_DEMO_PATH, Input::kDevNull, Output::kPipes);
    EXPECT_TRUE(demo.waitForExit());
    return demo.out();
  };
  const std::string first = transcript();
  const std::time_t firstEnded = std::time(nullptr);
  while (std::time(nullptr) == firstEnded) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_NE(transcript(), first);
}

TEST_F(DemoTest, ClosingReportFindsBlocksStillAllocated) {
  Demo demo(DICE_DEMO_HELD_DICE_PATH, Input::kDevNull, Output::kPipes);
  ASSERT_TRUE(demo.waitForExit());
  ASSERT_TRUE(demo.exitedNormally());
  EXPECT_EQ(demo.exitStatus(), 0);
  EXPECT_EQ(demo.err(),
            "No Dice have been allocated!\nMemory leaks occurred!\n");
  expectTranscript(demo.out(), false);
}

}  // namespace
