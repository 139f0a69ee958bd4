// Linked, with the allocation seam, into a copy of the demonstration: the
// run's non-throwing allocation whose position DICE_FAIL_ALLOCATION gives
// (1 for the first) fails. A failure that never fired, or a variable that
// names no position, ends the program with status 3 and says so, so that a
// run that missed it cannot pass for one that came through it.

#include <cstdio>
#include <cstdlib>

#include "allocation_seam.h"

namespace {

// Returns the position that DICE_FAIL_ALLOCATION gives, or 0 when it gives
// none.
long long positionToFail() {
  const char* text = std::getenv("DICE_FAIL_ALLOCATION");
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long long position = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && position > 0 ? position : 0;
}

struct FailOneAllocation {
  FailOneAllocation() {
    test::seam.failAt = positionToFail();
    if (test::seam.failAt == 0) {
      std::fputs("DICE_FAIL_ALLOCATION takes a position from 1\n", stderr);
      std::_Exit(3);
    }
    test::seam.tracking = true;
  }
  FailOneAllocation(const FailOneAllocation&) = delete;
  FailOneAllocation& operator=(const FailOneAllocation&) = delete;
  ~FailOneAllocation() {
    if (test::seam.fired != 1) {
      std::fputs("the injected allocation failure did not fire\n", stderr);
      std::_Exit(3);
    }
  }
};

FailOneAllocation failOne;

}  // namespace
