// The index space of core memory: one reservation of address space for the
// array, the anchor and every heap region, made when the program starts.
// Its pages are made usable as regions are taken and given back by a new
// start; they never move, so word k stays at element k - 1.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "datamgr/cmsteps.h"
#include "datamgr/workarray.h"
#include "platform/addrspace.h"

namespace datamgr {

namespace {

// Pages are made usable in steps of this many words (2 MiB, so that the
// system may back them with large pages) and given back from a multiple of
// kCmPage words (64 KiB, a multiple of the page size).
constexpr int64_t kCmGranule = int64_t{1} << 19;
constexpr int64_t kCmPage = int64_t{1} << 14;

constexpr int64_t roundup(int64_t words, int64_t step) { return (words + step - 1) / step * step; }

std::size_t bytes(int64_t words) { return static_cast<std::size_t>(words) * sizeof(int32_t); }

}  // namespace

WorkArray cmworkarray() {
  CmControl& c = CMCONTROL;
  constexpr int64_t kArrayWords = roundup(kWorkLastWord, kCmGranule);
  // The whole index space, or as much of it as the system allows.
  for (int64_t want = kCmIndexLimit;; want /= 2) {
    const int64_t words = std::max(roundup(want, kCmGranule), kArrayWords);
    const std::size_t span = bytes(words + kCmGranule);
    void* const at = platform::space_reserve(span);
    if (at != nullptr) {
      // Start at a multiple of the granule, where large pages can begin.
      const auto offset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(at) / sizeof(int32_t)) % kCmGranule;
      int32_t* const first = static_cast<int32_t*>(at) + (kCmGranule - offset) % kCmGranule;
      platform::space_prefer_large_pages(first, bytes(words));
      if (platform::space_commit(first, bytes(kArrayWords))) {
        c.reserved = words;
        c.committed = kArrayWords;
        return {0, first, kWorkLastWord};
      }
      platform::space_release(at, span);
    }
    if (words == kArrayWords) break;
  }
  // Without address space for a reservation: the array alone, no heap regions.
  alignas(8) static int32_t alone[kWorkLastWord];
  c.reserved = kWorkLastWord;
  c.committed = kWorkLastWord;
  return {0, alone, kWorkLastWord};
}

bool cmcommit(int64_t upto) {
  CmControl& c = CMCONTROL;
  if (upto > c.reserved) return false;
  if (upto <= c.committed) return true;
  const int64_t to = std::min(c.reserved, roundup(upto, kCmGranule));
  if (!platform::space_commit(WORKARRAY.words + c.committed, bytes(to - c.committed))) return false;
  c.committed = to;
  return true;
}

void cmdecommit() {
  CmControl& c = CMCONTROL;
  const int64_t from = std::min(c.committed, roundup(kWorkLastWord, kCmPage));
  std::fill(WORKARRAY.words + kWorkLastWord, WORKARRAY.words + from, 0);
  if (from < c.committed && platform::space_decommit(WORKARRAY.words + from, bytes(c.committed - from))) {
    c.committed = from;
  }
}

}  // namespace datamgr
