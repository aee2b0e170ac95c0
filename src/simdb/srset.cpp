// Making a stream current: the slot of its main record, the set-up of a
// current stream, the current-stream words, and the release of a slot.
#include <algorithm>

#include "datamgr/errreport.h"
#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/timing.h"
#include "datamgr/usercall.h"
#include "simdb/entslot.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace simdb {

namespace {

// A set naming a stream other than stream whose record is no longer in its
// slot at the recorded area (the slot went to another stream) is cleared.
void srcurcheck(int32_t stream) {
  for (SrCurrentSet& set : SRCURRENT.set) {
    if (set.number == 0 || set.number == stream) continue;
    int32_t slot = 0, area = 0;
    datamgr::SCLOC(set.number, SRREC.h.main.handle, slot, area);
    if (slot == 0 || area != set.handle) set.number = 0;
  }
}

// Streams in the slot pattern: main records in the main slot control over
// the stream index; a stream needs a main record.
constexpr EntityModule kSrEntity{"SR",     datamgr::USERCALLNAME.SR, SRREC.h.index, SRREC.h.main, 1,
                                 "SRSTUP", "SRSLOT", "BAD STREAM NUMBER", "STREAM", SRSLOT, srcurcheck,
                                 nullptr};

}  // namespace

void srfail(std::string_view routine, std::string_view message) {
  datamgr::ERRREPORT("SR", routine, datamgr::USERCALLNAME.SR, message);
}

void srcurdrop(int32_t stream) {
  for (SrCurrentSet& set : SRCURRENT.set) {
    if (set.number == stream) set.number = 0;
  }
}

void SRSLOT(int32_t stream, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status) {
  entslot(kSrEntity, stream, hierarchy, length, slot, area, status);
}

void SRCURSET(int32_t stream, int32_t hierarchy, int32_t area) {
  datamgr::SBSETC(area);
  SrCurrentSet& set = srcurrent(hierarchy);
  set.number = stream;
  set.handle = area;
  set.dp1 = datamgr::sbpos(datamgr::kSbDiskPointer, 1);
  set.int1 = datamgr::sbpos(datamgr::kSbInteger, 1);
  for (int s = 1; s <= 5; ++s) set.real[s - 1] = datamgr::sbpos(datamgr::kSbReal, s);
  SrCurrentSet& other = srcurrent(3 - hierarchy);
  if (other.number == stream) other = set;
}

void SRSTUP(int32_t stream, int32_t hierarchy, int32_t mode) {
  // A stream already current at the hierarchy, in the slot used last, needs
  // no index look-up and no slot search: they would find and change nothing.
  const int32_t area = srcurrent(hierarchy).handle;
  if (srcurrent(hierarchy).number == stream && entfresh(SRREC.h.main, stream, hierarchy, area, mode)) {
    SRCURSET(stream, hierarchy, area);
    return;
  }
  SRCURSET(stream, hierarchy, entsetup(kSrEntity, stream, hierarchy, mode).area);
}

void SRSET(int32_t stream, int32_t mode) {
  datamgr::USERCALLNAME.SR = "SRSET";
  const double stamp = datamgr::TIMERENTER(kTimeSRSET);
  SRSTUP(stream, 2, mode);
  datamgr::TIMERLEAVE(kTimeSRSET, stamp);
}

void SRSETT(int32_t stream) {
  datamgr::USERCALLNAME.SR = "SRSETT";
  const double stamp = datamgr::TIMERENTER(kTimeSRSETT);
  SRSTUP(stream, 1, 10);
  datamgr::TIMERLEAVE(kTimeSRSETT, stamp);
}

void SRFREE(int32_t stream, int32_t level) {
  datamgr::USERCALLNAME.SR = "SRFREE";
  if (stream <= 0) return;
  int32_t slot = 0, area = 0;
  datamgr::SCLOC(stream, SRREC.h.main.handle, slot, area);
  if (slot != 0) datamgr::SCSET(SRREC.h.main.handle, slot, "LEVEL", "DECREASE", std::clamp(level, 0, 3));
}

}  // namespace simdb
