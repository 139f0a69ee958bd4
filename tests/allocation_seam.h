#ifndef TESTS_ALLOCATION_SEAM_H_
#define TESTS_ALLOCATION_SEAM_H_

// The seam through which alloc_fault_test fails and watches allocations.
// allocation_seam.cpp replaces the global allocation functions of that
// program: while `tracking` is set, the non-throwing forms, which the model
// uses, count their calls, fail the one asked for, and track every block
// they hand out until it is deleted. The throwing forms, which GoogleTest
// and the standard library use, are never failed or tracked.

namespace test {

// The most blocks tracked at once, and the most deletions logged.
inline constexpr int kMaxTracked = 4096;

// A block handed out and not yet deleted.
struct TrackedBlock {
  void* block;
  int position;  // Its place in the allocation log, or -1 when not logged.
};

struct AllocationSeam {
  bool tracking = false;
  long long calls = 0;   // Non-throwing allocations asked for while tracking.
  long long failAt = 0;  // The call to fail; 0 fails none.
  long long fired = 0;   // Failures injected so far.
  int liveCount = 0;     // Tracked blocks not yet deleted.
  TrackedBlock live[kMaxTracked] = {};
  // While logging, each block allocated takes the next position, from 0,
  // and each one deleted adds its position to `deleted`. Positions, unlike
  // addresses, are never reused and read the same in every run.
  bool logging = false;
  int allocatedCount = 0;
  int deletedCount = 0;
  int deleted[kMaxTracked] = {};
};

// The one seam. It is constant-initialized, so it works before main and
// after it.
extern AllocationSeam seam;

}  // namespace test

#endif  // TESTS_ALLOCATION_SEAM_H_
