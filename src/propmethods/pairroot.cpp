// The density root of the Benedict-Webb-Rubin-Starling equation (PAIRROOT)
// and its evaluation routines: coefficients of the isotherm, pressure
// residual with slope, slope with curvature, and a slope bound.
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "propmethods/pairmethod.h"

namespace propmethods {

namespace {

constexpr int kMaxChordSteps = 10000;  // the chords need no more; a cap keeps a bad isotherm from looping

// One Newton branch from rho0: true with rho when it converged on its side of rho_m.
bool newton_branch(bool vapour, double p, const PairCoef& c, double rhom, double rho0, double& rho) {
  double r = rho0;
  for (int k = 1; k <= 50; ++k) {
    double f = 0.0, fp = 0.0;
    PAIRPRES(p, c, r, f, fp);
    const double next = r - f / fp;
    double fn = 0.0, fpn = 0.0;
    PAIRPRES(p, c, next, fn, fpn);
    if (!(fpn > 0.0) || (vapour ? next >= rhom : next <= rhom)) return false;
    if (k == 50 || std::fabs(next - r) <= 1e-8 * r) {
      rho = next;
      return true;
    }
    r = next;
  }
  return false;
}

// One chord iteration from rho0 with slope m; it stops on convergence or when
// an iterate crosses rho_m (beyond it, or also onto it when inclusive): crossed
// is then true and that iterate is returned.
double chord(bool vapour, double p, const PairCoef& c, double m, double rho0, double rhom, bool inclusive,
             bool& crossed) {
  crossed = false;
  double r = rho0;
  for (int k = 0; k < kMaxChordSteps; ++k) {
    double f = 0.0, fp = 0.0;
    PAIRPRES(p, c, r, f, fp);
    const double next = r - f / m;
    const bool beyond =
        vapour ? (next > rhom || (inclusive && next == rhom)) : (next < rhom || (inclusive && next == rhom));
    if (beyond) {
      crossed = true;
      return next;
    }
    if (std::fabs(next - r) <= 1e-8 * r) return next;
    r = next;
  }
  return r;
}

}  // namespace

PairCoef PAIRCOEF(const PairMix& m, double t, double r) {
  PairCoef c;
  c.gamma = m[kPGamma];
  c.rt = r * t;
  c.b2 = c.rt * m[kPB0] - m[kPA0] - m[kPC0] / (t * t) + m[kPD0] / (t * t * t) - m[kPE0] / (t * t * t * t);
  c.b3 = c.rt * m[kPb] - (m[kPa] + m[kPd] / t);
  c.b6 = m[kPAlpha] * (m[kPa] + m[kPd] / t);
  c.b7 = m[kPc] / (t * t);
  return c;
}

void PAIRPRES(double p, const PairCoef& c, double rho, double& f, double& fp) {
  const double r2 = rho * rho, g = c.gamma, e = std::exp(-g * r2);
  f = c.rt * rho + c.b2 * r2 + c.b3 * r2 * rho + c.b6 * r2 * r2 * r2 + c.b7 * r2 * rho * (1.0 + g * r2) * e - p;
  fp = c.rt + 2.0 * c.b2 * rho + 3.0 * c.b3 * r2 + 6.0 * c.b6 * r2 * r2 * rho +
       c.b7 * (3.0 * r2 + 3.0 * g * r2 * r2 - 2.0 * g * g * r2 * r2 * r2) * e;
}

void PAIRPCURV(const PairCoef& c, double rho, double& fp, double& fpp) {
  double f = 0.0;
  PAIRPRES(0.0, c, rho, f, fp);
  const double r2 = rho * rho, g = c.gamma, e = std::exp(-g * r2);
  fpp =
      2.0 * c.b2 + 6.0 * c.b3 * rho + 30.0 * c.b6 * r2 * r2 +
      c.b7 * (6.0 * rho + 6.0 * g * r2 * rho - 18.0 * g * g * r2 * r2 * rho + 4.0 * g * g * g * r2 * r2 * r2 * rho) * e;
}

double PAIRSLOPEMAX(const PairCoef& c, double lo, double hi) {
  auto at_max = [&](double coef, auto term) { return coef > 0.0 ? coef * term(hi) : coef * term(lo); };
  double m = c.rt;
  m += at_max(c.b2, [](double r) { return 2.0 * r; });
  m += at_max(c.b3, [](double r) { return 3.0 * r * r; });
  m += at_max(c.b6, [](double r) { return 6.0 * std::pow(r, 5); });
  // The exponential term in three pieces, each unimodal with its extremum at
  // s, sqrt(2) s and sqrt(3) s: the largest product with B7 lies at an end or,
  // when inside the interval, at the extremum.
  const double g = c.gamma, s = std::fabs(g) < 1e-30 ? 0.0 : 1.0 / std::sqrt(std::fabs(g));
  auto piece = [&](double peak, auto fn) {
    double best = std::max(c.b7 * fn(lo), c.b7 * fn(hi));
    if (peak > lo && peak < hi) best = std::max(best, c.b7 * fn(peak));
    return best;
  };
  m += piece(s, [&](double r) { return 3.0 * r * r * std::exp(-g * r * r); });
  m += piece(std::sqrt(2.0) * s, [&](double r) { return 3.0 * g * std::pow(r, 4) * std::exp(-g * r * r); });
  m += piece(std::sqrt(3.0) * s, [&](double r) { return -2.0 * g * g * std::pow(r, 6) * std::exp(-g * r * r); });
  return m;
}

void PAIRROOT(int32_t rootkind, double p, const PairCoef& c, double& rho, int32_t& status) {
  status = 0;
  // Upper density: the first trial from 1.5 lbmol/ft3 upwards where P(rho) > P rises.
  double rhou = 1.5;
  for (int k = 1; k <= 251; ++k) {
    rhou = 1.5 + 0.1 * (k - 1);
    double f = 0.0, fp = 0.0;
    PAIRPRES(p, c, rhou, f, fp);
    if (f > 0.0 && fp > 0.0) break;
  }
  // Inflection by bisection on the curvature; a non-rising slope marks an unstable region.
  double lo = 0.0, hi = rhou, rhom = 0.0;
  bool unstable = false;
  for (int k = 0; k < 13 && !unstable; ++k) {
    rhom = 0.5 * (lo + hi);
    double fp = 0.0, fpp = 0.0;
    PAIRPCURV(c, rhom, fp, fpp);
    if (fp <= 0.0) {
      unstable = true;
    } else if (fpp < 0.0) {
      lo = rhom;
    } else if (fpp > 0.0) {
      hi = rhom;
    } else if (datamgr::FUZZYCMP2(fpp, 0.0) == 0) {
      unstable = true;
    }
  }
  bool vapour = rootkind == 1;
  if (!unstable) {
    double f = 0.0, fp = 0.0;
    PAIRPRES(p, c, rhom, f, fp);
    vapour = f >= 0.0;
  }
  for (int fails = 0; fails < 2; ++fails, vapour = !vapour) {
    if (newton_branch(vapour, p, c, rhom, vapour ? 0.0 : rhou, rho)) return;
  }
  // Chord fallback with the slope bounds of the two density ranges.
  status = 1;
  const double m1 = PAIRSLOPEMAX(c, 0.0, rhom), m2 = PAIRSLOPEMAX(c, rhom, rhou);
  bool crossed = false;
  const bool vap = rootkind == 1;
  rho = chord(vap, p, c, vap ? m1 : m2, vap ? 0.0 : rhou, rhom, false, crossed);
  if (crossed) rho = chord(!vap, p, c, vap ? m2 : m1, vap ? rhou : 0.0, rhom, true, crossed);
}

}  // namespace propmethods
