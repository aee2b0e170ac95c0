// The special-property steps of the stream property evaluation: the liquid's
// kinematic viscosity into the stream's main record and the requested
// generic and user special properties into its sub-records 31 and 12.
#include "streamprops/srpspecial.h"

#include <array>
#include <utility>

#include "datamgr/workarray.h"
#include "numerics/fuzzycmp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"
#include "streamprops/kinvisc.h"
#include "streamprops/spattrtables.h"
#include "streamprops/spblend.h"
#include "streamprops/spropreq.h"
#include "streamprops/srprop.h"
#include "streamprops/srsubopen.h"

namespace streamprops {

namespace {

int64_t mainreal() { return simdb::srcurrent(2).real[0]; }

}  // namespace

// At a reference temperature the problem does not set (not above 0) the
// stream's value stays as it is.
void SRPKINEVISC(std::span<const double> x, int32_t count) {
  const std::array<std::pair<int, double>, 3> at{{{43, simdb::probreal(kPdKinViscTemp1)},
                                                   {44, simdb::probreal(kPdKinViscTemp2)},
                                                   {45, datamgr::dw(mainreal() + 1)}}};
  for (const auto& [k, t] : at) {
    if (k != 45 && !(t > 0.0)) continue;
    double v = 0.0;
    if (SPKINVISC(t, x, count, v) != 0) return;  // the set does not define the property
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
