// STRMPHVOL: phase volume flows from the phase densities.
#include "streamprops/strmphvol.h"

#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/liqdensity.h"
#include "propmethods/vapdensity.h"
#include "simdb/srcurrent.h"

namespace streamprops {

namespace {

// Turns phase amounts into volume flows: amount times molar rate over density, so 0.4 of a rate of
// 100 at density 2 gives 20. The caller takes the rate and phase fractions from the current
// stream, asks the density routines for the phases present, and adds vapour and liquid into the
// totals. The stream must already be current.
double flow(double amount, double rate, double density) { return density > 0.0 ? amount * rate / density : 0.0; }

}  // namespace

void STRMPHVOL(double& totdry, double& tot, double& vapdry, double& vap, double& liqdry, double& liq,
               int32_t& status) {
  const double stamp = datamgr::TIMERENTER(kTimeSTRMPHVOL);
  totdry = tot = vapdry = vap = liqdry = liq = 0.0;
  status = 0;
  const simdb::SrCurrentSet& cur = simdb::srcurrent(2);
  const auto r = [&](int k) { return datamgr::dw(int64_t{cur.real[0]} + k); };
  const double rate = r(11);
  if (cur.number != 0 && rate > 0.0) {
    if (r(19) > 0.0) {
      double rhod = 0.0, rhov = 0.0, dryvf = 0.0, vf = 0.0;
      int32_t st = 0;
      propmethods::VAPDENSITY(cur.number, rhod, rhov, dryvf, vf, st);
      vapdry = flow(dryvf, rate, rhod);
      vap = flow(vf, rate, rhov);
    }
    // Free water alone is enough to enter here, since the liquid total counts it even without
    // hydrocarbon liquid.
    if (r(25) + r(14) > 0.0) {
      double rhohc = 0.0, rhol = 0.0, rhohw = 0.0, fdry = 0.0, ftot = 0.0, fl = 0.0;
      int32_t st = 0;
      propmethods::LIQDENSITY(cur.number, rhohc, rhol, rhohw, fdry, ftot, fl, st);
      liqdry = flow(fdry, rate, rhohc);
      liq = flow(ftot, rate, rhol);
    }
    totdry = vapdry + liqdry;
    tot = vap + liq;
  }
  datamgr::TIMERLEAVE(kTimeSTRMPHVOL, stamp);
}

}  // namespace streamprops
