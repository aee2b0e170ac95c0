// Writing one real entry of a unit's data, loaded or stored.
#include <cstring>

#include "access/undata.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/unslot.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace streamprops {

// Status starts at 1 and turns 0 only after a write, so every early return reports that nothing
// was stored.
void unitputreal(int32_t unit, int32_t d, int32_t e, double value, int32_t& status) {
  status = 1;
  if (d < 1 || d > datamgr::kSbMax || e < 1) return;
  if (unitloaded(unit)) {
    const auto& u = accessif::UNITDATA;
    if (e > u.sect.rlen[d - 1]) return;
    datamgr::set_dw(int64_t{u.RBASE} + u.sect.rbase[d - 1] + e, value);
    status = 0;
    return;
  }
  int32_t reclen = 0, reckey = 0, part = 0, total = 0, key = 0, found = 0, nwords = 0, offset = 0;
  simdb::UNBLOCKS(unit, reclen, reckey, part, total, key);
  datamgr::SBDLOC(total, key, datamgr::kSbReal, d, found, nwords, offset);
  // A real fills two words, so a sector of nwords words holds nwords / 2 entries.
  if (found != 0 || e > nwords / 2) return;
  int32_t words[2];
  std::memcpy(words, &value, sizeof value);
  // Entry e takes words 2e - 1 and 2e of the sector: e = 3 starts at offset + 5.
  datamgr::FILPRT(2, words, 2, total, key, offset + 2 * e - 1);
  status = 0;
}

}  // namespace streamprops
