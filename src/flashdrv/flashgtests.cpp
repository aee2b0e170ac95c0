// The small tests of the specified-variable flash: range, clamp and the
// entropy and enthalpy specification tests.
#include <cmath>

#include "flashdrv/flashg.h"
#include "flashdrv/flstream.h"
#include "numerics/fuzzycmp.h"

namespace flashdrv {

bool TPRANGE(int32_t mode, double& t, double& p) {
  bool changed = false;
  const auto pull = [&changed](double& v, double lo, double hi) {
    if (v < lo || v > hi || std::isnan(v)) {
      v = v > hi ? hi : lo;
      changed = true;
    }
  };
  if (mode < 2) pull(t, 1.0, 3000.0);
  if (mode != 1) pull(p, 1e-4, 1e10);
  return changed;
}

double FLCLAMPTP(int32_t mode, double value, double last, int32_t& count) {
  const double lo = mode == 1 ? 1.0 : 1e-4, hi = mode == 1 ? 3000.0 : 1e10;
  if (value >= lo && value <= hi) return value;
  ++count;
  return (last + (value > hi ? hi : lo)) * 0.5;
}

namespace {

// The tolerance of a test: sptol when not 0, else gtol doubled in the
// two-phase region; a positive one relative to scale.
double tolerance(double sptol, double gtol, double fliqhc, double fwater, double scale) {
  double t = sptol;
  if (numerics::FUZZYCMP(sptol, 0.0) == 0) {
    const double liquid = fliqhc + fwater;
    t = liquid > 0.0 && liquid < 1.0 ? 2.0 * gtol : gtol;
  }
  return t > 0.0 ? t * scale : t;
}

// The temperature derivative of the molar enthalpy of the first phase
// present: vapour, hydrocarbon liquid, free water.
double heatcapacity(double fliqhc, double fvapor) { return fvapor > 0.0 ? rv(22) : fliqhc > 0.0 ? rv(28) : rv(17); }

}  // namespace

void SPECTESTS(int32_t& jerr, double& spcalc, double spvalu, double& sperr, double gtol, double& sptol, double fliqhc,
               double fwater, double fvapor) {
  // The floor: the entropy change of 50 K of the phase's heat capacity at T
  // (the enthalpy test's floor over T), so that a tolerance of 1e-5 asks T
  // to within about 5e-4 K however near 0 the target lies.
  const double t = rv(1);
  const double floor = t > 0.0 ? 50.0 * heatcapacity(fliqhc, fvapor) / t : 0.0;
  spcalc = rv(13);
  sperr = spcalc - spvalu;
  sptol = tolerance(sptol, gtol, fliqhc, fwater, std::fmax(std::fabs(spvalu), floor));
  jerr = std::fabs(sptol) < std::fabs(sperr) ? 1 : 0;
}

void SPECTESTH(int32_t& jerr, double& spcalc, double spvalu, double& sperr, double gtol, double& sptol, double fliqhc,
               double fwater, double fvapor, bool total) {
  const double c = heatcapacity(fliqhc, fvapor);
  const double scale = total ? std::fabs(spvalu) : std::fmax(std::fabs(spvalu), 50.0 * c);
  spcalc = total ? rv(12) * rv(11) + rv(36) * rv(35) : rv(12);
  sperr = spcalc - spvalu;
  sptol = tolerance(sptol, gtol, fliqhc, fwater, scale);
  jerr = std::fabs(sptol) < std::fabs(sperr) ? 1 : 0;
}

}  // namespace flashdrv
