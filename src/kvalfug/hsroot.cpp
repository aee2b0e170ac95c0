// The packing-fraction root search: TMMULLER (Muller's method with deflation),
// and TMHSROOT (the phase's root at this state, the shared root where the
// phase has none of its own, and the range rules).
#include "kvalfug/hsroot.h"

#include <cmath>

#include "datamgr/textutil.h"

namespace kvalfug {

namespace {

constexpr double kEps = 1e-5;
constexpr double kVapStart = 1e-4;  // vapour fallback without any root
constexpr double kLiqStart = 0.45;  // liquid start, and fallback without any root
constexpr double kClosePacking = 0.7405;  // no fluid is denser

// f at x deflated by the roots found so far; a point within kEps of one of
// them moves by +0.01 first. raw receives f itself.
double deflated(HsResidual f, std::span<const double> rec, std::span<const double> found, double& x, double& raw,
                int32_t& evals) {
  for (;;) {
    raw = f(x, rec);
    ++evals;
    double fd = raw;
    bool moved = false;
    for (double r : found) {
      if (std::fabs(x - r) < kEps) {
        x += 0.01;
        moved = true;
        break;
      }
      fd /= (x - r);
    }
    if (!moved) return fd;
  }
}

// Newton steps with a central-difference slope; returns the polished root, or
// eta unchanged when the steps do not settle close to it.
double polish(HsResidual f, std::span<const double> rec, double eta) {
  double x = eta;
  for (int it = 0; it < 30; ++it) {
    const double dx = 1e-7 * std::fmax(std::fabs(x), 1e-12);
    const double slope = (f(x + dx, rec) - f(x - dx, rec)) / (2.0 * dx);
    const double fx = f(x, rec);
    if (fx == 0.0) return x;
    if (!(std::isfinite(slope) && slope != 0.0)) return eta;
    const double step = fx / slope;
    x -= step;
    if (!std::isfinite(x) || std::fabs(x - eta) > 0.1 * std::fabs(eta) + 1e-3) return eta;
    if (std::fabs(step) <= 1e-15 * std::fabs(x)) return x;
  }
  return x;
}

// x is a root to rounding: Muller accepts |f| below 1e-5, which at a low
// reduced pressure takes a shallow minimum of f above 0 for a root. (The
// rounding of f at a dense liquid's root reaches 1e-12 where the dispersion
// sum's terms near 1e4 cancel.)
bool isroot(HsResidual f, std::span<const double> rec, double x) {
  return std::fabs(f(x, rec)) <= 1e-6 * std::fabs(rec[1]) + 1e-10;
}

// f falls with eta at x: the pressure rises with density, as on a stable
// branch (at the middle root of a loop it falls).
bool falls(HsResidual f, std::span<const double> rec, double x) {
  const double dx = 1e-6 * std::fmax(x, 1e-6);
  return f(x + dx, rec) < f(x - dx, rec);
}

// A liquid root r on the liquid branch: f falls at r and rises somewhere below
// it (on 100 steps from 0), so that r lies past the loop that ends the vapour
// branch.
bool pastloop(HsResidual f, std::span<const double> rec, double r) {
  if (!falls(f, rec, r)) return false;
  constexpr int kSteps = 100;
  double prev = f(0.0, rec);
  for (int k = 1; k < kSteps; ++k) {
    const double fk = f(r * k / kSteps, rec);
    if (fk > prev) return true;
    prev = fk;
  }
  return false;
}

// The phase's own root at this state, asked for when its search found r, the
// root the other phase's search finds here. Muller from the phase's start
// looks for two further roots, deflated by r and by each other; the first one
// above r and at most 0.7405 (liquid) or below r and not negative (vapour)
// where f falls is taken. -1 when the phase has no root of its own here.
double ownroot(HsResidual f, std::span<const double> rec, int32_t phase, double r) {
  const double g = phase == 1 ? 1e-6 : kLiqStart;
  double start[3] = {r, g, g};
  double roots[3] = {0.0, 0.0, 0.0};
  const int32_t n = TMMULLER(f, start, roots, rec);
  for (int32_t k = 1; k < n; ++k) {
    const double x = polish(f, rec, roots[k]);
    if (!isroot(f, rec, x)) continue;
    const bool side = phase == 2 ? (x > r + 1e-4 && x <= kClosePacking) : (x >= 0.0 && x < r - 1e-4);
    if (side && falls(f, rec, x)) return x;
  }
  return -1.0;
}

// The stable root of the phase by a scan of f over 0..0.7405 in kScanSteps
// steps, for a state where the searches find none: f is the reduced pressure
// at 0 and falls through 0 at a stable root, so the phase takes the first such
// crossing (vapour) or the last (liquid), narrowed by bisection and polished.
// -1 when f does not cross there.
double scanroot(HsResidual f, std::span<const double> rec, int32_t phase) {
  constexpr int kScanSteps = 400;
  double lo = -1.0, hi = -1.0;
  double a = 0.0, fa = f(0.0, rec);
  for (int k = 1; k <= kScanSteps; ++k) {
    const double b = kClosePacking * k / kScanSteps, fb = f(b, rec);
    if (fa > 0.0 && fb <= 0.0) {
      lo = a;
      hi = b;
      if (phase == 1) break;
    }
    a = b;
    fa = fb;
  }
  if (lo < 0.0) return -1.0;
  for (int it = 0; it < 200 && hi - lo > 1e-15 * hi; ++it) {
    const double mid = 0.5 * (lo + hi);
    (f(mid, rec) > 0.0 ? lo : hi) = mid;
  }
  return polish(f, rec, 0.5 * (lo + hi));
}

// The phase's search at this state: Muller for one root from 1e-6 (vapour)
// or 0.45 (liquid), the accepted root polished into eta. False when the
// search finds none, or only one beyond close packing (where the equation
// still has roots but describes no fluid).
bool searchroot(HsResidual f, std::span<const double> rec, int32_t phase, double& eta) {
  double start[1] = {phase == 1 ? 1e-6 : kLiqStart};
  double root[1] = {0.0};
  if (TMMULLER(f, start, root, rec) != 1) return false;
  eta = polish(f, rec, root[0]);
  return eta <= kClosePacking && isroot(f, rec, eta);
}

}  // namespace

int32_t TMMULLER(HsResidual f, std::span<double> start, std::span<double> roots, std::span<const double> rec) {
  MULLERERR = 0;
  int32_t nfound = 0;
  for (size_t k = 0; k < start.size() && static_cast<size_t>(nfound) < roots.size(); ++k) {
    const std::span<const double> found = roots.first(static_cast<size_t>(nfound));
    const double g = start[k];
    double x0 = -1.0, x1 = 1.0, x2 = 0.0, h = -1.0;
    if (g != 0.0) {
      x0 = 0.9 * g;
      x1 = 1.1 * g;
      x2 = g;
      h = -0.1 * g;
    }
    double lambda = -0.5, raw = 0.0;
    int32_t evals = 0;
    const double f0s = deflated(f, rec, found, x0, raw, evals);
    const double f1s = deflated(f, rec, found, x1, raw, evals);
    double f2 = deflated(f, rec, found, x2, raw, evals);
    double f0 = f0s, f1 = f1s;
    bool accepted = std::fabs(raw) <= kEps && std::fabs(f2) <= kEps;
    double x = x2;
    bool diverged = false;
    for (int iter = 0; iter < 100 && !accepted; ++iter) {
      const double q = lambda, d = 1.0 + q;
      const double bq = (2.0 * q + 1.0) * f2 - d * d * f1 + q * q * f0;
      const double disc = bq * bq - 4.0 * q * d * f2 * (q * f0 - d * f1 + f2);
      const double sq = disc > 0.0 ? std::sqrt(disc) : 0.0;
      double den = std::fabs(bq + sq) >= std::fabs(bq - sq) ? bq + sq : bq - sq;
      if (datamgr::FUZZYCMP(den, 0.0) == 0) den = 1.0;
      double lnew = -2.0 * d * f2 / den;
      h *= lnew;
      x = x2 + h;
      if (std::fabs(h) < kEps * std::fabs(x)) {
        accepted = true;
        break;
      }
      double fn = deflated(f, rec, found, x, raw, evals);
      if (nfound > 0 && evals > 5 && std::fabs(fn) > 10.0 && std::fabs(fn) > std::fabs(f2)) {
        diverged = true;
        break;
      }
      if (std::fabs(raw) <= kEps && std::fabs(fn) <= kEps) {
        accepted = true;
        break;
      }
      for (int halve = 0; halve < 60 && std::fabs(fn) > 10.0 * std::fabs(f2); ++halve) {
        lnew *= 0.5;
        h *= 0.5;
        x -= h;
        fn = deflated(f, rec, found, x, raw, evals);
      }
      x0 = x1;
      x1 = x2;
      x2 = x;
      f0 = f1;
      f1 = f2;
      f2 = fn;
      lambda = lnew;
    }
    if (accepted) {
      start[k] = x;
      roots[static_cast<size_t>(nfound++)] = x;
    } else if (diverged) {
      start[k] = 222222.0;
      MULLERERR = 120;
    } else {
      start[k] = 111111.0;
      MULLERERR = 110;
    }
  }
  return nfound;
}

double TMHSROOT(HsResidual f, std::span<const double> rec, int32_t phase) {
  double eta = 0.0;
  bool found = searchroot(f, rec, phase, eta);
  // Below the reduced pressure 0.5 the liquid search may land on the vapour
  // root, at or above it the vapour search on the liquid root. Whether it
  // did is asked of this state alone, so that the answer never depends on
  // the requests made before: a liquid root past the loop of the vapour
  // branch is the liquid's; any other root is the other phase's when that
  // phase's own search finds it too. The phase then takes its own root
  // beside it, and without one that root: the fluid has one root here and
  // both phases are the same fluid. A phase whose search finds no root, or
  // one beyond close packing, is treated alike, with the root the other
  // phase's search finds.
  const int32_t keeper = rec[1] < 0.5 ? 1 : 2;
  if (!found || (phase != keeper && (phase == 1 || !pastloop(f, rec, eta)))) {
    const int32_t err = MULLERERR;
    double other = 0.0;
    if (searchroot(f, rec, 3 - phase, other) && other >= 0.0 && (!found || std::fabs(eta - other) < 1e-4)) {
      const double own = ownroot(f, rec, phase, other);
      eta = own >= 0.0 ? own : other;
      found = true;
    }
    MULLERERR = err;
  }
  // The searches can miss a root that is there (Muller's start on a flat
  // stretch of f, a run to a negative packing fraction): the scan finds it.
  if (!found || eta < 0.0) {
    const double scanned = scanroot(f, rec, phase);
    if (scanned >= 0.0) {
      eta = scanned;
      found = true;
    }
  }
  if (!found) eta = phase == 1 ? kVapStart : kLiqStart;
  if (phase == 1 && eta < 0.0) eta = 1e-6;
  return eta;
}

}  // namespace kvalfug
