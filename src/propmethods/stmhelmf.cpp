// The Keenan-Keyes-Hill-Moore (1969) fundamental equation of water: the
// Helmholtz function STMHELMF and the pressure, enthalpy and entropy
// STMFUNDPR takes from it by relative steps of 1e-6.
//
// psi = psi0(T) + R T (ln rho + rho Q(rho, tau)), tau = 1000/T, rho g/cm3,
// Q = (tau - tauc) sum over j of (tau - tau_aj)^(j-2) [sum over i = 1..8 of
// A(i, j) (rho - rho_aj)^(i-1) + exp(-E rho) (A(9, j) + A(10, j) rho)].
#include <cmath>

#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr double kR = 0.46151;  // J/(g K)
constexpr double kTauC = 1.544912;
constexpr double kE = 4.8;

// A(i, j), column j (1..7) holding i = 1..10.
constexpr double kA[7][10] = {
    {29.492937, -132.13917, 274.64632, -360.93828, 342.18431, -244.50042, 155.18535, 5.9728487, -410.30848,
     -416.0586},
    {-5.198586, 7.7779182, -33.301902, -16.254622, -177.31074, 127.48742, 137.46153, 155.97836, 337.3118,
     -209.88866},
    {6.8335354, -26.149751, 65.326396, -26.181978, 0.0, 0.0, 0.0, 0.0, -137.46618, -733.96848},
    {-0.1564104, -0.72546108, -9.2734289, 4.312584, 0.0, 0.0, 0.0, 0.0, 6.7874983, 10.401717},
    {-6.3972405, 26.409282, -47.740374, 56.32313, 0.0, 0.0, 0.0, 0.0, 136.87317, 645.8188},
    {-3.9661401, 15.453061, -29.14247, 29.568796, 0.0, 0.0, 0.0, 0.0, 79.84797, 399.1757},
    {-0.69048554, 2.7407416, -5.102807, 3.9636085, 0.0, 0.0, 0.0, 0.0, 13.041253, 71.531353},
};

// Ideal-gas part C1..C8.
constexpr double kC[8] = {1857.065, 3229.12, -419.465, 36.6649, -20.5516, 4.85233, 46.0, -1011.249};

// The bracket of column j at rho: the polynomial by Horner's rule plus the
// exponential terms.
double column(int j, double rho) {
  const double* a = kA[j];
  const double rhoa = j == 0 ? 0.634 : 1.0;
  const double d = rho - rhoa;
  double q = a[7];
  for (int i = 6; i >= 0; --i) q = q * d + a[i];
  return q + std::exp(-kE * rho) * (a[8] + a[9] * rho);
}

}  // namespace

// The first column carries (tau - tau_a1)^-1 with tau_a1 = tauc: it is taken
// together with the factor (tau - tauc) of Q, so that tau = tauc (T near
// 647.29 K) gives the column's own value rather than 0 times infinity.
// The powers of (tau - 2.5) and (rho - 1) are formed as running products
// and by Horner's rule, so tau = 2.5 (T = 400 K) and rho = 1 need no move
// off the expansion point: a moved state would not match the steps that
// STMFUNDPR takes around the unmoved one.
double STMHELMF(double t, double rho) {
  const double tau = 1000.0 / t;
  double rest = 0.0;  // columns 2..7, each times (tau - 2.5)^(j-2)
  double tpow = 1.0;
  for (int j = 1; j < 7; ++j) {
    rest += tpow * column(j, rho);
    tpow *= tau - 2.5;
  }
  const double q = column(0, rho) + (tau - kTauC) * rest;
  const double psi0 = kC[0] + kC[1] / tau + kC[2] / (tau * tau) + kC[3] / (tau * tau * tau) +
                      kC[4] / std::pow(tau, 4) + kC[5] / std::pow(tau, 5) + (kC[6] + kC[7] / tau) * std::log(t);
  return psi0 + kR * t * (std::log(rho) + rho * q);
}

void STMFUNDPR(double t, double rho, double& result, int32_t mode) {
  const double tau = 1000.0 / t;
  const double tp = 1000.0 / (tau * (1.0 + 1e-6));
  const double dt = tp - t;
  const double psi = STMHELMF(t, rho);
  if (mode == 3) {
    result = -(STMHELMF(tp, rho) - psi) / dt * 0.2388458;
    return;
  }
  const double rhop = rho + rho / 1e6;
  const double pm = (STMHELMF(t, rhop) - psi) * rho * 1e6;  // MPa
  if (mode == 1) {
    result = pm * 145.0372564;
    return;
  }
  result = ((STMHELMF(tp, rho) * 1.000001 - psi) * 1e6 + pm / rho) * 0.429922;
}

}  // namespace propmethods
