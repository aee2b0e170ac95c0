#include "datamgr/dmrecords.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/fiattach.h"
#include "datamgr/masterblock.h"
#include "platform/journal.h"
#include "propmethods/thsethead.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/recbp.h"
#include "simdb/reccomp.h"
#include "simdb/recglobals.h"
#include "simdb/recgom.h"
#include "simdb/recproblem.h"
#include "simdb/recth.h"

namespace simdb {

void DBCLOSE(int32_t detach) {
  using namespace datamgr;
  auto& s = DBSTATE;
  if (dbreadonly(s.mode) || s.discard) {
    DM2CLEAR();
    BPCLEAR();
    COCLEAR();
    NCCLEAR();
    PRCLEAR();
    THCLEAR();
    FBICLR(s.caseindex);
  } else {
    CASESAVE();
    oldwrite(s.mb, OLDPROBLEM);
    GOMSAVE(s.mb);
    DM2SAVE(s.mb);
    THSAVE(s.mb);
    BPSAVE(s.mb);
    COSAVE(s.mb);
    NCSAVE(s.mb);
    PRSAVE(s.mb);
    RGSAVE(s.mb);
    GCLSAVE(s.mb);
    GDBSAVE(s.mb);
    GDPSAVE(s.mb);
    GPRSAVE(s.mb);
    GSCSAVE(s.mb);
    GTISAVE(s.mb);
    GTOSAVE(s.mb);
    GLOBALSAVE(s.mb, kGlobalWords, s.global);
    FBIEND(s.caseindex, s.caseindexptr);
    int32_t status = 0;
    FBSHRT(2, s.caserec, {0, {}, 0, {}, 1, std::span(&s.caseindexptr, 1), 0, {}}, status);
    MBPUT(s.mb, "CASE", s.caseentry, s.caserec);
    dbmasterwrite(s.seq, s.mb, s.mbptr);
  }
  FIDTCH(s.seq, detach);
  // The detach's own writes (header, free-space map) go with the rest.
  if (s.discard) platform::journal_rollback();
  dbcommit();
  DBSCRATCHDEL();
  // Nothing of this attachment outlives the close: a later user of the
  // slots (another open, the builder) must not find its mode, and a flash
  // requested after the close must not find the set this database loaded.
  s.mode = 0;
  s.seq = -1;
  propmethods::THSETHEAD.loadedset = -1;
}

}  // namespace simdb
