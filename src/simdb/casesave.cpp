#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/masterblock.h"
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
    int32_t entry = 0, status = 0;
    BLOCKPTR old;
    MBGET(s.casemb, "OLD", entry, old);
    FBSHRT(2, old, {kOldWords, OLDCASE.word, 0, {}, 0, {}, 0, {}}, status);
    MBPUT(s.casemb, "OLD", entry, old);
    CSSAVE(s.casemb);
    LPSAVE(s.casemb);
    RWSAVE(s.casemb);
    RXSAVE(s.casemb);
    SQSAVE(s.casemb);
    SRSAVE(s.casemb);
    UNSAVE(s.casemb);
    VSSAVE(s.casemb);
    SBWTA(s.casemb, s.casembptr, status);
    FBINAM(kFbiPut, s.caseindex, s.casename, 0, entry, s.casembptr, {}, status);
  }
  s.casename.blank();
}

}  // namespace simdb
