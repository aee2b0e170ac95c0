// LIQDENSITY: the liquid densities of a stream, its free water included.
#include <algorithm>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/drycells.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methodcodes.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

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

// The stored value of the scalar entry of liquid n.
double block(int entry, int n) { return datamgr::dw(phptr(entry, n)); }
void setblock(int entry, int n, double v) { datamgr::set_dw(phptr(entry, n), v); }

// The liquid results an add-on package flash stored in the stream's
// sub-record kind 2 (values 2 and 3: the densities of liquid 1 and of the
// liquid), with two liquids into their blocks as well. rhos, x1 missing
// when the stream holds none.
void packageliquid(bool two, double t, double p, double& rhol, double& rhos) {
  int32_t read = 1;
  simdb::SRSUBIO(1, 2, 1, read);
  const auto& k2 = simdb::SRPOINTERS.k2;
  rhos = read == 0 ? datamgr::dw(k2[2]) : kDensMissing;
  const double x1 = read == 0 ? datamgr::dw(k2[1]) : kDensMissing;
  if (!two) {
    rhol = rhos;
    return;
  }
  const double a1 = block(kPhFraction, 1), a2 = block(kPhFraction, 2);
  rhol = x1 > 0.0 ? (rhos > 1e-20 ? 1.0 / (a1 / x1 + a2 / rhos) : x1) : rhos;
  const bool one = x1 > 1e-20;
  setblock(kPhAux, 1, one ? p / (kR * t * x1) : kDensMissing);
  setblock(kPhDensity, 1, one ? x1 : kDensMissing);
  setblock(kPhAux, 2, rhos > 1e-20 ? p / (kR * t * rhos) : kDensMissing);
  setblock(kPhDensity, 2, rhos > 1e-20 && one ? rhos : kDensMissing);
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

  // The stream's liquid sub-record: two liquids when both hold an amount.
  // Making the stream primary may move its record: set it up as the
  // secondary stream again then (it is still set up otherwise).
  const int32_t previous = simdb::srcurrent(2).number;
  if (previous != stream) {
    simdb::SRSET(stream, 10);
    simdb::SRSETT(stream);
  }
  int32_t read = 1;
  simdb::SRSUBIO(1, 3, 1, read);
  bool two = false;
  if (read == 0) {
    FLPHASEPTR();
    two = block(kPhFraction, 1) > 1e-20 && block(kPhFraction, 2) > 1e-20;
  }
  const auto restore = [&] {
    if (two) simdb::SRSUBIO(2, 3, 1, read);
    if (previous != stream && previous > 0) simdb::SRSET(previous, 0);
  };

  int32_t mstatus = 0;
  if (METHPACKAGE(methlist(1)) == 1) {
    double rhos = kDensMissing;
    packageliquid(two, t, p, rhol, rhos);
    rhohc = rhohw = rhol;
    fdry = ftot = fl = flhc;
    const double z = two ? rhol : rhos;
    datamgr::set_dw(int64_t{s.real[0]} + 10, z > 1e-20 ? p / (kR * t * z) : kDensMissing);
    if (!(rhol > 1e-20)) status = 4;  // nothing stored: no density to report
    return restore();
  }
  if (two) {
    // Two liquids: each from its own composition, mixed by their amounts.
    const int32_t n = liquidcount(METHODCODES.liqdens.code, x);
    double inverse = 0.0;
    for (int k = 1; k <= 2; ++k) {
      std::vector<double> xk(static_cast<std::size_t>(n));
      for (int32_t i = 0; i < n; ++i) xk[static_cast<std::size_t>(i)] = datamgr::dw(phptr(kPhComposition, k) + i + 1);
      double rho = kDensMissing;
      LIQMOLDENS(n, t, p, xk, rho, mstatus);
      setblock(kPhDensity, k, rho);
      inverse = rho > -1e35 && inverse >= 0.0 ? inverse + block(kPhFraction, k) / rho : -1.0;
    }
    rhol = rhohc = rhohw = inverse > 0.0 ? 1.0 / inverse : kDensMissing;
    fdry = ftot = fl = flhc;
  } else if (w > 0 && (flhc < 1e-20 || (flhc > 0.999999 && xw > 0.999999))) {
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
  // A density that could not be formed leaves the stream's compressibility
  // factor as it stands.
  if (rhol > -1e35) datamgr::set_dw(int64_t{s.real[0]} + 10, p / (kR * t * rhol));
  if (mstatus == 1) status = 4;
  if (mstatus == 2) status = 2;
  restore();
}

}  // namespace

void LIQDENSITY(int32_t stream, double& rhohc, double& rhol, double& rhohw, double& fdry, double& ftot, double& fl,
                int32_t& status) {
  const double stamp = datamgr::TIMERENTER(kTimeLIQDENSITY);
  liqdensity(stream, rhohc, rhol, rhohw, fdry, ftot, fl, status);
  datamgr::TIMERLEAVE(kTimeLIQDENSITY, stamp);
}

}  // namespace propmethods
