// Fetching a unit's data block for an attribute table: the unit becomes the
// current unit of hierarchy 3, the table copy describes its block, and the
// sectors of each kind are given as one array from the base of sector 1.
#include <algorithm>

#include "access/undata.h"
#include "datamgr/workarray.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"
#include "simdb/workhead.h"

namespace accessif {

namespace {

// Makes the bases of the first count sectors relative to that of sector 1
// and sums max(1, length) over them; first returns the base of sector 1.
void relative(std::span<int32_t> bases, std::span<const int32_t> lengths, int32_t count, int32_t& first,
              int32_t& total) {
  first = bases[0];
  total = 0;
  for (int32_t i = 0; i < count; ++i) {
    bases[i] = static_cast<int32_t>(int64_t{bases[i]} - first);
    total += std::max(1, lengths[i]);
  }
}

}  // namespace

void UNDATAFETCH(int32_t unit, int32_t kind, int32_t& flags) {
  simdb::UNSETC(unit);
  undataload(100 + 10 * kind + 3, unit);

  const simdb::UnCurrentSet& c = simdb::uncurrent(3);
  flags = datamgr::iw(int64_t{c.int1} + 1);
  auto& d = UNITDATA;
  d.VATBASE = c.vat1;
  d.ITEMCOUNT = simdb::WORKHEAD.unitems;
  relative(d.sect.ibase, d.sect.ilen, datamgr::sbnsect(datamgr::kSbInteger), d.IBASE, d.ITOTAL);
  relative(d.sect.rbase, d.sect.rlen, datamgr::sbnsect(datamgr::kSbReal), d.RBASE, d.RTOTAL);
}

}  // namespace accessif
