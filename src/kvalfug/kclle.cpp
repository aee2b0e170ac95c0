// KCLLE: the liquid-liquid distribution of the components between two
// given liquids, for the liquid-liquid split routines.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"
#include "kvalfug/spliq.h"
#include "kvalfug/swlayout.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "propmethods/nodataline.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"

namespace kvalfug {

namespace {

// Words count from 1 at the current integer base, so the same call reads another method's block
// once idatabase has been moved.
int32_t mdint(int32_t j) { return datamgr::iw(int64_t{propmethods::METHODDATA.idatabase} + j); }

// Scales x in place, so the caller's composition changes; a zero sum is left alone, which avoids a
// division by zero.
void normalise(std::span<double> x, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += x[i];
  if (s != 0.0 && std::fabs(s - 1.0) > 1e-14)
    for (int32_t i = 0; i < n; ++i) x[i] /= s;
}

// The correlation of data type 1907 for component i: v and dv/dT.
void corr1907(int32_t i, double t, double p, double& v, double& dv) {
  // A value of 0 is what the callers take as no correlation for the component.
  v = dv = 0.0;
  constexpr int32_t type = propmethods::kXpLiquidKCorrelation;
  propmethods::XPCALC(type, propmethods::XPSETNUMBER(type), 1, i, 1, 0, t, p, std::span<double, 1>(&v, 1),
                      std::span<double, 1>(&dv, 1));
}

}  // namespace

// Fills phi1 and phi2 per component and kll as phi2/phi1. Modes 0 and 1 get them from fugacity or
// activity coefficients, 2 from the user routine and 4 from the correlation alone; mode 3 or set
// option 21 lays the correlation over whatever is there. With skip 1 or 2 that liquid is not
// evaluated and its stored values are used as they stand. x1 and x2 may be renormalised in place.
void KCLLE(std::span<int32_t> flags, int32_t mode, int32_t nc, int32_t ncv, double p, double t,
           std::span<double> x1, std::span<double> x2, std::span<const double> y, std::span<double> kll,
           std::span<double> phi1, std::span<double> phi2, double& z1, double& z2, int32_t skip, int32_t& status) {
  const double stamp = datamgr::TIMERENTER(kTimeKCLLE);
  const int32_t c = propmethods::methlist(propmethods::kPosKValue2);
  int32_t act = mode;
  // For these methods the method code, not the caller's mode, decides between the ln phi and
  // activity results.
  if (propmethods::ISMETH72X(c)) act = propmethods::ISACTMETH(c) ? 1 : 0;
  status = 0;
  propmethods::KValueEntry& ke = propmethods::METHODCODES.kvalue;
  // The shared option word holds the second K-value method's sub-option during the call; finish
  // puts the first method's back, so every exit has to go through it.
  ke.option = propmethods::optlist(propmethods::kPosKValue2) % 10;
  const auto n = static_cast<std::size_t>(nc);
  TwoLiqRec& r = TWOLIQREC;
  TWOLIQSIZE(n);
  FlActVecs& av = FLACTVECS;
  if (av.acdlngt.size() < n) av.acdlngt.resize(n, 0.0);
  if (av.aclng.size() < n) av.aclng.resize(n, 0.0);
  auto finish = [&]() {
    ke.option = propmethods::optlist(propmethods::kPosKValue) % 10;
    datamgr::TIMERLEAVE(kTimeKCLLE, stamp);
  };

  // A distribution by the correlation in a database without its data
  // fails; the outputs keep what they held.
  const bool correl = mode == 3 || mode == 4 || propmethods::setoption(21) > 0;
  if (correl && !propmethods::XPREADY(propmethods::kXpLiquidKCorrelation)) {
    status = 2;
    finish();
    return;
  }
  if (mode == 4) {
    for (int32_t i = 1; i <= nc; ++i) {
      double v = 0.0, dv = 0.0;
      corr1907(i, t, p, v, dv);
      if (v <= 0.0) {
        flags[i - 1] = 0;
      } else {
        // With phi1 at 1, phi2 carries the whole distribution, and dv/v is the temperature
        // derivative of ln kll.
        flags[i - 1] = 1;
        phi1[i - 1] = 1.0;
        phi2[i - 1] = kll[i - 1] = v;
        av.acdlngt[i - 1] = dv / v;
      }
    }
    finish();
    return;
  }
  const bool unset = vllectl(kVllFugacity) == 0;
  if (mode < 2 && skip != 1) {
    normalise(x1, nc);
    int32_t num = 0;
    FLCALC(nc, x1, r.l1, t, p, z1, 0, flags, 0, status, num);
    // A component that FLCALC leaves unflagged gets a neutral 1. The activity results come from
    // the shared aclng, so phi1 has to be taken before the second liquid is evaluated.
    if (status == 0)
      for (std::size_t i = 0; i < n; ++i)
        phi1[i] = unset && flags[i] == 0 ? 1.0 : std::exp(act == 0 ? r.l1[i] : av.aclng[i]);
  }
  if (mode < 2 && skip != 2) {
    normalise(x2, nc);
    int32_t num = 0;
    FLCALC(nc, x2, r.l2, t, p, z2, 0, flags, 0, status, num);
    if (status == 0) {
      for (std::size_t i = 0; i < n; ++i) {
        if (unset && flags[i] == 0) {
          phi2[i] = kll[i] = 1.0;
        } else if (act == 0) {
          phi2[i] = std::exp(r.l2[i]);
          // Subtracting logarithms and bounding the difference keeps kll finite even where
          // phi2/phi1 would overflow or divide by zero.
          kll[i] = std::exp(std::clamp(r.l2[i] - r.l1[i], -kLnKClip, kLnKClip));
        } else {
          phi2[i] = std::exp(av.aclng[i]);
          kll[i] = phi2[i] / phi1[i];
        }
      }
    }
  }
  // The special liquid methods replace the distribution of their species by
  // the ratio of their vapour-liquid K-values against the two liquids.
  // A sour-water block without its data (the check of the K-value
  // dispatcher) fails the evaluation, with one line.
  const bool sour = c == 503 || c == 510;
  // The record holds fractions of -1 when there is one liquid, so this test also rejects that
  // state.
  const bool split = r.fracl1 > 5e-7 && r.fracl2 > 5e-7;
  if (split && sour && !swdatapresent(c, ncv, nc)) {
    propmethods::NODATALINE("SOUR-WATER DATA FOR THE LIQUID-LIQUID METHOD " + std::to_string(c));
    status = 2;
  } else if (split && (sour || c == 511)) {
    propmethods::MethodData& md = propmethods::METHODDATA;
    const int32_t ib = md.idatabase, rb = md.rdatabase;
    // From here to the restore below, mdint and the called routines read the second method's
    // block; an exit in between would leave the bases shifted for later callers.
    md.idatabase += swintshift(ncv);
    md.rdatabase += swrealshift(ncv);
    const propmethods::RealVec lv = kwork(kLnPhiV);
    std::vector<double> dkdt(n, 0.0);
    // Sets kll to k2/k1 and rebuilds phi2 to match. With phi1 = 2, phiv = 0.5 and k2 = 1, k1 is 4,
    // kll 0.25 and phi2 0.5, which is again phi1 times kll. If either K-value is not positive, it
    // returns false and leaves kll and phi2 as they were.
    auto update = [&](int32_t i) {
      const double phiv = std::exp(std::clamp(lv.get(static_cast<std::size_t>(i) - 1), -30.0, 30.0));
      const double k1 = phi1[i - 1] / phiv, k2 = r.k2[i - 1];
      r.k1[i - 1] = k1;
      if (k1 <= 0.0 || k2 <= 0.0) return false;
      const double dd = std::log(k2) - std::log(k1);
      kll[i - 1] = dd > 30.0 ? std::exp(30.0) : dd < -30.0 ? std::exp(-30.0) : k2 / k1;
      r.l2[i - 1] = std::log(phiv * kll[i - 1] * k1);
      phi2[i - 1] = std::exp(std::clamp(r.l2[i - 1], -30.0, 30.0));
      return true;
    };
    auto present = [&](int32_t i) { return i > 0 && i <= nc && (!unset || flags[i - 1] != 0); };
    if (c == 503) {
      // Words 1 to 4 of the block are component positions; a species whose update is refused just
      // keeps its earlier distribution.
      KSOURW(nc, t, p, 0.0, x2, y, r.k2, c, dkdt, 0);
      for (int32_t w = 1; w <= 4; ++w)
        if (present(mdint(w))) update(mdint(w));
    } else if (c == 510) {
      // A speciation that did not settle gives no distribution.
      const bool failed = KSOURW(nc, t, p, 0.0, x2, y, r.k2, c, dkdt, 0) != 0;
      if (failed) status = 2;
      const int32_t ns = failed ? 0 : mdint(1);
      for (int32_t s = 1; s <= ns; ++s) {
        // The order list gives a slot number and word 1 + slot gives the component, so slot 3 is
        // looked up in word 4. Unlike method 503, one refused update fails the evaluation.
        const int32_t i = mdint(1 + mdint(kSwOrderWord - 1 + s));
        if (present(i) && !update(i)) {
          status = 2;
          break;
        }
      }
    } else {
      // Word 2 is an offset within the block; at 0 or below, the fugacity-based distribution
      // stands.
      const int32_t off = mdint(2);
      if (off > 0) {
        double hex = 0.0;
        SPLIQCALL(nc, t, p, x2, r.k2, dkdt, 0, 1, hex);
        for (int32_t i : {mdint(off + 3), mdint(off + 4)})
          if (i != 0 && present(i)) update(i);
      }
    }
    md.idatabase = ib;
    md.rdatabase = rb;
  }
  if (mode == 2) {
    std::vector<double> area(n, 0.0);
    double zl = 0.0, zv = 0.0;
    int32_t handled = 0;
    addons::UKHSDISP(c, 2, 1, 2, nc, area, x1, x2, t, p, 0, zl, zv, handled);
    if (handled == addons::kUserUnavailable) {
      status = handled;  // the method is not available: the evaluation fails
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        phi1[i] = 1.0;
        // The floor of exp(-30) keeps kll above zero for later logarithms and divisions.
        phi2[i] = kll[i] = std::max(static_cast<double>(addons::USERADDCOM.ruser1[i]), std::exp(-30.0));
      }
    }
  }
  // Runs last so that a positive correlation value overrides the results above; the other
  // components keep theirs.
  if (correl) {
    for (int32_t i = 1; i <= nc; ++i) {
      double v = 0.0, dv = 0.0;
      corr1907(i, t, p, v, dv);
      if (v > 0.0) {
        phi1[i - 1] = 1.0;
        phi2[i - 1] = kll[i - 1] = v;
        av.acdlngt[i - 1] = dv / v;
      }
    }
  }
  // Callers see a single failure code, whichever step set the status.
  if (status != 0) status = 2;
  finish();
}

}  // namespace kvalfug
