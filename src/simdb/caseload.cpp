/*
 * Makes a named case current: CASESAVE ends the one before, the case index gives the new one's
 * pointer, and the case records are restored from the block read there.
 */
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/reccase.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"

namespace simdb {

void CASELOAD(std::string_view name, int32_t option, int32_t& status) {
  using namespace datamgr;
  auto& s = DBSTATE;
  CASESAVE();
  FText<12> key(name);
  if (key == "") key = "BASECASE";
  int32_t entry = 0;
  FBINAM(kFbiGet, s.caseindex, key, kFbiMustExist, entry, s.casembptr, {}, status);
  // The earlier case has already been ended, so returning here leaves no case current.
  if (status == 1) return;

  SBRDA(s.casemb, s.casembptr, status);
  s.casename = key;
  CSRESTORE(s.casemb, option);
  LPRESTORE(s.casemb, option);
  RWRESTORE(s.casemb, option);
  RXRESTORE(s.casemb, option);
  SQRESTORE(s.casemb, option);
  SRRESTORE(s.casemb, option);
  UNRESTORE(s.casemb, option);
  VSRESTORE(s.casemb, option);
  oldread(s.casemb, OLDCASE);
  status = 0;
}

}  // namespace simdb
