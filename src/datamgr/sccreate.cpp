// Creating and deleting slot-control structures.
#include <cstdint>

#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/slotctl.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

void SCCREA(int32_t level_option, int32_t hierarchy_option, int32_t nslots, int32_t& handle) {
  USERCALLNAME.SC = "SCCREA";
  if (level_option < 0) {
    ERRVALUE("OPTION", level_option);
    SCFAIL("SCCREA", "BAD LEVEL OPTION");
  }
  if (hierarchy_option < 0 || hierarchy_option > 2) {
    ERRVALUE("OPTION", hierarchy_option);
    SCFAIL("SCCREA", "BAD HIERARCHY OPTION");
  }
  if (nslots < 1) {
    ERRVALUE("NUM ER", nslots);
    SCFAIL("SCCREA", "BAD NUMBER OF SLOTS");
  }
  if (handle != kCmFreedHandle) SCFAIL("SCCREA", "SLOT CONTROL STRUCTURE ALREADY EXISTS");

  // A size beyond 32 bits cannot be had either.
  const int64_t words = 5 * int64_t{nslots} + 5;
  const int32_t h = words <= INT32_MAX ? ICMGTI(static_cast<int32_t>(words), 10) : 0;
  if (h == 0) SCFAIL("SCCREA", "NO MEMORY AVAILABLE FOR SLOT CONTROL STRUCTURE");

  iw(int64_t{h} + 1) = 0;
  iw(int64_t{h} + 2) = nslots;
  iw(int64_t{h} + 3) = 0;
  iw(int64_t{h} + 4) = level_option;
  iw(int64_t{h} + 5) = hierarchy_option;
  for (int64_t b = int64_t{h} + 5; b < int64_t{h} + words; b += 5) {
    iw(b + 1) = -1;
    iw(b + 2) = 0;
    iw(b + 3) = 0;
    iw(b + 4) = 0;
    iw(b + 5) = 0;
  }
  handle = h;
}

void SCKILL(int32_t& handle) {
  USERCALLNAME.SC = "SCKILL";
  SCCHEK("SCKILL", handle);
  const int32_t n = iw(int64_t{handle} + 2);
  for (int32_t k = 1; k <= n; ++k) {
    int32_t& area = iw(int64_t{handle} + 5 * int64_t{k} + 3);
    if (area != 0) CMFREI(area);
  }
  CMFREI(handle);
}

}  // namespace datamgr
