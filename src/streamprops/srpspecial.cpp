// The special-property steps of the stream property evaluation: the liquid's
// kinematic viscosity into the stream's main record and the requested
// generic and user special properties into its sub-records 31 and 12.
#include "streamprops/srpspecial.h"

#include <array>
#include <utility>

#include "datamgr/workarray.h"
#include "numerics/fuzzycmp.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"
#include "streamprops/spattrtables.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropreq.h"
#include "streamprops/spropstore.h"
#include "streamprops/srsubopen.h"
#include "streamprops/spvisc.h"

namespace streamprops {

namespace {

int64_t mainreal() { return simdb::srcurrent(2).real[0]; }

}  // namespace

// The two reference temperatures are the first two property constants of
// property 1's data (the values its callers pass along with it); a data
// block without two constants leaves main values 43 and 44 as they are.
void SRPKINEVISC(std::span<const double> x, int32_t count) {
  int32_t ierr = 0, basis = 0, notlinear = 0, method = 0, a = 0, b = 0;
  double r1 = 0.0, r2 = 0.0;
  SPROPOPEN(1, ierr);
  if (ierr == 0) SPROPFIND(1, 1, basis, notlinear, method, r1, r2, a, b, ierr);
  if (ierr != 0) return;
  const int32_t constants = sproptr(3);
  const bool two = sproptr(4) - constants >= 2;
  const double c1 = two ? datamgr::dw(int64_t{constants} + 1) : 0.0;
  const double c2 = two ? datamgr::dw(int64_t{constants} + 2) : 0.0;
  const std::array<std::pair<int, double>, 3> at{{{43, c1}, {44, c2}, {45, datamgr::dw(mainreal() + 1)}}};
  for (const auto& [k, t] : at) {
    if (k != 45 && !two) continue;
    double v = 0.0;
    if (method == 390) {
      SPROPBLEND(1, x, count, v, t);
    } else {
      SPROPCORR(method, basis, t, c1, c2, x, a, b, count, r1, r2, v);
    }
    datamgr::set_dw(mainreal() + k, v);
  }
}

void STSPRP(std::span<const double> x, int32_t count, int32_t kind, int32_t stream, double p) {
  const SpropRequest& rq = SPROPREQUEST;
  const int32_t sub = kind == 1 ? 31 : 12;
  SRSUBOPEN(sub, stream, "STSPRP");
  if (kind == 1) {
    SpAttrTable dimkind, t2, t3, t4, t5;
    SPATTRTABLES(dimkind, t2, t3, t4, t5);
    const int64_t values = simdb::SRPOINTERS.k11real1, words = simdb::SRPOINTERS.k11int1;
    for (int32_t k = 2; k <= 90; ++k) {
      if (k >= 54 && k <= 58) continue;
      const bool asked = rq.generic[k - 1] == 1;
      double v = kSpMissing;
      if (asked) SPROPGEN(k, x, count, v, p);
      if (asked && dimkind[static_cast<std::size_t>(k - 1)] == kSpDimTemperature && numerics::FUZZYCMP(v, 10.0) <= 0) v = kSpMissing;
      datamgr::set_dw(values + k, v);
      datamgr::iw(words + k) = asked ? rq.companion[k - 1] : 0;
    }
  } else {
    const int64_t values = simdb::SRPOINTERS.k12real1;
    for (int32_t k = 1; k <= 60; ++k) {
      double v = kSpMissing;
      if (rq.user[k - 1] > 0) SPROPUSER(rq.user[k - 1], x, count, v);
      datamgr::set_dw(values + k, v);
    }
  }
  int32_t st = 0;
  simdb::SRSUBIO(2, sub, 1, st);
}

}  // namespace streamprops
