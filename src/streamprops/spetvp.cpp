// SPETVP: the bubble-point pressure iteration with its Wilson start and
// the release of a stale bracket.
#include "streamprops/spetvp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "access/rptwrite.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "flashdrv/flashr.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"
#include "numerics/xextrp.h"
#include "propmethods/methoddata.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/propcachewords.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "streamprops/streamlabel.h"
#include "streamprops/vptrace.h"

namespace streamprops {

namespace {

constexpr double kGfTol = 1e-5;
constexpr int kMaxIter = 99;
constexpr double kTrivialBand = 1e-3;

// Sign classes of the release table: -1 below 0, +1 above, 0 at 0.
int sign(double v) { return v < 0.0 ? -1 : v > 0.0 ? 1 : 0; }

// Whether the sum was met by the trivial solution: vapour and liquid one
// phase, every component of the liquid but the free water (at least one)
// within 1e-3 of K = 1 (in ln K) and the two compressibility factors within
// 1e-3 of each other (a pure component's bubble point has K = 1 between a
// vapour and a liquid). A bubble point that close to its critical point
// gives no pressure worth reporting.
bool trivial(int32_t nc, int32_t fw, std::span<const double> z, std::span<const double> k, double zv, double zl) {
  if (!(std::fabs(zv - zl) <= kTrivialBand * std::max(std::fabs(zv), std::fabs(zl)))) return false;
  bool any = false;
  for (int32_t i = 1; i <= nc; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    if (i == fw || !(z[j] > 0.0)) continue;
    if (!(std::fabs(std::log(k[j])) <= kTrivialBand)) return false;
    any = true;
  }
  return any;
}

// The largest |ln(K x / y)| over the components of the liquid but the free
// water: K of the last evaluation, at the vapour y (as passed, normalised
// here), and the liquid NX as the evaluation normalised it. A bubble
// point's incipient vapour is the K x it gives: a sum of K x at 1 with a
// vapour that K x does not reproduce is no point of equilibrium.
double lnfgap(int32_t fw, std::span<const double> k, std::span<const double> y) {
  const propmethods::RealVec nx = kvalfug::kwork(kvalfug::kKvCompX);
  double sy = 0.0;
  for (double v : y) sy += v;
  double gap = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (static_cast<int32_t>(i) + 1 == fw || !(nx.get(i) > 0.0)) continue;
    const double d = std::fabs(std::log(k[i] * nx.get(i) * sy / y[i]));
    if (std::isnan(d)) return HUGE_VAL;
    gap = std::max(gap, d);
  }
  return gap;
}

// One K-value evaluation of the search: vapour y, liquid z at t and p.
void evaluate(int32_t nc, double t, double p, std::span<const double> z, std::span<const double> y,
              std::span<double> k, double& zv, double& zl) {
  zv = 1.0;
  zl = 0.0;
  int32_t phasesel = 12, pkg = 0, status = 0;
  kvalfug::KCALC(nc, nc, y, z, k, t, p, zv, zl, phasesel, 0, 1, pkg, 1, status);
}

// The water term of the sum: the smaller of XWD (as the last evaluation
// set it) and the free water's fraction of z; 0 without free water.
double waterterm(int32_t fw, std::span<const double> z) {
  return fw > 0 ? std::min(propmethods::THSETHEAD.xwsol, z[static_cast<std::size_t>(fw - 1)]) : 0.0;
}

// The K x term of component i (from 0) of an evaluation: K NX, for the
// free water K WATERX.
double kxterm(std::size_t i, int32_t fw, double waterx, const propmethods::RealVec& nx, std::span<const double> k) {
  return static_cast<int32_t>(i) + 1 == fw ? k[i] * waterx : k[i] * nx.get(i);
}

// A point met with pseudo roots allowed, brought onto the real roots: the
// pseudo roots can make a vapour and liquid of equal fugacities where the
// real phases are not at equilibrium, a little off the real point (a
// dense incipient vapour with one real root) or where there is none (both
// phases on pseudo roots above the mixture's critical point). From the
// point's pressure and vapour, the substitution of a bubble point (vapour
// K x, pressure times the sum of K x) with each phase on a real root of
// its own, until the sum lies within kGfTol of 1 and K x reproduces the
// vapour within kPointLnfTol, in at most kMaxIter evaluations; false
// where it ends without, or at the trivial solution. tvp, y and k leave
// as the last evaluation has them. Nothing to do where the search took
// real roots only.
bool onrealroots(int32_t nc, int32_t fw, double t, std::span<const double> z, std::span<double> y, std::span<double> k,
                 double& tvp) {
  const propmethods::MethodData& md = propmethods::METHODDATA;
  if (md.iseudi == 1 && md.iseudp == 1) return true;
  const propmethods::RealRootsOnly realroots;
  const auto n = static_cast<std::size_t>(nc);
  bool ok = false;
  for (int iter = 1; iter <= kMaxIter; ++iter) {
    double zv = 1.0, zl = 0.0;
    evaluate(nc, t, tvp, z, y, k, zv, zl);
    const propmethods::RealVec nx = kvalfug::kwork(kvalfug::kKvCompX);
    const double waterx = waterterm(fw, z);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += kxterm(i, fw, waterx, nx, k);
    if (std::fabs(sum - 1.0) <= kGfTol && lnfgap(fw, k, y.first(n)) <= flashdrv::kPointLnfTol) {
      ok = !trivial(nc, fw, z, k, zv, zl);
      break;
    }
    if (!(sum > 0.0)) break;
    for (std::size_t i = 0; i < n; ++i) y[i] = kxterm(i, fw, waterx, nx, k);
    tvp = std::clamp(tvp * sum, 1e-4, 1e10);
  }
  return ok;
}

void trace(const std::string& line) { accessif::RPTWRITE(line); }
std::string itertext(int32_t iter) { return "SPETVP ITER=" + std::to_string(iter); }

}  // namespace

int32_t tvprelease(std::span<double, 3> p, std::span<double, 3> g) {
  // Rows: the signs of g1, g2, g3 and the point (from 0) to test.
  constexpr std::array<std::array<int, 4>, 6> kCases{{{-1, 1, 1, 0},
                                                      {-1, -1, 1, 1},
                                                      {-1, 1, -1, 2},
                                                      {1, -1, -1, 0},
                                                      {1, 1, -1, 1},
                                                      {1, -1, 1, 2}}};
  for (std::size_t c = 0; c < kCases.size(); ++c) {
    const auto& row = kCases[c];
    if (sign(g[0]) != row[0] || sign(g[1]) != row[1] || sign(g[2]) != row[2]) continue;
    const std::size_t k = static_cast<std::size_t>(row[3]);
    const std::size_t o1 = k == 0 ? 1 : 0, o2 = k == 2 ? 1 : 2;
    const double r1 = std::fabs((p[o1] - p[k]) / p[k]), r2 = std::fabs((p[o2] - p[k]) / p[k]);
    if (!(r1 < 1e-6 || r2 <= 1e-6)) return 0;
    for (std::size_t i = k; i < 2; ++i) {
      p[i] = p[i + 1];
      g[i] = g[i + 1];
    }
    p[2] = 0.0;
    g[2] = 0.0;
    return static_cast<int32_t>(c) + 1;
  }
  return 0;
}

void SPETVP(int32_t isrnum, int32_t metuse, int32_t nc, double t, std::span<const double> z, std::span<double> y,
            std::span<double> k, int32_t& ier, double& tvp) {
  const int32_t entryset = propmethods::THSETHEAD.loadedset;
  int32_t f1 = 0, f2 = 0, f3 = 0, f4 = 0;
  STRMTHSET(f1, f2, f3, f4, metuse);
  const int32_t lv = vptracelevel();
  TvpTrace tr;
  if (lv >= 1) {
    const std::string label(STREAMLABEL(11, isrnum, "", "").sv());
    trace("ENTERED SPETVP - ISRNUM=" + std::to_string(isrnum) + " " + label);
    trace("SPETVP METUSE=" + std::to_string(metuse) + " TBSTVP=" + vpnum(t) + " GFTOL=" + vpnum(kGfTol));
  }
  const auto n = static_cast<std::size_t>(nc);
  double total = 0.0;
  bool numbers = std::isfinite(t) && t > 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    numbers = numbers && std::isfinite(z[i]);
    total += z[i];
  }
  if (propmethods::METHPACKAGE(propmethods::methlist(1)) == 1) {
    tvp = -1.5e35;
  } else if (!numbers || !(total > 0.0)) {
    // No liquid to boil, or a temperature or amount that is not a number.
    ier = 1;
    tvp = -1.5e35;
  } else {
    ier = 0;
    propmethods::PROPCACHEWORDS.vappres.t1 = -1.5e35;
    // Wilson's start.
    tvp = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const int32_t c = static_cast<int32_t>(i) + 1;
      const double tc = propmethods::compconst(propmethods::kCompTc, c);
      const double w = propmethods::compconst(propmethods::kCompOmega, c);
      const double a = std::clamp(5.37 * (1.0 + w) * (1.0 - tc / t), -70.0, 70.0);
      y[i] = z[i] * propmethods::compconst(propmethods::kCompPc, c) * std::exp(a);
      tvp += y[i];
    }
    if (lv >= 1) trace("SPETVP ESTIMATE TVP=" + vpnum(tvp));
    tvp = std::max(tvp, 1e-4);
    for (std::size_t i = 0; i < n; ++i) y[i] /= tvp;
    const int32_t fw = propmethods::THSETHEAD.fwpos;
    tr.start(lv, nc, fw, z, y);
    double base = tvp;
    std::array<double, 3> pv{}, gv{};
    int32_t step = 0, iter = 1;
    double zv = 1.0, zl = 0.0;
    for (; iter <= kMaxIter; ++iter) {
      evaluate(nc, t, tvp, z, y, k, zv, zl);
      if (lv >= 2) trace(itertext(iter) + " VAP Z=" + vpnum(zv) + " LIQ Z=" + vpnum(zl));
      const propmethods::RealVec nx = kvalfug::kwork(kvalfug::kKvCompX);
      const double waterx = waterterm(fw, z);
      const auto kx = [&](std::size_t i) { return kxterm(i, fw, waterx, nx, k); };
      double sumkx = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double term = kx(i);
        sumkx += term;
        if (lv >= 2) tr.term(i, term);
      }
      tr.kvalues(iter, z, k, y, waterx);
      double g = sumkx - 1.0;
      if ((tvp < 0.00010001 || tvp > 9.999e9) && std::fabs(g) > 1e8) {
        g = g > 0.0 ? 1e8 : -1e8;
        if (lv >= 1) trace("*RESET");
      }
      if (lv >= 2) trace(itertext(iter) + " TVP=" + vpnum(tvp) + " SUMKX=" + vpnum(sumkx));
      if (lv >= 1) trace(itertext(iter) + " TVP=" + vpnum(tvp) + " GFLSH=" + vpnum(g));
      // Converged where the K-values sum to 1 and reproduce the vapour they
      // were evaluated at: a sum met with a vapour that is still moving is
      // no bubble point (gases far above their critical point meet it where
      // vapour and liquid are one phase).
      if (std::fabs(g) <= kGfTol && lnfgap(fw, k, y.first(n)) <= flashdrv::kPointLnfTol) break;
      ++step;
      // The first two steps go by the whole limit; they head for the root:
      // up while the K-values sum above 1, down while below (the unsigned
      // limit would raise a start above the bubble point into the trivial
      // solution of equal phases).
      const double dvarmx = std::copysign(iter > 15 && std::fabs(g) < 0.1 ? tvp / 2.0 : base, g);
      double dtvp = 0.0;
      numerics::XEXTRP(step, g, tvp, gv, pv, dvarmx, dtvp);
      if (lv >= 2) {
        std::string line;
        for (std::size_t j = 0; j < 3; ++j) line += " TVPVAL(" + std::to_string(j + 1) + ")=" + vpnum(pv[j]);
        for (std::size_t j = 0; j < 3; ++j) line += " GFUN(" + std::to_string(j + 1) + ")=" + vpnum(gv[j]);
        trace(line + " DVARMX=" + vpnum(dvarmx) + " DELTVP=" + vpnum(dtvp));
      }
      if (step > 5) {
        const int32_t imbrak = tvprelease(pv, gv);
        if (imbrak != 0) {
          step = 2;
          if (lv >= 1) trace("RELEASE BRACKET - IMBRAK=" + std::to_string(imbrak));
        }
      }
      base *= 2.0;
      const double p = tvp + dtvp;
      if (p > 1e10)
        tvp = (2e10 - tvp) / 3.0;
      else if (p < 1e-4)
        tvp = tvp / 3.0;
      else
        tvp = p;
      tvp = std::clamp(tvp, 1e-4, 1e10);
      if (lv >= 1 && tvp != p) trace("*** RESET ***");
      if (lv >= 2) trace(itertext(iter) + " NEW TVP=" + vpnum(tvp));
      tr.vapour(iter, z, y);
      for (std::size_t i = 0; i < n; ++i) y[i] = kx(i);
    }
    if (iter <= kMaxIter && trivial(nc, fw, z, k, zv, zl)) {
      // The sum met at K = 1: vapour and liquid are one phase, at a pressure
      // where the composition has no bubble point.
      if (lv >= 1) trace("SPETVP TRIVIAL SOLUTION - NO BUBBLE POINT AT TVP=" + vpnum(tvp));
      ier = 1;
      tvp = -1.5e35;
    } else if (iter <= kMaxIter && !onrealroots(nc, fw, t, z, y, k, tvp)) {
      if (lv >= 1) trace("SPETVP NO BUBBLE POINT ON REAL ROOTS - TVP=" + vpnum(tvp));
      ier = 1;
      tvp = -1.5e35;
    } else if (iter > kMaxIter) {
      ier = 1;
      datamgr::MSGARGS.longtext[0] = STREAMLABEL(11, isrnum, "", "");
      datamgr::MSGARGS.ival[1] = 2;
      datamgr::ISSUEMSG(1030001199);
    }
  }
  tr.finish();
  propmethods::THSETSELECT(f1, f2, f3, f4, entryset);
  if (lv >= 1) trace("LEAVING SPETVP - ISRNUM=" + std::to_string(isrnum) + " TVP=" + vpnum(tvp));
}

}  // namespace streamprops
