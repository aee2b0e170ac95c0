// Regions of core memory: the array itself and the heap regions taken when
// it is full. Heap regions lie one after the other in the index space above
// the anchor (cmspace.cpp), so that their words are reached by plain integer
// indices and a region is found by its index alone.
#include <algorithm>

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
