// The global allocation functions of alloc_fault_test, replaced so that the
// non-throwing forms go through the seam. Every form takes its blocks from
// malloc, so any form may delete any block.

#include "allocation_seam.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace test {

AllocationSeam seam;

}  // namespace test

namespace {

using test::seam;

void* allocateTracked(std::size_t size) noexcept {
  // A zero size asks for one byte, since malloc(0) may return null, which would read as a failure.
  if (!seam.tracking) return std::malloc(size == 0 ? 1 : size);
  // The count moves before the test, so a failAt of 0 matches nothing; from zero calls with failAt
  // 3, only the third returns null.
  if (++seam.calls == seam.failAt) {
    ++seam.fired;
    return nullptr;
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  // Stops the program before the write below could pass the end of the array.
  if (seam.liveCount == test::kMaxTracked) std::abort();
  seam.live[seam.liveCount++] = {block,
                                 seam.logging ? seam.allocatedCount++ : -1};
  return block;
}

// Searches even when tracking is off, so a block handed out earlier still leaves the list; one not
// found, such as a throwing form's, is just freed.
void releaseTracked(void* block) noexcept {
  if (block == nullptr) return;
  for (int i = 0; i < seam.liveCount; ++i) {
    if (seam.live[i].block == block) {
      if (seam.logging && seam.deletedCount < test::kMaxTracked) {
        seam.deleted[seam.deletedCount++] = seam.live[i].position;
      }
      // The last entry fills the gap, so order is not kept: with three live, deleting entry 0
      // moves entry 2 there and leaves two.
      seam.live[i] = seam.live[--seam.liveCount];
      break;
    }
  }
  std::free(block);
}

void* allocateOrThrow(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateTracked(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateTracked(size);
}
void operator delete(void* block) noexcept { releaseTracked(block); }
void operator delete[](void* block) noexcept { releaseTracked(block); }
void operator delete(void* block, std::size_t) noexcept {
  releaseTracked(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  releaseTracked(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  releaseTracked(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  releaseTracked(block);
}
