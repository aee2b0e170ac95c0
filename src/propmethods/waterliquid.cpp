// Liquid water enthalpy of the correlation route (Btu/lb, from the
// triple-point liquid): polynomial fits of the saturated liquid in a scaled
// Fahrenheit temperature, and a 5 x 5 compressed-liquid correction in
// pressure and temperature.
#include <algorithm>
#include <array>

#include "propmethods/poly2d.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr std::array<double, 5> kLow = {108.888, 54.4383, 0.106426, 0.043689, -0.00423157};          // 32-240 F
constexpr std::array<double, 6> kHigh = {452.033, 141.145, 0.133368, -6.11097, 4.25998, 2.90809};  // from 350 F

// c(1 + k + 5 j) for X^k Y^j, X = 0.00121212 psia - 2.24242, Y = 0.00594001 TF - 2.19008.
constexpr std::array<double, 25> kCompressed = {
    2.46539,  1.16853,  -0.038683, 0.0105441,  0.00971641, -2.90171,  -0.90133,   0.271326,  -0.0114272,
    -0.0423059, -2.13362, 0.17873,   0.912962,   -0.114262,  -0.154591, -1.09785,   0.55839,   0.76726,
    -0.124451, -0.128599, -0.187333, 0.204658,   0.193786,   -0.0362644, -0.0320327,
};

template <std::size_t N>
double polynomial(const std::array<double, N>& c, double y) {
  double h = 0.0;
  for (std::size_t j = N; j-- > 0;) h = h * y + c[j];
  return h;
}

}  // namespace

// Below 32 F a heat capacity of 1.01 Btu/(lb F); the polynomials hold
// their value above 705.4 F.
double waterliqsat(double tf) {
  if (tf < 32.0) return 1.01 * (tf - 32.0);
  const double tfc = std::min(tf, 705.4);
  if (tf <= 240.0) return polynomial(kLow, 0.0183486 * tfc - 2.58716);
  if (tf < 350.0) {
    const double x = tf - 235.0;
    const double x4 = x * x * x * x;
    return 203.2813 + 1.0122 * x + 3.542125e-10 * x4 + 1.152499e-19 * x4 * x4;
  }
  return polynomial(kHigh, 0.00842105 * tfc - 3.93684);
}

double waterliqcomp(double tf, double ppsia0) {
  if (tf < 32.0 || tf > 400.0 || ppsia0 < 200.0) return 0.0;
  double h = 0.0;
  POLY2D(1, 0.00121212, 0.00594001, -2.24242, -2.19008, ppsia0, tf, kCompressed, 5, 5, h);
  return h;
}

}  // namespace propmethods
