// Regions of core memory: the array itself and the heap regions taken when
// it is full. Heap regions lie one after the other in the index space above
// the anchor (cmspace.cpp), so that their words are reached by plain integer
// indices and a region is found by its index alone.
#include <algorithm>
#include <bit>

#include "datamgr/cmsteps.h"
#include "datamgr/errreport.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

void CMWORD(int64_t k) {
  ERRVALUE("POINTER", cmentry(k));
  ERRREPORT("CM", "CMWORD", USERCALLNAME.CM, "BAD STARTING ADDRESS POINTER");
}

void cmnodeoutside(int64_t p) {
  iw(p);
  CMWORD(p + 7);
}

int cmregionof(int64_t p) {
  const CmControl& c = CMCONTROL;
  // Regions lie in ascending index order: the one holding p is the last
  // whose lowest area base is not above p. Every heap region holds at least
  // the extension size, so heap region j begins at or above word
  // kCmHeapBase + (j - 1) * extension and the one holding p is not beyond
  // entry g below; when all regions have that size it is entry g itself.
  int n = c.count;
  if (n > 1 && p > kCmHeapBase) {
    const auto g = static_cast<uint32_t>(p - kCmHeapBase) / static_cast<uint32_t>(c.extension) + 1;
    n = static_cast<int>(std::min(g + 1, static_cast<uint32_t>(n)));
  }
  int k = std::max(n - 1, 0);
  if (c.first[k] > p) {
    // A binary search without branches over the entries below.
    k = 0;
    for (int step = std::bit_floor(static_cast<unsigned>(n)); step != 0; step /= 2) {
      const int next = std::min(k + step, n - 1);
      k += ((k + step < n) & (c.first[next] <= p)) ? step : 0;
    }
  }
  return c.first[k] <= p && p + 2 <= c.last[k] ? k : -1;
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
  const int64_t s = kCmHeapBase + c.heapwords;
  if (s + z > kCmIndexLimit || !cmcommit(s + z)) return false;
  const int k = c.count;
  c.size[k] = static_cast<int32_t>(z);
  c.first[k] = static_cast<int32_t>(s + 2);
  c.last[k] = static_cast<int32_t>(s + z - 2);
  c.base[k] = static_cast<int32_t>(s);
  c.count = k + 1;
  c.heapwords += z;
  WORKARRAY.limit = s + z;
  cmregion(s, z);
  return true;
}

void cmdropregions() {
  CmControl& c = CMCONTROL;
  std::fill(c.size + 1, c.size + kCmMaxRegions, 0);
  c.count = std::min(c.count, 1);
  c.heapwords = 0;
  WORKARRAY.limit = kWorkLastWord;
  cmdecommit();
}

}  // namespace datamgr
