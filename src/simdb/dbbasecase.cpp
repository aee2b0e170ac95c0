#include <string>

#include "datamgr/errreport.h"
#include "datamgr/fixedtext.h"
#include "datamgr/textpack.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace simdb {

void DBBASECASE() {
  datamgr::FText<12> name;
  datamgr::UNPACKCH(std::span<const int32_t>(OLDPROBLEM.word).first(3), name.sp());
  int32_t status = 0;
  CASELOAD(name, 0, status);
  // Opening without the stored current case would leave the case-level
  // records and OLDCASE of an earlier open in place.
  if (status != 0) {
    datamgr::ERRREPORT("", "", "", std::string("Current case ").append(name.sv()).append(" is not in the case index"));
  }
}

}  // namespace simdb
