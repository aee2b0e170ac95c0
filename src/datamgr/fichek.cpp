// Checking a block key against the attached files for an operation, and
// allocating a new block when a write names none.
#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"

namespace datamgr {

namespace {

constexpr int32_t kRead = 1;
constexpr int32_t kWrite = 2;
constexpr int32_t kRewrite = 4;

// The last active file slot of file code f, 0 when there is none.
int32_t active_slot(int32_t f) {
  for (int32_t s = FITABLES.nfiles; s >= 1; --s) {
    if (fislot(s).status > kGroupInactive && fislot(s).filecode == f) return s;
  }
  return 0;
}

}  // namespace

void FICHEK(int32_t iopt, int32_t lentot, int32_t& iblk, int32_t& newblock, int32_t& filecode,
            int32_t& slot) {
  const int32_t b = iblk % kKeyFactor;
  filecode = iblk / kKeyFactor;
  slot = active_slot(filecode);
  newblock = 0;
  const auto fail = [&](int32_t code) { FIERR(code, "FICHEK", "", {iblk}); };
  switch (iopt) {
    case kRead:
      if (iblk == kNoBlock) fail(2);
      if (slot == 0) fail(3);
      if (b == 0) fail(2);
      return;
    case kWrite:
      if (iblk == kNoBlock) {
        if (FITABLES.writegroup == 0) fail(27);
      } else {
        if (slot == 0) fail(6);
        if (fislot(slot).status < kGroupWriting) fail(7);
        if (b != 0) return;
      }
      FINEW(filecode, lentot, slot, iblk);
      newblock = 1;
      return;
    case kRewrite:
      if (iblk == kNoBlock) fail(5);
      if (slot == 0) fail(6);
      if (fislot(slot).status < kGroupWriting) fail(7);
      if (b == 0) fail(5);
      return;
    default:
      return;
  }
}

}  // namespace datamgr
