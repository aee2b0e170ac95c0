// The density search of the fundamental-equation route: a start density
// from the Keenan-Keyes steam volume or a saturated-liquid correlation, then
// a secant iteration on the pressure of the fundamental equation.
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

// Saturated-liquid density (g/cm3) at T (K), from the temperature below the
// critical point th = 374.11 - (T - 273.15) C.
double liquidstart(double t) {
  double th = 374.11 - (t - 273.15);
  if (datamgr::FUZZYCMP(th, 0.0) < 0) th = 0.0;
  const double c = std::pow(th, 0.333333);
  const double v = kWpFt3LbPerCm3G * (3.1975 - 0.3151548 * c - 0.001203374 * th + 7.48908e-13 * std::pow(th, 4)) /
                   (1.0 + 0.1342489 * c - 0.003946263 * th);
  return 1.0 / (kWpCm3GPerFt3Lb * v);
}

}  // namespace

// The secant keeps the last two points (a, b); a step is limited to 0.1
// g/cm3, a density that would not be positive is replaced by half the last.
// It stops at the tolerance, when the last two pressures agree within
// 1e-10 psia, from the fourth evaluation on when the density moves by less
// than 1e-4 g/cm3, or after 10 evaluations with the last density.
double steamdensity(double tw, double t, double tf, double pw, double tol, int32_t phase, bool search,
                    int32_t& evals) {
  evals = 0;
  double rho = 0.0;
  if (phase == 1) {
    // Steam at the pressure asked for, at or below 32 F too (there without
    // the search): a vapour's free water below 32 F is taken at its own
    // partial pressure like any other. The equation takes T from 45 K, as
    // the correlation route does.
    double v = 0.0;
    KKSTMVOL(std::max(tw, 45.0), pw / kWpPsiaPerAtm, v);
    if (v <= 0.0) v = 0.02;
    rho = 1.0 / (kWpCm3GPerFt3Lb * v);
    if (tf <= 32.0) return rho;
  } else {
    if (tf <= 32.0) return 0.99975;
    rho = liquidstart(t);
  }
  if (!search) return rho;
  double rhoa = 0.0, pa = 0.0, rhob = 0.0, pb = 0.0;
  for (int i = 1; i <= 10; ++i) {
    double pc = 0.0;
    STMFUNDPR(tw, rho, pc, 1);
    evals = i;
    if (std::abs((pw - pc) / pw) <= tol) break;
    if (i == 1) {
      rhoa = rho;
      pa = pc;
      rho *= 1.05;
      continue;
    }
    if (i >= 3) {
      rhoa = rhob;
      pa = pb;
    }
    rhob = rho;
    pb = pc;
    if (std::abs(pa - pb) <= 1e-10) break;
    const double d = std::clamp((pw - pb) * (rhob - rhoa) / (pb - pa), -0.1, 0.1);
    rho = rhob + d;
    if (rho <= 0.0) rho = rhob / 2.0;
    if (i >= 4 && std::abs(rho - rhob) < 0.0001) break;
  }
  return rho;
}

}  // namespace propmethods
