#include "demo_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <thread>

namespace test {

const char kLineEnd[] = "\r\n";

namespace {

using std::chrono::milliseconds;

// Room for all the program writes, so that it never waits on a reader.
constexpr DWORD kPipeBuffer = 1 << 16;

void closeHandle(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
  }
  handle = nullptr;
}

// Makes a pipe whose `inherited` end (0 read, 1 write) the child gets; the
// other end stays in this process alone.
void makePipe(HANDLE ends[2], int inherited) {
  SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
  ASSERT_TRUE(CreatePipe(&ends[0], &ends[1], &security, kPipeBuffer));
  ASSERT_TRUE(
      SetHandleInformation(ends[1 - inherited], HANDLE_FLAG_INHERIT, 0));
}

}  // namespace

// Anonymous pipes have no nonblocking mode, so a thread blocks on each:
// one writes standard input, and one reads each output pipe to its end.
struct DemoProcess::Impl {
  void read(HANDLE& pipe, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      const std::lock_guard<std::mutex> lock(mutex);
      into.append(buffer, got);
    }
    closeHandle(pipe);
  }

  void write(std::string bytes, Then then) {
    DWORD written = 0;
    while (!bytes.empty() &&
           WriteFile(in, bytes.data(), static_cast<DWORD>(bytes.size()),
                     &written, nullptr)) {
      bytes.erase(0, written);
    }
    // A failed write means the program stopped reading: that is its right.
    if (then == Then::kCloseInput || !bytes.empty()) closeHandle(in);
  }

  void start(const char* path, Input input, Output output);

  void joinAll() {
    for (std::thread* worker : {&resumer, &writer, &outReader, &errReader}) {
      if (worker->joinable()) worker->join();
    }
  }

  // Its handles stay null when CreateProcess fails.
  PROCESS_INFORMATION process = {};
  HeldBack held;  // Its child's side is set by the resumer.
  bool exited = false;
  DWORD status = 0;
  HANDLE in = nullptr;
  HANDLE outPipe = nullptr;
  HANDLE errPipe = nullptr;
  std::thread resumer;  // Lets a late child go.
  std::thread writer;
  std::thread outReader;
  std::thread errReader;
  mutable std::mutex mutex;
  std::string out;
  std::string err;
};

DemoProcess::DemoProcess(const char* path, Input input, Output output)
    : impl_(new Impl) {
  impl_->start(path, input, output);
}

void DemoProcess::Impl::start(const char* path, Input input, Output output) {
  HANDLE inEnds[2] = {nullptr, nullptr};
  HANDLE outEnds[2] = {nullptr, nullptr};
  HANDLE errEnds[2] = {nullptr, nullptr};
  HANDLE nul = INVALID_HANDLE_VALUE;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;

  switch (input) {
    case Input::kPipe:
      makePipe(inEnds, 0);
      startup.hStdInput = inEnds[0];
      break;
    case Input::kNull: {
      SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
      nul = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &security, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(nul, INVALID_HANDLE_VALUE);
      startup.hStdInput = nul;
      break;
    }
    case Input::kClosed:
      startup.hStdInput = INVALID_HANDLE_VALUE;
      break;
  }
  if (output != Output::kClosed) {
    makePipe(outEnds, 1);
    startup.hStdOutput = outEnds[1];
  } else {
    startup.hStdOutput = INVALID_HANDLE_VALUE;
  }
  if (output == Output::kSharedPipe) {
    startup.hStdError = outEnds[1];
  } else if (output == Output::kErrorClosed) {
    startup.hStdError = INVALID_HANDLE_VALUE;
  } else {
    makePipe(errEnds, 1);
    startup.hStdError = errEnds[1];
  }
  if (output == Output::kBrokenPipe) closeHandle(outEnds[0]);

  // A late child is made suspended, and let go later by a thread of its
  // own, so that it is late for the test too.
  const LateSide late = lateSide();
  held.late = late;
  const DWORD flags = late == LateSide::kChild ? CREATE_SUSPENDED : 0;
  std::string commandLine = std::string("\"") + path + "\"";
  if (!CreateProcessA(path, &commandLine[0], nullptr, nullptr, TRUE, flags,
                      nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "could not start " << path << ": error " << GetLastError();
    for (HANDLE* handle : {&inEnds[0], &inEnds[1], &outEnds[0], &outEnds[1],
                           &errEnds[0], &errEnds[1], &nul}) {
      closeHandle(*handle);
    }
    return;
  }

  const std::chrono::steady_clock::time_point created =
      std::chrono::steady_clock::now();
  if (late == LateSide::kParent) holdBackForLateStart();
  held.parent = std::chrono::steady_clock::now() - created;
  // The child has its copies; the program's streams end with the program.
  closeHandle(inEnds[0]);
  closeHandle(outEnds[1]);
  closeHandle(errEnds[1]);
  closeHandle(nul);
  in = inEnds[1];
  outPipe = outEnds[0];
  errPipe = errEnds[0];
  if (outPipe != nullptr) {
    outReader = std::thread([this] { read(outPipe, out); });
  }
  if (errPipe != nullptr) {
    errReader = std::thread([this] { read(errPipe, err); });
  }
  if (late == LateSide::kChild) {
    resumer = std::thread([this, created] {
      holdBackForLateStart();
      held.child = std::chrono::steady_clock::now() - created;
      ResumeThread(process.hThread);
    });
  }
}

DemoProcess::~DemoProcess() {
  if (impl_->process.hProcess != nullptr && !impl_->exited) {
    TerminateProcess(impl_->process.hProcess, 255);
    WaitForSingleObject(impl_->process.hProcess, INFINITE);
  }
  // A writer blocked on a full pipe fails once the program is gone, and one
  // for a program that never started fails at once. Every thread is joined,
  // since destroying a joinable one ends the test program.
  impl_->joinAll();
  closeHandle(impl_->process.hProcess);
  closeHandle(impl_->process.hThread);
  closeHandle(impl_->in);
}

void DemoProcess::send(const std::string& bytes, Then then) {
  if (impl_->writer.joinable()) impl_->writer.join();
  Impl* impl = impl_.get();
  impl->writer = std::thread([impl, bytes, then] { impl->write(bytes, then); });
}

bool DemoProcess::waitForExit(milliseconds limit) {
  // A program that never started has ended, as far as any wait can tell.
  if (impl_->exited || impl_->process.hProcess == nullptr) return true;
  if (WaitForSingleObject(impl_->process.hProcess,
                          static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return false;
  }
  impl_->exited = true;
  GetExitCodeProcess(impl_->process.hProcess, &impl_->status);
  // Once the program is gone its pipes end, and the threads with them.
  impl_->joinAll();
  return true;
}

bool DemoProcess::stillRunningAfter(milliseconds period) {
  return !waitForExit(period);
}

bool DemoProcess::exitedNormally() const {
  return impl_->process.hProcess != nullptr && impl_->exited;
}

int DemoProcess::exitStatus() const { return static_cast<int>(impl_->status); }

int DemoProcess::signal() const { return 0; }

std::chrono::nanoseconds DemoProcess::heldBack() const {
  return impl_->held.ofLateSide();
}

std::string DemoProcess::out() const {
  const std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->out;
}

std::string DemoProcess::err() const {
  const std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->err;
}

}  // namespace test
