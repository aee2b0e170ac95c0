// The index space of the heap regions: one reservation of address space,
// taken when the first heap region is needed, whose pages are made usable as
// regions are taken and given back by a new start. Pages never move.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

#include "datamgr/cmsteps.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

// Pages are committed in steps of this many words (2 MiB, a multiple of the page size).
constexpr int64_t kCmGranule = int64_t{1} << 19;
// A smaller reservation is taken when the system refuses the whole index
// space, down to this many words.
constexpr int64_t kCmLeastReservation = int64_t{1} << 20;

std::size_t bytes(int64_t words) { return static_cast<std::size_t>(words) * sizeof(int32_t); }

// Takes the reservation: the whole index space above the anchor, or as much of it as the system allows.
void reserve() {
  CmControl& c = CMCONTROL;
  for (int64_t words = (kCmIndexLimit - kCmHeapBase) / kCmGranule * kCmGranule;
       words >= kCmLeastReservation; words /= 2) {
    void* const at = mmap(nullptr, bytes(words + kCmGranule), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at != MAP_FAILED) {
      auto* h = static_cast<int32_t*>(at);
      h += (kCmGranule - (reinterpret_cast<uintptr_t>(h) / 4) % kCmGranule) % kCmGranule;
      madvise(h, bytes(words), MADV_HUGEPAGE);
      c.heap = h;
      c.reserved = words;
      c.committed = 0;
      return;
    }
  }
}

}  // namespace

bool cmcommit(int64_t words) {
  CmControl& c = CMCONTROL;
  if (c.heap == nullptr) reserve();
  if (words > c.reserved) return false;
  if (words <= c.committed) return true;
  const int64_t upto = std::min(c.reserved, (words + kCmGranule - 1) / kCmGranule * kCmGranule);
  if (mprotect(c.heap + c.committed, bytes(upto - c.committed), PROT_READ | PROT_WRITE) != 0) return false;
  c.committed = upto;
  return true;
}

void cmdecommit() {
  CmControl& c = CMCONTROL;
  if (c.committed == 0) return;
  // The pages go back to the system; the reservation keeps its address.
  if (madvise(c.heap, bytes(c.committed), MADV_DONTNEED) == 0 &&
      mprotect(c.heap, bytes(c.committed), PROT_NONE) == 0) {
    c.committed = 0;
  }
}

}  // namespace datamgr
