// Checks and the failure report shared by the slot-control routines.
#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/slotctl.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

void SCFAIL(std::string_view routine, std::string_view message) {
  ERRREPORT("SC", routine, USERCALLNAME.SC, message);
}

void SCCHEK(std::string_view routine, int32_t handle) {
  if (handle == 0 || handle == kCmFreedHandle) SCFAIL(routine, "SLOT CONTROL STRUCTURE DOES NOT EXIST");
}

int64_t SCSLOT(std::string_view routine, int32_t handle, int32_t k) {
  SCCHEK(routine, handle);
  const int32_t n = iw(int64_t{handle} + 2);
  if (k < 1 || k > n) {
    ERRVALUE("NUM ER", k);
    ERRVALUE("MAXIMUM", n);
    SCFAIL(routine, "BAD SLOT NUMBER");
  }
  return int64_t{handle} + 5 * int64_t{k};
}

}  // namespace datamgr
