/*
 * Puts the report writer back to its start: the whole state is cleared first, so the non-zero
 * defaults and the -1 units must be set after it.
 */
#include <algorithm>

#include "access/rptstate.h"
#include "datamgr/diskblocks.h"
#include "datamgr/dmstartup.h"

namespace accessif {

void RPTRESET() {
  datamgr::TRACEUNITSET(-1);
  auto& r = RPTSTATE;
  r = RptState{};  // every text blank, every counter and table 0
  r.mode = kRptPaged;
  r.channel = 1;
  r.style = 1;
  r.headindex = 1;
  r.pagelines = 59;
  r.budget = 22;
  r.eject = std::string_view("\f\f ");
  for (auto& c : r.chan) c.unit = -1;
  std::fill_n(r.copyrec, kRptCopyRecords, datamgr::kNoBlock);
}

}  // namespace accessif
