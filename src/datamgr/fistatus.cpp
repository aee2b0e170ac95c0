// Status of attached groups: inactive, active for reading, or active for
// writing (the write group, whose free-space map is held in core).
#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"

namespace datamgr {

void fichkseq(std::string_view routine, int32_t iseq) {
  if (iseq < 1 || iseq > kMaxGroupSlots || figroup(iseq).first == 0 ||
      fislot(figroup(iseq).first).groupid <= 0) {
    FIERR(11, routine, "", {iseq});
  }
}

void FISTA2(int32_t iseq, int32_t istnew) {
  fichkseq("FISTA2", iseq);
  const GroupSlot g = figroup(iseq);
  const int32_t id = fislot(g.first).groupid;
  for (int32_t k = 1; k <= kMaxGroupSlots; ++k) {
    const GroupSlot o = figroup(k);
    if (k == iseq || o.first == 0) continue;
    const int32_t status = fislot(o.first).status;
    if (fislot(o.first).groupid == id) {
      // A group id is served by its latest activation only; making a group
      // inactive leaves the other attachments of its id as they are.
      if (istnew != kGroupInactive) FISTA1(k, o.first, o.last, status, kGroupInactive);
    } else if (istnew == kGroupWriting && status == kGroupWriting) {
      FISTA1(k, o.first, o.last, status, kGroupReading);
    }
  }
  FISTA1(iseq, g.first, g.last, fislot(g.first).status, istnew);
  // A key may now name a record of another file than before.
  ficache_clear();
}

void FISTA1(int32_t group, int32_t first, int32_t last, int32_t oldstatus, int32_t newstatus) {
  auto& t = FITABLES;
  const FileSlot& f = fislot(first);
  const int32_t k = f.filecode * kKeyFactor;
  if (newstatus != oldstatus) {
    if (newstatus == kGroupWriting) {
      if (f.access == 1) FIERR(30, "FISTA1", "", {f.groupid});
      FIURN(first, k + 2, t.freemap, kHeaderWords);
    } else if (oldstatus == kGroupWriting) {
      FIURN(first, k + 1, t.header, kHeaderWords);
      for (int32_t s = first; s <= last; ++s) {
        t.header[kHdrExists + 1 + s - first] = fislot(s).state > kFileMissing ? 1 : 0;
      }
      FIUWN(first, k + 1, t.header, kHeaderWords);
      FIUWN(first, k + 2, t.freemap, kHeaderWords);
    }
  }
  for (int32_t s = first; s <= last; ++s) fislot(s).status = newstatus;
  if (oldstatus == kGroupWriting) t.writegroup = 0;
  if (newstatus == kGroupWriting) t.writegroup = group;
}

}  // namespace datamgr
