// The solution-flags word of a unit, as the UNIT class gives it.
#include "access/undata.h"
#include "datamgr/workarray.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace accessif {

void UNSOLFLAGS(int32_t unit, int32_t& error, int32_t& flags) {
  error = 1;
  flags = 0;
  if (simdb::IUNSTA(unit) < 2) return;
  simdb::UNSET(unit, 10);
  flags = datamgr::iw(int64_t{simdb::uncurrent(2).int1} + 1);
  error = 0;
}

}  // namespace accessif
