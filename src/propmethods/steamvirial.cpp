// Keenan-Keyes (1936) steam: the virial terms of the equation of state and
// the specific volume KKSTMVOL.
//
// The equation is v = R T / p + B0 (1 + g1 r + g2 r^3 - g3 r^12) with
// r = p tau B0. B0 is negative below about 900 K, and so is r: its odd
// powers keep their sign. Dropping every r term whenever r is not positive
// would leave only the second virial coefficient, which overstates the
// steam enthalpy by 3.6 % at 573 K and 8 MPa; only terms that would
// underflow are left out here, tested on their magnitude.
#include <algorithm>
#include <cmath>

#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr double kR = 4.55504;  // atm cm3/(g K)

}  // namespace

SteamVirial steamvirial(double tau, double p, bool limitexp) {
  SteamVirial v{};
  v.tau = tau;
  v.a = 186211.262 * tau * tau;
  v.e = std::exp(limitexp ? std::clamp(v.a, -60.0, 60.0) : v.a);
  v.b0 = 1.89 - 2641.62 * tau * v.e;
  v.g1 = 82.546 * tau - 162460.0 * tau * tau;
  v.g2 = 0.21828 - 126970.0 * tau * tau;
  v.gg3 = -6.768e-05 * 0.001 * std::pow(1e6 * tau * tau, 12);
  v.g3 = 0.0003635 + v.gg3;
  v.r = p * tau * v.b0;
  v.r3 = std::abs(v.r) > 1e-20 ? v.r * v.r * v.r : 0.0;
  v.r12 = std::abs(v.r3) > 1e-15 ? (v.r3 * v.r3) * (v.r3 * v.r3) : 0.0;
  return v;
}

void KKSTMVOL(double t, double p, double& v) {
  const SteamVirial k = steamvirial(1.0 / t, p, false);
  v = (kR * t / p + k.b0 * (1.0 + k.g1 * k.r + k.g2 * k.r3 - k.g3 * k.r12)) * kWpFt3LbPerCm3G;
}

}  // namespace propmethods
