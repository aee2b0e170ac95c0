// The phase mass balance of a stream.
#include "streamprops/strmphasemass.h"

#include <algorithm>

#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "propmethods/thsethead.h"

namespace streamprops {

namespace {

// Splits a stream into phases by mole and by mass. The stream is made current, its phase fractions
// are cleaned and normalised, molecular weights are summed from the composition sectors, and mole
// fraction times weight gives the mass shares. Without a molar rate the result is either pure
// other solids or missing throughout with status 1.
constexpr double kMissing = -1.5e35;

using flashdrv::rv;

// sum MW_i x_i of composition sector `sector` (1 to 4) over n components.
double molweight(int sector, int32_t n) {
  double s = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double x = datamgr::dw(int64_t{simdb::srcurrent(2).real[sector]} + i);
    const double mw = propmethods::compconst(propmethods::kCompMw, i);
    // A missing weight is left out of the sum; adding -1.5e35 would swamp the real terms.
    if (x > 0.0 && mw > -1e35) s += mw * x;
  }
  return s;
}

// Snaps traces to a clean phase: 5e-7 becomes 0 and 0.9999995 becomes 1. The caller divides by the
// new sum afterwards.
double held(double f) { return f < 1e-6 ? 0.0 : f > 0.999999 ? 1.0 : f; }

}  // namespace

void STRMPHASEMASS(int32_t stream, PhaseMass& m, int32_t& status) {
  status = 0;
  simdb::SRSET(stream, 0);
  const double rate = rv(11), other = rv(35);
  m.vap = held(rv(19));
  m.hc = held(rv(25));
  m.water = held(rv(14));
  m.solid = held(rv(31));
  const double sum = m.vap + m.hc + m.water + m.solid;
  if (sum > 1e-6) {
    for (double* f : {&m.vap, &m.hc, &m.water, &m.solid}) *f /= sum;
  }
  m.liq = m.hc + m.water;
  if (rate > 0.0) {
    const int32_t nt = simdb::probdim(simdb::kPdVectorLength);
    m.mwvap = molweight(2, std::min(simdb::probdim(simdb::kPdVapourCount), nt));
    const double mwhc = molweight(3, std::min(simdb::probdim(simdb::kPdLiquidCount), nt));
    m.mwsolid = m.solid > 0.0 ? molweight(4, nt) : 0.0;
    const int32_t wpos = propmethods::THSETHEAD.waterpos;
    const double mwwater = wpos > 0 ? propmethods::compconst(propmethods::kCompMw, wpos) : 0.0;
    const double mv = m.mwvap * m.vap, ml = mwhc * m.hc, mw = mwwater * m.water, ms = m.mwsolid * m.solid;
    m.mwtotal = mv + ml + mw + ms;
    m.mwliq = m.liq > 1e-6 ? (ml + mw) / m.liq : 0.0;
    // Other solids have mass but no moles, so their mass per mole of stream joins the divisor:
    // mwtotal 50, other 100 and rate 10 give u = 1/60, leaving mother = 1 - 50/60 = 1/6.
    const double u = m.mwtotal < 1e-10 || rate < 1e-10 ? 0.0 : 1.0 / (m.mwtotal + other / rate);
    m.mvap = u * mv;
    m.mhc = u * ml;
    m.mwater = u * mw;
    m.mmwsolid = u * ms;
    m.mother = 1.0 - m.mvap - m.mhc - m.mwater - m.mmwsolid;
    m.mliq = m.mhc + m.mwater;
    m.msolids = m.mmwsolid + m.mother;
    // Water is tested before liquid because mliq contains mwater; in the other order pure water
    // would be reported as 2.
    m.dominant = m.mvap > 0.999999 ? 1 : m.mwater > 0.999999 ? 5 : m.mliq > 0.999999 ? 2 : m.msolids > 0.999999 ? 3 : 0;
    return;
  }
  if (other > 0.0) {
    m = PhaseMass{};
    m.msolids = 1.0;
    m.mother = 1.0;
    m.dominant = 3;
    return;
  }
  // The values follow the declaration order of PhaseMass, so a field added there needs its place
  // here too.
  m = PhaseMass{kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing,
                kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, -2111111111};
  status = 1;
}

}  // namespace streamprops
