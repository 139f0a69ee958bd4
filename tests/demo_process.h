#ifndef TESTS_DEMO_PROCESS_H_
#define TESTS_DEMO_PROCESS_H_

// One run of a program with its standard streams wired as a test asks, for
// the end-to-end tests. One back end is built per platform: POSIX (fork and
// exec, pipes and poll; through the build's emulator, such as qemu-user, in a
// cross build) or Windows (CreateProcess and pipe handles).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace test {

// The line end that the program writes in text mode: "\r\n" on Windows.
extern const char kLineEnd[];

enum class Input {
  kPipe,    // A pipe that the test writes with send().
  kNull,    // The null device: end of input at once.
  kClosed,  // No standard input at all.
};

enum class Output {
  kPipes,         // Standard output and error on two pipes.
  kSharedPipe,    // Both on one pipe, in the order written; read with out().
  kClosed,        // No standard output; standard error on a pipe.
  kBrokenPipe,    // Standard output on a pipe whose reader has gone.
  kErrorClosed,   // Standard output on a pipe; no standard error.
#ifndef _WIN32    // Windows has no device whose writes all fail.
  kDevFull,       // Standard output on /dev/full, where every write fails.
  kErrorDevFull,  // Standard output on a pipe; standard error on /dev/full.
#endif
};

// Which side of each start is made late, from the environment variable
// DICE_TEST_LATE_START: "parent" holds the test back once the program is
// started, before it closes its own copies of the program's ends; "child"
// holds the program back before it runs, while the test goes on. Unset or
// empty, neither. The late copies of the end-to-end tests set it, so
// that no outcome can hang on which process runs first. Any other value
// fails the test.
enum class LateSide {
  kNeither,
  kParent,
  kChild,
};
LateSide lateSide();

// How late the late side is: longer than any fixed wait in the tests, so a
// check that counts on the program being quick fails, and short, since
// every start of every late copy pays it.
inline constexpr std::chrono::milliseconds kLateStartDelay{250};

// Holds the calling thread back for kLateStartDelay by the steady clock. It
// makes only async-signal-safe calls, so a child may call it before exec.
void holdBackForLateStart();

// How long each side of one start was held back, as that side measured it.
struct HeldBack {
  LateSide late = LateSide::kNeither;
  std::chrono::nanoseconds parent{0};
  std::chrono::nanoseconds child{0};

  // The late side's, or zero when neither is late.
  std::chrono::nanoseconds ofLateSide() const;
};

// What send() does with standard input once its bytes are written.
enum class Then {
  kKeepInputOpen,
  kCloseInput,  // End of input after the bytes.
};

class DemoProcess {
 public:
  // Starts the program at `path`, late on the side that lateSide() names. A
  // failure to start it (no such file, a program for another processor and
  // no emulator) fails the test with "could not start" and the reason, and
  // such a program counts as ended as soon as that is known.
  DemoProcess(const char* path, Input input, Output output);

  DemoProcess(const DemoProcess&) = delete;
  DemoProcess& operator=(const DemoProcess&) = delete;

  // Kills the program if it is still running.
  ~DemoProcess();

  // Queues bytes for standard input, then keeps it open or ends it. Bytes
  // that the program never reads are dropped.
  void send(const std::string& bytes, Then then);

  // Returns whether the program exited, and its output ended, within
  // `limit`.
  bool waitForExit(std::chrono::milliseconds limit);

  // Returns whether `ready` held within `limit`, asking it again as the
  // program's output comes in. Returns false early once the program has
  // exited and its output ended without it.
  bool waitFor(const std::function<bool()>& ready,
               std::chrono::milliseconds limit);

  // Returns whether the program is still running after `period`.
  bool stillRunningAfter(std::chrono::milliseconds period);

  // Whether it exited by returning from main or calling exit.
  bool exitedNormally() const;
  // Its exit status. Requires: exitedNormally().
  int exitStatus() const;
  // The signal that ended it, or 0; always 0 on Windows.
  int signal() const;

  // How long the late side of the start was held back, as that side
  // measured it: the test, from the program's creation until it closed its
  // copies of the program's ends; or the program, from its creation until
  // it ran (on POSIX, its exec). Zero when neither side is late, or while
  // the program's side is not yet known. Once waitForExit has returned
  // true, it is known.
  std::chrono::nanoseconds heldBack() const;

  // Standard output so far, or both streams in the order written when they
  // share one pipe.
  std::string out() const;
  // Standard error so far.
  std::string err() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace test

#endif  // TESTS_DEMO_PROCESS_H_
