// Making a stream current: the slot of its main record, the set-up of a
// current stream, the current-stream words, and the release of a slot.
#include <algorithm>

#include "datamgr/errreport.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/timing.h"
#include "datamgr/usercall.h"
#include "simdb/dbstate.h"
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

}  // namespace

void srfail(std::string_view routine, std::string_view message) {
  datamgr::ERRREPORT("SR", routine, datamgr::USERCALLNAME.SR, message);
}

void srcurdrop(int32_t stream) {
  for (SrCurrentSet& set : SRCURRENT.set) {
    if (set.number == stream) set.number = 0;
  }
}

void srwriteback(int32_t stream, int32_t area) {
  datamgr::FText<12> key;
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, SRREC.h.index, stream, key.sp(), p, data, status);
  // A stream whose index entry is gone has nowhere to go, and a database
  // attached for reading only is never written: the stored record stands.
  if (status != 0 || DBSTATE.mode == kDbReadOnly) return;
  datamgr::SBWTC(area, p, status);
  datamgr::FBINUM(datamgr::kFbiPut, SRREC.h.index, stream, key.sp(), p, data, status);
}

void SRSLOT(int32_t stream, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status) {
  for (;;) {
    datamgr::SCFIND(stream, length, hierarchy, SRREC.h.main.handle, slot, area, status);
    if (slot == 0) {
      datamgr::ERRVALUE("STREAM", stream);
      srfail("SRSLOT", "NO SLOTS AVAILABLE");
    }
    if (status <= 0) break;
    // Another stream's modified record leaves the slot.
    srwriteback(status, area);
    srcurdrop(status);
  }
  // An unmodified record may have left the slot as well.
  srcurcheck(stream);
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
  const int32_t level = mode % 10;
  const int32_t write = 1 - mode / 10;

  datamgr::FText<12> key;
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0}, status = 1;
  if (stream > 0) datamgr::FBINUM(datamgr::kFbiGet, SRREC.h.index, stream, key.sp(), p, data, status);
  // A stream needs an entry, a status of 2 or more and a main record.
  if (status != 0 || data[0] <= 1 || p(8) == kNone || p(4) <= 0) {
    datamgr::ERRVALUE("STREAM", stream);
    datamgr::ERRVALUE("STATUS", status != 0 ? 0 : data[0]);
    srfail("SRSTUP", "BAD STREAM NUMBER");
  }

  int32_t slot = 0, area = 0;
  SRSLOT(stream, hierarchy, p(4), slot, area, status);
  if (status == -1) {
    int32_t length = p(4);
    datamgr::SBRDC(length, area, p, status);
  }
  SRCURSET(stream, hierarchy, area);
  datamgr::SCSET(SRREC.h.main.handle, slot, "LEVEL", "INCREASE", level);
  datamgr::SCSET(SRREC.h.main.handle, slot, "WRITE", "INCREASE", write);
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
