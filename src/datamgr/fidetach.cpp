// Detaching a file group: its files are closed (kept or deleted) and its
// file slots removed; the file slots of later groups move down.
#include <algorithm>

#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/timing.h"
#include "datamgr/usercall.h"

namespace datamgr {

void FIDTCH(int32_t iseq, int32_t mode) {
  USERCALLNAME.FI = "FIDTCH";
  const double stamp = TIMERENTER(kTimeFIDTCH);
  fichkseq("FIDTCH", iseq);
  // Writes the header and the free-space map back when this is the write group.
  FISTA2(iseq, kGroupInactive);

  auto& t = FITABLES;
  const GroupSlot g = figroup(iseq);
  for (int32_t s = g.first; s <= g.last; ++s) FIUC(s, mode);
  const int32_t n = g.last - g.first + 1;
  std::copy(t.file + g.last, t.file + t.nfiles, t.file + g.first - 1);
  for (int32_t s = t.nfiles - n + 1; s <= t.nfiles; ++s) {
    fislot(s) = FileSlot{};
    fislot(s).unit = -1;
  }
  t.nfiles -= n;
  figroup(iseq) = {0, 0};
  for (GroupSlot& o : t.group) {
    if (o.first > g.last) {
      o.first -= n;
      o.last -= n;
    }
  }
  TIMERLEAVE(kTimeFIDTCH, stamp);
}

}  // namespace datamgr
