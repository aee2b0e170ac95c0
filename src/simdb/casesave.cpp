/*
 * Ends the current case. A read-only database just clears the case records; otherwise they are
 * saved into casemb, the block is written, and its pointer is then indexed under the case name.
 */
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/reccase.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"

namespace simdb {

void CASESAVE() {
  using namespace datamgr;
  auto& s = DBSTATE;
  if (s.casename == "") return;
  if (dbreadonly(s.mode)) {
    CSCLEAR();
    LPCLEAR();
    RWCLEAR();
    RXCLEAR();
    SQCLEAR();
    SRCLEAR();
    UNCLEAR();
    VSCLEAR();
  } else {
    oldwrite(s.casemb, OLDCASE);
    CSSAVE(s.casemb);
    LPSAVE(s.casemb);
    RWSAVE(s.casemb);
    RXSAVE(s.casemb);
    SQSAVE(s.casemb);
    SRSAVE(s.casemb);
    UNSAVE(s.casemb);
    VSSAVE(s.casemb);
    int32_t entry = 0, status = 0;
    SBWTA(s.casemb, s.casembptr, status);
    FBINAM(kFbiPut, s.caseindex, s.casename, 0, entry, s.casembptr, {}, status);
  }
  // The blank name makes a second call return at once.
  s.casename.blank();
}

}  // namespace simdb
