// What both back ends of demo_process.h share: the perturbation of a start.

#include "demo_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace test {

LateSide lateSide() {
  const char* side = std::getenv("DICE_TEST_LATE_START");
  if (side == nullptr || side[0] == '\0') return LateSide::kNeither;
  if (std::strcmp(side, "parent") == 0) return LateSide::kParent;
  if (std::strcmp(side, "child") == 0) return LateSide::kChild;
  ADD_FAILURE() << "DICE_TEST_LATE_START is \"" << side
                << "\": it takes parent, child or nothing";
  return LateSide::kNeither;
}

void holdBackForLateStart() {
  // A sleep may end a little early by the steady clock on some systems, and
  // the tests check the whole delay.
  using std::chrono::steady_clock;
  const steady_clock::time_point until = steady_clock::now() + kLateStartDelay;
  for (steady_clock::time_point now = steady_clock::now(); now < until;
       now = steady_clock::now()) {
    std::this_thread::sleep_for(until - now);
  }
}

}  // namespace test
