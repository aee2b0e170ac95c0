#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "platform/journal.h"
#include "propmethods/mdload.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcurrent.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/reccase.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"
#include "simdb/srcurrent.h"

namespace simdb {

void DBRESETHOOK() {}

void DBRESET() {
  // An update that an earlier open never committed is undone: what that open
  // wrote is discarded, as its fatal stop would have discarded it.
  platform::journal_rollback();
  STDCONDRESET();
  DBDEFAULTS();
  datamgr::TEXTCLEAR();
  datamgr::CLOCKRESET();
  DBRESETHOOK();
  for (int k = 1; k <= kFileUnitWords; ++k) {
    if (k != kFuScratch) fileunit(k) = -1;
  }
  // Nothing of an earlier open's database, support file or current case
  // survives: the start-up before the reset re-initialised core memory, so
  // the handles the case-level records hold (a read-only close releases
  // none of them) name nothing, and an open that finds no current case to
  // load must not read through them.
  DBSTATE = DbState{};
  SUPSTATE = SupState{};
  OLDPROBLEM = OldRecord{};
  OLDCASE = OldRecord{};
  CSREC = {};
  LPREC = {};
  RWREC = {};
  RWWORDS = {};
  RXREC = {};
  SQREC = {};
  SRREC = {};
  UNREC = {};
  VSREC = {};
  srcurclear();
  // The method set loaded last and the cached method and correlation data
  // belong to the earlier database: the next selection loads afresh.
  propmethods::THSETHEAD.loadedset = -1;
  propmethods::THSETHEAD.namedset = 0;
  propmethods::MDCACHERESET();
  propmethods::XPFINDRESET();
}

}  // namespace simdb
