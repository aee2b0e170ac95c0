// Finding or assigning the slot of an entity, with its core area.
#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/slotctl.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

constexpr int32_t kLastUsed = 9999;

// A core area of length words for a slot.
int32_t slotarea(int32_t length) {
  const int32_t a = ICMGTI(length, 10);
  if (a == 0) SCFAIL("SCFIND", "NO MEMORY AVAILABLE FOR SLOT");
  return a;
}

}  // namespace

void SCFIND(int32_t entity, int32_t length, int32_t hierarchy, int32_t handle, int32_t& slot,
            int32_t& area, int32_t& status) {
  USERCALLNAME.SC = "SCFIND";
  SCCHEK("SCFIND", handle);
  if (entity < 0) {
    ERRVALUE("NUM ER", entity);
    SCFAIL("SCFIND", "BAD ENTITY NUMBER");
  }
  if (hierarchy < 0) {
    ERRVALUE("HIER", hierarchy);
    SCFAIL("SCFIND", "BAD HIERARCHY");
  }
  if (length <= 0) {
    ERRVALUE("LENGTH", length);
    SCFAIL("SCFIND", "BAD ENTITY LENGTH");
  }

  int64_t b;
  SCPICK(entity, length, hierarchy, handle, slot, b);
  if (slot == 0) {
    area = kCmFreedHandle;
    status = 0;
    return;
  }

  const int32_t held = iw(b + 1);
  const int32_t state = iw(b + 4);
  const bool present = held == entity && entity > 0;
  // Another entity's modified data: release the slot for its write-back.
  if (!present && held > 0 && state / 10000 % 10 != 0) {
    iw(b + 1) = -1;
    iw(b + 4) = state % 10000;
    iw(b + 5) = 0;
    area = iw(b + 3);
    status = held;
    return;
  }

  // An area fits when it is at least length and at most 3 x length words.
  const int64_t have = iw(b + 2);
  const bool fits = have >= length && have <= 3 * int64_t{length};
  if (present) {
    if (!fits) {
      int32_t old = iw(b + 3);
      const int32_t a = slotarea(length);
      std::copy_n(&iw(int64_t{old} + 1), std::min<int64_t>(have, length), &iw(int64_t{a} + 1));
      CMFREI(old);
      iw(b + 2) = length;
      iw(b + 3) = a;
    }
    iw(b + 4) = state - state % 10000 + kLastUsed;
    iw(b + 5) = std::max(iw(b + 5), hierarchy);
    status = 0;
  } else {
    if (have != 0 && !fits) {
      int32_t old = iw(b + 3);
      CMFREI(old);
      iw(b + 2) = 0;
      iw(b + 3) = 0;
    }
    if (iw(b + 2) == 0) {
      iw(b + 3) = slotarea(length);
      iw(b + 2) = length;
    }
    iw(b + 1) = entity;
    iw(b + 4) = kLastUsed;
    iw(b + 5) = hierarchy;
    status = -1;
  }
  area = iw(b + 3);

  // Age the others: the slots used after this one's last use move down one
  // place, and each hierarchy value stays with one slot.
  const int32_t recency = state % 10000;
  const int32_t n = iw(int64_t{handle} + 2);
  for (int32_t k = 1; k <= n; ++k) {
    if (k == slot) continue;
    const int64_t o = int64_t{handle} + 5 * int64_t{k};
    if (iw(o + 4) % 10000 > recency) --iw(o + 4);
    if (iw(o + 5) == hierarchy) iw(o + 5) = 0;
  }
}

}  // namespace datamgr
