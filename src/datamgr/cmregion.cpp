// Regions of core memory: the array itself and the heap regions taken when
// it is full. A heap region is one calloc block that never moves; it is
// given the index range just above the previous region (the first one just
// above the anchor), so that its words are reached by plain integer indices.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "datamgr/cmsteps.h"
#include "datamgr/errreport.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

int32_t& CMWORD(int64_t k) {
  const CmControl& c = CMCONTROL;
  if (k >= 1 && k <= kCmIndexLimit) {
    // Start at the first region reaching into k's chunk; regions lie in
    // ascending order, so the one holding k is that one or a later one.
    for (int r = c.regionat[(k - 1) >> kCmChunkShift]; r != 0 && r < c.count; ++r) {
      if (k <= static_cast<int64_t>(c.base[r]) + c.size[r]) {
        if (k > c.base[r]) return c.block[r][k - c.base[r] - 1];
        break;
      }
    }
  }
  // A word outside every region: the caller holds a handle that was never one.
  ERRVALUE("POINTER", cmentry(k));
  ERRREPORT("CM", "CMWORD", USERCALLNAME.CM, "BAD STARTING ADDRESS POINTER");
}

void cmregion(int64_t s, int64_t z) {
  iw(s + 1) = 0;
  iw(s + 2) = 0;
  iw(s + z - 1) = 0;
  iw(s + z) = 0;
  cmbounds(s + 2, z - 4, s + 2);
  CMINSF(s + 2, z - 4);
}

bool CMXTND(int64_t z) {
  CmControl& c = CMCONTROL;
  const int k = c.count;
  const int64_t s = k == 1 ? kWorkLastWord + 1 : static_cast<int64_t>(c.base[k - 1]) + c.size[k - 1];
  if (s + z > kCmIndexLimit) return false;
  auto* const block = static_cast<int32_t*>(std::calloc(static_cast<std::size_t>(z), sizeof(int32_t)));
  if (block == nullptr) return false;
  c.size[k] = static_cast<int32_t>(z);
  c.block[k] = block;
  c.first[k] = static_cast<int32_t>(s + 2);
  c.last[k] = static_cast<int32_t>(s + z - 2);
  c.base[k] = static_cast<int32_t>(s);
  for (int64_t chunk = s >> kCmChunkShift; chunk <= (s + z - 1) >> kCmChunkShift; ++chunk) {
    if (c.regionat[chunk] == 0) c.regionat[chunk] = static_cast<uint8_t>(k);
  }
  c.count = k + 1;
  cmregion(s, z);
  return true;
}

void cmdropregions() {
  CmControl& c = CMCONTROL;
  for (int k = 1; k < c.count; ++k) {
    std::free(c.block[k]);
    c.block[k] = nullptr;
    c.size[k] = 0;
  }
  std::fill(std::begin(c.regionat), std::end(c.regionat), uint8_t{0});
  c.count = std::min(c.count, 1);
}

}  // namespace datamgr
