// The bracketed search of the specified-variable flash across a phase
// boundary: false position with the Illinois weights, bisection as guard.
#include "flashdrv/flashgband.h"

#include <algorithm>
#include <cmath>

namespace flashdrv {

void FlgBand::start(double x1, double e1, double tag1, double x2, double e2, double tag2) {
  lo = x1, elo = e1, hi = x2, ehi = e2;
  taglo = tag1, taghi = tag2;
  eloraw = e1, ehiraw = e2;
  kept = 0;
  width = lastwidth = std::fabs(hi - lo);
  trials = 0;
}

void FlgBand::take(double x, double e, double tag) {
  ++trials;
  width = lastwidth;
  if ((e < 0.0) == (elo < 0.0)) {
    lo = x, elo = eloraw = e, taglo = tag;
    kept = kept < 0 ? kept - 1 : -1;
    if (kept <= -2) ehi *= 0.5;  // hi kept twice: its weight halved
  } else {
    hi = x, ehi = ehiraw = e, taghi = tag;
    kept = kept > 0 ? kept + 1 : 1;
    if (kept >= 2) elo *= 0.5;
  }
  lastwidth = std::fabs(hi - lo);
}

double FlgBand::next() const {
  return trials >= 2 && lastwidth > 0.5 * width ? 0.5 * (lo + hi) : falseposition();
}

double FlgBand::falseposition() const {
  const double mid = 0.5 * (lo + hi);
  const double x = ehi != elo ? hi - ehi * (hi - lo) / (ehi - elo) : mid;
  const bool inside = std::isfinite(x) && (x - lo) * (x - hi) < 0.0;
  return inside ? x : mid;
}

double FlgBand::tagat0() const {
  return eloraw != ehiraw ? taglo + (taghi - taglo) * eloraw / (eloraw - ehiraw) : 0.5 * (taglo + taghi);
}

bool FlgBand::collapsed() const {
  const double mid = 0.5 * (lo + hi);
  return !((mid - lo) * (mid - hi) < 0.0) || std::fabs(hi - lo) <= 1e-13 * std::max(std::fabs(lo), std::fabs(hi));
}

}  // namespace flashdrv
