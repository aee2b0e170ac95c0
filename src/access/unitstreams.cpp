// The values of the streams a unit's data block names: made current through
// the stream slot module and read from their main records.
#include <algorithm>

#include "access/accessids.h"
#include "access/unittables.h"
#include "datamgr/workarray.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace accessif {

namespace {

// Offset words of the main record: the stream's real values (1 the
// temperature, 2 the pressure, 11 the total rate), its vapour and its
// liquid composition.
constexpr int32_t kMainValues = 34;
constexpr int32_t kVapourFractions = 36;
constexpr int32_t kLiquidFractions = 37;
constexpr int32_t kRate = 11;

}  // namespace

bool streamvalid(int32_t s) { return s >= 1 && s <= simdb::ISRNOS() && simdb::ISRSTA(s) >= simdb::kSrSimulation; }

bool streamset(int32_t s) {
  if (!streamvalid(s)) return false;
  simdb::SRSET(s, 0);
  return true;
}

double streamvalue(int hierarchy, int32_t word, int32_t k) {
  const int64_t h = simdb::srcurrent(hierarchy).handle;
  const int64_t w = datamgr::iw(h + word);
  return datamgr::dw((h + w) / 2 + k);
}

double streamtemp(int32_t s) { return streamset(s) ? streamvalue(2, kMainValues, 1) : kRealMissing; }

double streampres(int32_t s) { return streamset(s) ? streamvalue(2, kMainValues, 2) : kRealMissing; }

bool streamflows(int32_t s) { return streamset(s) && streamvalue(2, kMainValues, kRate) > 0.0; }

double flowingtemp(int32_t s) { return streamflows(s) ? streamvalue(2, kMainValues, 1) : kRealMissing; }

void streamkvalues(int32_t s, int32_t first) {
  if (!streamset(s)) return;
  const int32_t n = std::clamp(ACCESSIDS.ncomp, 0, kMaxComps);
  for (int32_t i = 1; i <= n; ++i) {
    const double y = streamvalue(2, kVapourFractions, i), x = streamvalue(2, kLiquidFractions, i);
    putreal(first + i - 1, x > 0.0 ? y / x : 1.0);
  }
}

}  // namespace accessif
