#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "platform/journal.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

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
  // Nothing of an earlier open's database, support file or current case survives.
  DBSTATE = DbState{};
  SUPSTATE = SupState{};
  OLDPROBLEM = OldRecord{};
  OLDCASE = OldRecord{};
}

}  // namespace simdb
