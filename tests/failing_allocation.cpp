// Linked, with the allocation seam, into a copy of the demonstration: the
// first non-throwing allocation of the run fails, which is the array of the
// script's first add. A failure that never fired ends the program with
// status 3 and says so, so that a run that missed it cannot pass for one
// that came through it.

#include <cstdio>
#include <cstdlib>

#include "allocation_seam.h"

namespace {

struct FailFirstAllocation {
  FailFirstAllocation() {
    test::seam.failAt = 1;
    test::seam.tracking = true;
  }
  FailFirstAllocation(const FailFirstAllocation&) = delete;
  FailFirstAllocation& operator=(const FailFirstAllocation&) = delete;
  ~FailFirstAllocation() {
    if (test::seam.fired != 1) {
      std::fputs("the injected allocation failure did not fire\n", stderr);
      std::_Exit(3);
    }
  }
};

FailFirstAllocation failFirst;

}  // namespace
