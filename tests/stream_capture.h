#ifndef TESTS_STREAM_CAPTURE_H_
#define TESTS_STREAM_CAPTURE_H_

#include <iostream>
#include <sstream>
#include <string>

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

#endif  // TESTS_STREAM_CAPTURE_H_
