// DBBASECASE: loads the case that was current when the database was last
// closed.
#include "datamgr/fixedtext.h"
#include "datamgr/textpack.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace simdb {

void DBBASECASE() {
  datamgr::FText<12> name;
  datamgr::UNPACKCH(std::span<const int32_t>(OLDPROBLEM.word).first(3), name.sp());
  // A name missing from the case index leaves no case current: the reset
  // before the open left no case-level record or OLDCASE of an earlier open,
  // so the counts find no stream and no unit and the solution flag is 0.
  int32_t status = 0;
  CASELOAD(name, 0, status);
}

}  // namespace simdb
