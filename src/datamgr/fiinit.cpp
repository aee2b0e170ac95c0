// Start-up of the file-unit facility.
#include <algorithm>

#include "datamgr/fileunits.h"
#include "datamgr/textutil.h"
#include "datamgr/trace.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {
// Once-only slot of the trace reset: the call trace starts afresh on the
// first start-up after the once-only flags were cleared.
int32_t g_trace_once = 0;
}  // namespace

void FIINIT() {
  USERCALLNAME.FI = "FIINIT";
  auto& t = FITABLES;
  t = FiTables{};
  std::fill(t.unitmap.c, t.unitmap.c + kMaxUnits, kUnitFree);
  t.defext = ".inp";
  for (FileSlot& f : t.file) f.unit = -1;
  t.cost = kRecordCost;
  FIRES2(1, 6);

  int32_t first = 0;
  INIDAT(g_trace_once, first);
  if (first == 1) TRACEINIT();
}

}  // namespace datamgr
