// FRACROOT: a bracketing secant root finder driven by reverse communication.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "flashdrv/fracfl.h"

namespace flashdrv {
namespace {

VfracState& S = VFRACSTATE;

// First sample of a level: the midpoint of its first step from a.
double startlevel() {
  S.isub = 1;
  S.fp = S.fa;
  S.xp = S.a;
  return S.a + S.step / 2.0;
}

bool inside(double x) { return (x - S.a) * (x - S.b) < 0.0; }

// Bisection of [a, b]: false when the interval cannot be split further.
bool bisect(double& next) {
  next = (S.a + S.b) / 2.0;
  S.bisect = 0.0;
  return inside(next);
}

// A secant step from (x, f) through (xp, fp): false when it ends the search
// (a step of zero or an interval that cannot be split).
bool secant(double& x, double& f, double& next) {
  double s = f != S.fp ? (x - S.xp) * f / (f - S.fp) : 0.0;
  next = x - s;
  if (std::isfinite(next)) {
    while (next == x) {
      if (s == 0.0) return false;
      s *= 2.0;
      next = x - s;
    }
  }
  S.fp = f;
  S.bisect = 0.5 * std::min(std::fabs(S.fa), std::fabs(S.fb));
  S.xp = x;
  if (!std::isfinite(next) || !inside(next)) return bisect(next);
  return true;
}

// A secant run restarted from the end with the smaller value.
bool restart(double& x, double& f, double& next) {
  if (std::fabs(S.fa) > std::fabs(S.fb)) {
    S.xp = S.a, S.fp = S.fa, x = S.b, f = S.fb;
  } else {
    S.xp = S.b, S.fp = S.fb, x = S.a, f = S.fa;
  }
  return secant(x, f, next);
}

}  // namespace

void FRACROOT(int32_t& state, double lower, double upper, double tolerance, double& x, double& f, int32_t limit) {
  if (state <= kFrStart) {
    S = VfracState{};
    S.phase = 1;
    S.a = lower;
    S.b = upper;
    S.limit = std::abs(limit);
    S.count = 1;
    x = S.a;
    state = kFrEvaluate;
    return;
  }
  if (std::fabs(f) <= tolerance) {
    state = kFrSolved;
    return;
  }
  double next = x;
  bool going = true;
  switch (S.phase) {
    case 1:
      S.fa = f;
      S.phase = 2;
      x = S.b;
      return;
    case 2:
      if (S.fa * f >= 0.0) {
        S.phase = 3;
        S.nsub = 1;
        S.step = S.b - S.a;
        next = startlevel();
      } else {
        S.b = x, S.fb = f, S.phase = 4;
        going = restart(x, f, next);
      }
      break;
    case 3:
      if (S.fa * f < 0.0) {
        S.b = x, S.fb = f, S.phase = 4;
        going = restart(x, f, next);
      } else if (S.isub >= S.nsub) {
        S.a = S.xp, S.fa = S.fp;
        S.nsub *= 2;
        S.step /= 2.0;
        next = startlevel();
      } else {
        S.a = x, S.fa = f;
        ++S.isub;
        next = x + S.step;
      }
      break;
    default:
      if (S.fa * f >= 0.0) {
        S.a = x, S.fa = f;
      } else {
        S.b = x, S.fb = f;
      }
      if (S.bisect <= 0.0) {
        going = restart(x, f, next);
      } else if (std::fabs(f) <= S.bisect) {
        going = secant(x, f, next);
      } else {
        going = bisect(next);
      }
  }
  if (!going) {
    state = kFrSolved;
    return;
  }
  ++S.count;
  if (S.count >= S.limit) {
    state = S.phase;
    return;
  }
  x = next;
}

}  // namespace flashdrv
