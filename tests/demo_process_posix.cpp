#include "demo_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace test {

const char kLineEnd[] = "\n";

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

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

}  // namespace

// The program's pipes are nonblocking on this side and moved by poll, so
// one thread feeds and reads them all.
struct DemoProcess::Impl {
  void pump(milliseconds wait) {
    pollfd fds[3];
    nfds_t used = 0;
    if (inFd >= 0 && !pending.empty()) fds[used++] = {inFd, POLLOUT, 0};
    if (outFd >= 0) fds[used++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[used++] = {errFd, POLLIN, 0};
    if (used > 0) poll(fds, used, static_cast<int>(wait.count()));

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

  pid_t pid = -1;
  int status = 0;
  bool exited = false;
  int inFd = -1;
  int outFd = -1;
  int errFd = -1;
  std::string pending;
  bool closeWhenSent = false;
  std::string out;
  std::string err;
};

DemoProcess::DemoProcess(const char* path, Input input, Output output)
    : impl_(new Impl) {
  // Writes to a program that has gone must fail here, not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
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
    case Input::kNull:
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
    case Output::kPipes:
    case Output::kSharedPipe:
    case Output::kBrokenPipe:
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
  EXPECT_EQ(
      posix_spawn(&impl_->pid, path, &actions, &attributes, argv, environ), 0)
      << path;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);

  closeFd(inPipe[0]);
  closeFd(outPipe[1]);
  closeFd(errPipe[1]);
  impl_->inFd = inPipe[1];
  impl_->outFd = outPipe[0];
  impl_->errFd = errPipe[0];
  for (int fd : {impl_->inFd, impl_->outFd, impl_->errFd}) {
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

DemoProcess::~DemoProcess() {
  if (impl_->pid > 0 && !impl_->exited) {
    kill(impl_->pid, SIGKILL);
    waitpid(impl_->pid, &impl_->status, 0);
  }
  closeFd(impl_->inFd);
  closeFd(impl_->outFd);
  closeFd(impl_->errFd);
}

void DemoProcess::send(const std::string& bytes, bool thenClose) {
  impl_->pending += bytes;
  impl_->closeWhenSent = thenClose;
  impl_->pump(milliseconds(0));
}

bool DemoProcess::waitForExit(milliseconds limit) {
  const auto deadline = steady_clock::now() + limit;
  while (!(impl_->exited && impl_->outFd < 0 && impl_->errFd < 0)) {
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

std::string DemoProcess::out() const { return impl_->out; }

std::string DemoProcess::err() const { return impl_->err; }

}  // namespace test
