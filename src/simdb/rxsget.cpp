// Loading reaction sets into their own core areas.
#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/messages.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "simdb/rxcurrent.h"
#include "simdb/rxslot.h"

namespace simdb {

bool rxsetcheck(std::string_view routine, int32_t setno, int32_t which, int32_t& status, datamgr::BLOCKPTR& p) {
  if (which < 1 || which > kRxSetAreas) {
    status = 1;
    datamgr::ISSUEMSG(kRxBadAreaMessage);
    return false;
  }
  status = 0;
  datamgr::FText<12> id;
  int32_t data[1] = {0};
  const bool found = entget(RXREC.h.setindex, setno, id.sp(), p, data);
  // A status of 1 is refused and 2 is the lowest that passes. A missing set is reported with
  // status 0.
  if (!found || data[0] <= 1) {
    status = 2;
    datamgr::ERRVALUE("REACTION SET", setno);
    datamgr::ERRVALUE("STATUS", found ? data[0] : 0);
    datamgr::ERRREPORT("RX", routine, datamgr::USERCALLNAME.RX.sv(), "BAD REACTION SET");
  }
  return true;
}

void RXSGET(int32_t setno, int32_t which, int32_t& status) {
  datamgr::USERCALLNAME.RX = "RXSGET";
  datamgr::BLOCKPTR p;
  if (!rxsetcheck("RXSGET", setno, which, status, p)) return;
  int32_t length = 0, handle = kUnset, read = 0;
  // The new block is read before the old area is freed, so both sets are in core for a moment.
  datamgr::SBRDC(length, handle, p, read);
  RxLoadedSet& s = RXCURRENT.loaded[which - 1];
  // The old set is freed without being written back; changes made to it are kept only if RXSFRE is
  // called first.
  if (s.handle != 0 && s.handle != kUnset) datamgr::CMFREI(s.handle);
  s.handle = handle;
  // The positions refer to the block just read, so they must be taken before another block becomes
  // current.
  s.int1 = datamgr::sbpos(datamgr::kSbInteger, 1);
  s.int2 = datamgr::sbpos(datamgr::kSbInteger, 2);
  s.setno = setno;
}

void RXSGET1(int32_t setno, int32_t /*ignored*/, int32_t& status) { RXSGET(setno, 1, status); }

}  // namespace simdb
