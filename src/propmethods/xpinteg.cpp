// XPINTEG: the closed-form integrals of (dy/dT) / theta of the enthalpy
// forms, from which XPSVAP builds entropies.
#include <cmath>
#include <numbers>

#include "datamgr/textutil.h"
#include "propmethods/xpsvap.h"

namespace propmethods {

namespace {

double c(const XpForm& f, int i) { return i >= 1 && i <= kXpMaxCoef ? f.c[static_cast<std::size_t>(i - 1)] : 0.0; }

// ln |sinh x| and ln cosh x without overflow.
double logsinh(double x) {
  const double a = std::abs(x);
  return a + std::log1p(-std::exp(-2.0 * a)) - std::numbers::ln2;
}
double logcosh(double x) {
  const double a = std::abs(x);
  return a + std::log1p(std::exp(-2.0 * a)) - std::numbers::ln2;
}

// Form 1 between tl and tu of a unit whose absolute temperature is T - d:
// the polynomial's derivative P' integrated against 1 / (T - d).
double polynomial(const XpForm& f, double d, double tl, double tu) {
  double pd = 0.0;  // P'(d), by Horner's rule
  for (int i = f.n; i >= 2; --i) pd = pd * d + (i - 1) * c(f, i);
  double sum = 0.0, j = 0.0, pl = 1.0, pu = 1.0;
  for (int i = 3; i <= f.n; ++i) {
    const int m = i - 2;
    pl *= tl;
    pu *= tu;
    j = (pu - pl) / m + d * j;
    sum += (i - 1) * c(f, i) * j;
  }
  return pd * std::log((tu - d) / (tl - d)) + sum;
}

// ln theta + sum tau^m / m, m = 1..k: the integral of tau^k / theta.
double taupower(double theta, double tau, int k) {
  double s = std::log(theta), tm = 1.0;
  for (int m = 1; m <= k; ++m) {
    tm *= tau;
    s += tm / m;
  }
  return s;
}

// Forms 35 and 46 as functions of theta (forms in tau = 1 - theta / Tc).
double form35(const XpForm& f, double lf, double a1, double theta) {
  const double tau = std::max(1.0 - theta / f.tc, 1e-4);
  double s = c(f, 2) / lf * (std::log(theta) - std::log(tau));
  for (int i = 3; i <= f.n; ++i) s += (i - 2) * c(f, i) * taupower(theta, tau, i - 3);
  return a1 * kGasConstant * s;
}

double form46(const XpForm& f, double theta) {
  const double tau = std::max(1.0 - theta / f.tc, 1e-4);
  const double A = c(f, 2), B = c(f, 3), C = c(f, 4), E = c(f, 5);
  return A * A * (std::log(theta) - std::log(tau)) + B * taupower(theta, tau, 0) - 2.0 * A * C * taupower(theta, tau, 1) -
         A * E * taupower(theta, tau, 2) - C * C / 3.0 * taupower(theta, tau, 3) -
         C * E / 2.0 * taupower(theta, tau, 4) - E * E / 5.0 * taupower(theta, tau, 5);
}

// Form 41 as a function of u = C / (a3 theta + C).
double form41(const XpForm& f, double lf, double u) {
  const int n = f.n;
  const double cc = c(f, n), l1 = std::log1p(-u);
  double s = 0.0;
  if (n >= 3) s -= c(f, 2) * (std::log(u) - l1);
  if (n >= 4) s -= c(f, 3) / lf * l1;
  double um = 1.0, partial = 0.0;
  for (int k = 1; k <= n - 4; ++k) {
    um *= u;
    partial += um / k;
    s += k * c(f, k + 3) * (-l1 - partial);
  }
  return s / cc;
}

// Forms 17, 25 and 42 as functions of T in the entry's unit.
double form17(const XpForm& f, double t) {
  const double z = c(f, 6) / t;
  const double hot = c(f, 5) * (z * std::tanh(z) - logcosh(z));
  if (datamgr::FUZZYCMP(c(f, 4), 0.0) == 0) return (c(f, 2) + c(f, 3)) * std::log(t) - hot;
  const double x = c(f, 4) / t;
  return c(f, 2) * std::log(t) + c(f, 3) * (x / std::tanh(x) - logsinh(x)) - hot;
}

double form25(const XpForm& f, double t) {
  return c(f, 2) * std::log(t) + t * (2.0 * c(f, 3) + t * (1.5 * c(f, 4) + t * 4.0 / 3.0 * c(f, 5))) +
         0.5 * c(f, 6) / (t * t) + 2.0 / 3.0 * c(f, 7) / (t * t * t);
}

double form42(const XpForm& f, double lf, double t) {
  const double poly = c(f, 2) * std::log(t) + t * (2.0 * c(f, 3) + t * (1.5 * c(f, 4) + t * (4.0 / 3.0 * c(f, 5) + t * 1.25 * c(f, 6))));
  const double c7 = c(f, 7), c8 = c(f, 8);
  if (c8 == 0.0) return poly - c7 / (lf * t);
  return poly - c7 / (lf * c8) * std::log(t / std::max(c8 - t, 1e-4));
}

}  // namespace

bool XPINTEG(const XpForm& f, double tl, double tu, double& integral) {
  const XpTemp u = XPTCONV(f.itempc, f.itempu);
  const double lf = f.logbas == 2 ? 2.302585 : 1.0;
  const double thl = u.a1 * tl + u.a2, thu = u.a1 * tu + u.a2;
  const bool offset = u.a2 != 0.0;
  switch (f.ideqn % 100 + (f.ideqn / 100 >= 1 && f.ideqn / 100 <= 9 ? 1000 : 0)) {
    case 1:
      integral = polynomial(f, u.a4, tl, tu);
      return true;
    case 17:
      if (offset) return false;
      integral = form17(f, tu) - form17(f, tl);
      return true;
    case 25:
      if (offset) return false;
      integral = form25(f, tu) - form25(f, tl);
      return true;
    case 35:
      integral = form35(f, lf, u.a1, thu) - form35(f, lf, u.a1, thl);
      return true;
    case 41: {
      const double cc = c(f, f.n);
      integral = form41(f, lf, cc / (u.a3 * thu + cc)) - form41(f, lf, cc / (u.a3 * thl + cc));
      return true;
    }
    case 42:
      if (offset) return false;
      integral = form42(f, lf, tu) - form42(f, lf, tl);
      return true;
    case 46:
      integral = form46(f, thu) - form46(f, thl);
      return true;
    default:
      return false;
  }
}

}  // namespace propmethods
