// STRMCOPY, STRMFEEDCOPY and STRMHCOPY: copies between stream records.
#include "flashdrv/strmcopy.h"

#include <cstdlib>

#include "datamgr/workarray.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace flashdrv {

void STRMCOPY(int32_t source, int32_t& work) {
  // A nonzero work is reused as it stands, so a caller that passes back the number it received
  // creates no second temporary stream.
  if (work == 0) {
    int32_t status = 0;
    simdb::SRCREA(simdb::kSrTemporary, "    ", work, status);
  } else {
    simdb::SRSET(work, 0);
  }
  STRMFEEDCOPY(source, work);
}

void STRMFEEDCOPY(int32_t source, int32_t dest) {
  using datamgr::dw;
  using datamgr::iw;
  using datamgr::set_dw;
  simdb::SRSET(dest, 0);
  simdb::SRSETT(source);
  // Set 2 is the primary current stream, here the destination, and set 1 the secondary, the
  // source; both must be selected before their positions are used.
  const simdb::SrCurrentSet& to = simdb::srcurrent(2);
  const simdb::SrCurrentSet& from = simdb::srcurrent(1);

  const auto copy = [](int32_t dst, int32_t src, int32_t n) {
    for (int32_t i = 1; i <= n; ++i) set_dw(int64_t{dst} + i, dw(int64_t{src} + i));
  };
  copy(to.real[0], from.real[0], 95);
  const int32_t nc = simdb::probdim(simdb::kPdVectorLength);
  const bool solids =
      simdb::probdim(simdb::kPdSolidsSwitch1) > 0 || simdb::probdim(simdb::kPdSolidsSwitch2) > 0;
  for (int s = 2; s <= (solids ? 5 : 4); ++s) copy(to.real[s - 1], from.real[s - 1], nc);

  const auto word = [](const simdb::SrCurrentSet& set, int k) -> int32_t& { return iw(int64_t{set.int1} + k); };
  word(to, 1) = source;
  word(to, 20) = word(from, 20);
  // A source word of 3 or -3 gives -3 either way, so a copy of a copy stays marked as not flashed.
  // The 64-bit absolute value keeps the smallest int32_t from overflowing.
  word(to, 8) = static_cast<int32_t>(-std::llabs(int64_t{word(from, 8)}));
  word(to, 10) = 0;
  word(to, 31) = word(from, 31);
}

void STRMHCOPY(int64_t from, int64_t to) {
  // Positions start before value 1, so k is the value's own number.
  for (int k : {7, 8, 12, 15, 17, 18, 20, 22, 26, 28, 32, 34, 36, 38}) datamgr::set_dw(to + k, datamgr::dw(from + k));
}

}  // namespace flashdrv
