// What both back ends of demo_process.h share: the late start and its
// measure, and waits built on waitForExit.

#include "demo_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace test {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

bool DemoProcess::waitFor(const std::function<bool()>& ready,
                          milliseconds limit) {
  const auto deadline = steady_clock::now() + limit;
  while (!ready()) {
    const auto left = deadline - steady_clock::now();
    if (left <= milliseconds(0)) return false;
    // Short steps, so that `ready` is asked again as output comes in; once
    // the program has ended, all of its output is in.
    if (waitForExit(std::min(milliseconds(10),
                             std::chrono::duration_cast<milliseconds>(left)))) {
      return ready();
    }
  }
  return true;
}

LateSide lateSide() {
  const char* side = std::getenv("DICE_TEST_LATE_START");
  if (side == nullptr || side[0] == '\0') return LateSide::kNeither;
  if (std::strcmp(side, "parent") == 0) return LateSide::kParent;
  if (std::strcmp(side, "child") == 0) return LateSide::kChild;
  ADD_FAILURE() << "DICE_TEST_LATE_START is \"" << side
                << "\": it takes parent, child or nothing";
  return LateSide::kNeither;
}

std::chrono::nanoseconds HeldBack::ofLateSide() const {
  switch (late) {
    case LateSide::kParent:
      return parent;
    case LateSide::kChild:
      return child;
    case LateSide::kNeither:
      break;
  }
  return std::chrono::nanoseconds(0);
}

void holdBackForLateStart() {
  // A sleep may end a little early by the steady clock on some systems, and
  // the tests check the whole delay.
  const steady_clock::time_point until = steady_clock::now() + kLateStartDelay;
  for (steady_clock::time_point now = steady_clock::now(); now < until;
       now = steady_clock::now()) {
    std::this_thread::sleep_for(until - now);
  }
}

}  // namespace test
