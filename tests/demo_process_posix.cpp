#include "demo_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "posix_only.h"

namespace test {

const char kLineEnd[] = "\n";

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The command that runs this build's programs, put before the program's
// path: qemu-user in a cross build, nothing in a native one. It ends with a
// null, so that it is never empty.
const char* const kEmulator[] = {DICE_DEMO_EMULATOR nullptr};

// Returns the arguments that run `path`, the emulator's first, with the null
// that ends them, as execv takes them.
std::vector<char*> argumentsFor(const char* path) {
  std::vector<char*> arguments;
  for (const char* const* word = kEmulator; *word != nullptr; ++word) {
    arguments.push_back(const_cast<char*>(*word));
  }
  arguments.push_back(const_cast<char*>(path));
  arguments.push_back(nullptr);
  return arguments;
}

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

// Makes a pipe whose ends close on exec, so the program inherits only the
// ends that the child moves to 0, 1 and 2. One thread starts the programs,
// so no fork can come between pipe and fcntl.
bool makePipe(int ends[2]) {
  if (pipe(ends) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (fcntl(ends[i], F_SETFD, FD_CLOEXEC) != 0) return false;
  }
  return true;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what is there without waiting; closes the descriptor at its end.
void drain(int& fd, std::string& into) {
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

// Puts a descriptor opened on `file` at `target`. Runs in the child between
// fork and exec, so it uses async-signal-safe calls alone.
bool openAt(const char* file, int flags, int target) {
  const int fd = open(file, flags);
  if (fd < 0) return false;
  // cppcheck-suppress resourceLeak ; it is the descriptor asked for.
  if (fd == target) return true;
  const bool moved = dup2(fd, target) == target;
  close(fd);
  return moved;
}

// What the child writes on the exec's pipe, one field at a time: how long
// it was held back before its exec, then, only when the exec failed, its
// errno.
struct ChildReport {
  long long heldBackNs = 0;
  int error = 0;
};

}  // namespace

// The program's pipes are nonblocking on this side and moved by poll, so
// one thread feeds and reads them all.
struct DemoProcess::Impl {
  void pump(milliseconds wait) {
    pollfd fds[4];
    nfds_t used = 0;
    if (inFd >= 0 && !pending.empty()) fds[used++] = {inFd, POLLOUT, 0};
    if (outFd >= 0) fds[used++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[used++] = {errFd, POLLIN, 0};
    if (execFd >= 0) fds[used++] = {execFd, POLLIN, 0};
    if (used > 0) poll(fds, used, static_cast<int>(wait.count()));
    learnWhetherStarted(milliseconds(0));

    if (inFd >= 0 && !pending.empty()) {
      const ssize_t written = write(inFd, pending.data(), pending.size());
      if (written > 0) {
        pending.erase(0, static_cast<std::size_t>(written));
      } else if (written < 0 && errno == EPIPE) {
        pending.clear();  // The program stopped reading: that is its right.
        closeFd(inFd);
      }
    }
    if (inFd >= 0 && pending.empty() && closeWhenSent) closeFd(inFd);
    drain(outFd, out);
    drain(errFd, err);
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
    if (used == 0 && !exited) std::this_thread::sleep_for(wait);
  }

  // Reads the exec's outcome once it is there, waiting up to `wait` for it
  // (forever when negative). The child writes how long it was held back,
  // then execs, which closes the pipe; a failed exec writes its errno after
  // that, and fails the test.
  void learnWhetherStarted(milliseconds wait) {
    while (execFd >= 0) {
      pollfd ready = {execFd, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(wait.count())) != 1) return;
      char buffer[64];
      const ssize_t got = read(execFd, buffer, sizeof buffer);
      if (got > 0) {
        execReport.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
      closeFd(execFd);
      readExecReport();
    }
  }

  void readExecReport() {
    ChildReport report;
    if (execReport.size() >= sizeof report.heldBackNs) {
      std::memcpy(&report.heldBackNs, execReport.data(),
                  sizeof report.heldBackNs);
      held.child = std::chrono::nanoseconds(report.heldBackNs);
    }
    if (execReport.size() < sizeof report.heldBackNs + sizeof report.error) {
      return;
    }
    std::memcpy(&report.error, execReport.data() + sizeof report.heldBackNs,
                sizeof report.error);
    ADD_FAILURE() << "could not start" << command << ": "
                  << strerror(report.error);
    // The child is on its way out: reap it rather than kill it mid-exit,
    // unless pump has reaped it already.
    if (!exited) exited = waitpid(pid, &status, 0) == pid;
  }

  // Whether the program has exited, the exec's outcome is known and both
  // output pipes have ended.
  bool ended() const { return exited && execFd < 0 && outFd < 0 && errFd < 0; }

  void start(const char* path, Input input, Output output);

  pid_t pid = -1;
  HeldBack held;
  int status = 0;
  bool exited = false;
  int inFd = -1;
  int outFd = -1;
  int errFd = -1;
  int execFd = -1;         // Open until the exec's outcome is known.
  std::string command;     // The program and its emulator, for messages.
  std::string execReport;  // What the child wrote on the exec's pipe.
  std::string pending;
  bool closeWhenSent = false;
  std::string out;
  std::string err;
};

DemoProcess::DemoProcess(const char* path, Input input, Output output)
    : impl_(new Impl) {
  impl_->start(path, input, output);
}

void DemoProcess::Impl::start(const char* path, Input input, Output output) {
  // Writes to a program that has gone must fail here, not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  keepStandardDescriptorsTaken();

  const std::vector<char*> argv = argumentsFor(path);

  int inPipe[2] = {-1, -1};
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  int execPipe[2] = {-1, -1};  // Carries errno when the exec fails.
  if (input == Input::kPipe) {
    EXPECT_TRUE(makePipe(inPipe)) << strerror(errno);
  }
  if (output != Output::kDevFull && output != Output::kClosed) {
    EXPECT_TRUE(makePipe(outPipe)) << strerror(errno);
  }
  // The reader goes before the fork, so the program never meets one: closed
  // after it, the program could write its whole transcript first whenever
  // this process ran late.
  if (output == Output::kBrokenPipe) closeFd(outPipe[0]);
  const bool errorOnPipe = output != Output::kSharedPipe &&
                           output != Output::kErrorClosed &&
                           output != Output::kErrorDevFull;
  if (errorOnPipe) {
    EXPECT_TRUE(makePipe(errPipe)) << strerror(errno);
  }
  EXPECT_TRUE(makePipe(execPipe)) << strerror(errno);
  const LateSide late = lateSide();
  held.late = late;

  // fork and exec, not posix_spawn: under qemu-user posix_spawn cannot tell
  // a failed exec from a program that exits with status 127.
  pid = fork();
  ASSERT_GE(pid, 0) << strerror(errno);
  if (pid == 0) {
    const steady_clock::time_point created = steady_clock::now();
    if (late == LateSide::kChild) holdBackForLateStart();
    // A console program dies of SIGPIPE, whatever this test does with it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    bool ready = true;
    switch (input) {
      case Input::kPipe:
        ready = dup2(inPipe[0], 0) == 0;
        break;
      case Input::kNull:
        ready = openAt("/dev/null", O_RDONLY, 0);
        break;
      case Input::kClosed:
        close(0);
        break;
    }
    switch (output) {
      case Output::kDevFull:
        ready = ready && openAt("/dev/full", O_WRONLY, 1);
        break;
      case Output::kClosed:
        close(1);
        break;
      case Output::kPipes:
      case Output::kSharedPipe:
      case Output::kBrokenPipe:
      case Output::kErrorClosed:
      case Output::kErrorDevFull:
        ready = ready && dup2(outPipe[1], 1) == 1;
        break;
    }
    switch (output) {
      case Output::kErrorClosed:
        close(2);
        break;
      case Output::kErrorDevFull:
        ready = ready && openAt("/dev/full", O_WRONLY, 2);
        break;
      case Output::kSharedPipe:
        ready = ready && dup2(outPipe[1], 2) == 2;
        break;
      case Output::kPipes:
      case Output::kClosed:
      case Output::kBrokenPipe:
      case Output::kDevFull:
        ready = ready && dup2(errPipe[1], 2) == 2;
        break;
    }
    // An emulator would start, then fail on a missing program by itself.
    ready = ready && access(path, X_OK) == 0;
    // Taken before the writes below, which may change errno.
    int error = ready ? 0 : errno;
    ChildReport report;
    report.heldBackNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            steady_clock::now() - created)
                            .count();
    [[maybe_unused]] const ssize_t sentTime =
        write(execPipe[1], &report.heldBackNs, sizeof report.heldBackNs);
    if (ready) {
      execv(argv[0], argv.data());
      error = errno;
    }
    report.error = error;
    [[maybe_unused]] const ssize_t sentError =
        write(execPipe[1], &report.error, sizeof report.error);
    _exit(127);
  }

  const steady_clock::time_point created = steady_clock::now();
  if (late == LateSide::kParent) holdBackForLateStart();
  held.parent = steady_clock::now() - created;
  closeFd(inPipe[0]);
  closeFd(outPipe[1]);
  closeFd(errPipe[1]);
  closeFd(execPipe[1]);

  for (std::size_t i = 0; i + 1 < argv.size(); ++i) {
    command += std::string(" ") + argv[i];
  }
  // The exec's outcome is read as the program runs, not waited for here, so
  // that a late child is late for the test too.
  inFd = inPipe[1];
  outFd = outPipe[0];
  errFd = errPipe[0];
  execFd = execPipe[0];
  for (int fd : {inFd, outFd, errFd, execFd}) {
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

DemoProcess::~DemoProcess() {
  // A program that never started is reported, however soon the test ends.
  impl_->learnWhetherStarted(milliseconds(-1));
  if (impl_->pid > 0 && !impl_->exited) {
    kill(impl_->pid, SIGKILL);
    waitpid(impl_->pid, &impl_->status, 0);
  }
  closeFd(impl_->inFd);
  closeFd(impl_->outFd);
  closeFd(impl_->errFd);
  closeFd(impl_->execFd);
}

void DemoProcess::send(const std::string& bytes, Then then) {
  impl_->pending += bytes;
  impl_->closeWhenSent = then == Then::kCloseInput;
  impl_->pump(milliseconds(0));
}

bool DemoProcess::waitForExit(milliseconds limit) {
  const auto deadline = steady_clock::now() + limit;
  while (!impl_->ended()) {
    const auto left = deadline - steady_clock::now();
    if (left <= milliseconds(0)) return false;
    impl_->pump(std::min(milliseconds(10),
                         std::chrono::duration_cast<milliseconds>(left)));
  }
  return true;
}

bool DemoProcess::stillRunningAfter(milliseconds period) {
  const auto deadline = steady_clock::now() + period;
  while (steady_clock::now() < deadline && !impl_->exited) {
    impl_->pump(milliseconds(10));
  }
  return !impl_->exited;
}

bool DemoProcess::exitedNormally() const {
  return impl_->exited && WIFEXITED(impl_->status);
}

int DemoProcess::exitStatus() const { return WEXITSTATUS(impl_->status); }

int DemoProcess::signal() const {
  return impl_->exited && WIFSIGNALED(impl_->status) ? WTERMSIG(impl_->status)
                                                     : 0;
}

std::chrono::nanoseconds DemoProcess::heldBack() const {
  return impl_->held.ofLateSide();
}

std::string DemoProcess::out() const { return impl_->out; }

std::string DemoProcess::err() const { return impl_->err; }

}  // namespace test
