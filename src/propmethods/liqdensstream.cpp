// LIQDENSITY: the liquid densities of a stream, its free water included.
#include <algorithm>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/drycells.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;

double liquidwater(double t, double p, double pref) {
  double v = 0.0, unused = 0.0;
  WPROP(kWpVolume, THSETHEAD.setopt[2], t, p, v, unused, kWpLiquid, THSETHEAD.setopt[1], 0, 0, pref);
  return 1.0 / v;
}

// Components passed to LIQMOLDENS: the vapour-side ones for the methods of
// the vapour-side components when the counts differ (a liquid-only
// component present then ends the run), else all liquid-side ones.
int32_t liquidcount(int32_t code, const std::vector<double>& x) {
  const int32_t ncv = simdb::probdim(simdb::kPdVapourCount), ncl = simdb::probdim(simdb::kPdLiquidCount);
  if (ncv == ncl) return ncl;
  const bool vapourside = ISMETHXCOMP(code) || code == 110 || code == 203 || code == 204 || (code >= 211 && code <= 214);
  if (!vapourside) return ncl;
  for (int32_t i = ncv; i < ncl; ++i) {
    if (x[static_cast<std::size_t>(i)] > 0.0) {
      datamgr::ISSUEMSG(1030001098);
      datamgr::MSGABORT(1990020005, "LIQDENSITY");
    }
  }
  return ncv;
}

void liqdensity(int32_t stream, double& rhohc, double& rhol, double& rhohw, double& fdry, double& ftot, double& fl,
                int32_t& status) {
  status = 0;
  simdb::SRSETT(stream);
  const simdb::SrCurrentSet& s = simdb::srcurrent(1);
  auto word = [&](int k) { return datamgr::dw(int64_t{s.real[0]} + k); };
  rhohc = rhol = rhohw = kDensMissing;
  fdry = ftot = fl = 0.0;
  double rhow = kDensMissing;
  const double t = word(1), p = word(2), fw = word(14), flhc = word(25);
  if (!(fw + flhc > 0.0)) {
    status = 3;
    return;
  }
  const int32_t ncl = simdb::probdim(simdb::kPdLiquidCount);
  std::vector<double> x(static_cast<std::size_t>(ncl));
  for (int32_t i = 0; i < ncl; ++i) x[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{s.real[3]} + i + 1);
  PMSTATECHECK("LIQDENSITY", t, p, static_cast<int32_t>(x.size()), x);
  const int32_t w = THSETHEAD.fwpos;
  const double xw = w > 0 && w <= ncl ? std::min(x[static_cast<std::size_t>(w - 1)], 1.0) : 0.0;

  int32_t mstatus = 0;
  if (w > 0 && (flhc < 1e-20 || (flhc > 0.999999 && xw > 0.999999))) {
    rhol = liquidwater(t, p, 0.0);  // water alone
    ftot = fw + flhc;
  } else {
    const int32_t n = liquidcount(METHODCODES.liqdens.code, x);
    LIQMOLDENS(n, t, p, std::span<const double>(x).first(static_cast<std::size_t>(n)), rhohc, mstatus);
    if (w > 0) {
      DRYCELLS.drypres = DRYCELLS.dryfrac * p;
      rhow = liquidwater(t, p, DRYCELLS.drypres);
    }
    if (rhow > -1e35 && rhohc > -1e35) {
      const double a = (1.0 - xw) * flhc / rhohc, b = flhc * xw;
      rhol = (fw + flhc) / ((fw + b) / rhow + a);
      rhohw = flhc / (b / rhow + a);
      ftot = fw + flhc;
      fl = flhc;
      fdry = DRYCELLS.dryfrac * flhc;
    } else {
      rhol = rhohw = rhohc;
      fdry = ftot = fl = fw + flhc;
    }
  }
  datamgr::set_dw(int64_t{s.real[0]} + 10, rhol > -1e35 ? p / (kR * t * rhol) : 1.0);
  if (mstatus == 1) status = 4;
  if (mstatus == 2) status = 2;
}

}  // namespace

void LIQDENSITY(int32_t stream, double& rhohc, double& rhol, double& rhohw, double& fdry, double& ftot, double& fl,
                int32_t& status) {
  const double stamp = datamgr::TIMERENTER(kTimeLIQDENSITY);
  liqdensity(stream, rhohc, rhol, rhohw, fdry, ftot, fl, status);
  datamgr::TIMERLEAVE(kTimeLIQDENSITY, stamp);
}

}  // namespace propmethods
