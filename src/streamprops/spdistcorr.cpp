// The curve- and gravity-based correlations: cetane index, refractive
// index, flash points, boiling ends and averages, and the kernels of the
// composition correlations.
#include "streamprops/spdistcorr.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "streamprops/compcurve.h"
#include "streamprops/distpoint.h"
#include "streamprops/mixgravity.h"
#include "streamprops/petroptions.h"

namespace streamprops {

namespace {

constexpr double kMissing = -1.5e35;

// The D86 curve of x (false when it cannot be formed).
bool d86(std::span<const double> x, int32_t nc, std::array<double, 21>& c) {
  // COMPCURVE answers 0 on success. Of the 21 points, the middle one, c[10], serves as the 50 per
  // cent point below.
  return COMPCURVE(2, 0, x, nc, c) == 0;
}

// The water-free mixture gravity of mode (MIXGRAVITY).
double gravity(int32_t mode, std::span<const double> x, int32_t nc) {
  double vx = 0, va = 0, ax = 0, aa = 0;
  MIXGRAVITY(mode, 1, nc, propmethods::THSETHEAD.fwpos, x, vx, va, ax, aa);
  return vx;
}

}  // namespace

void SPCETINDEX(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  if (method != 373) return;
  double t50 = 0.0;
  // Option value 5 takes the 50 per cent point from DISTCURVE instead of the D86 curve. Both
  // branches pick the middle entry: index 6 of 13 or index 10 of 21.
  if (petroption(5) == 5) {
    std::array<double, 13> p{};
    if (DISTCURVE(3, x, nc, p) != 0) {
      value = kMissing;
      return;
    }
    t50 = p[6];
  } else {
    std::array<double, 21> c{};
    if (!d86(x, nc, c)) {
      value = kMissing;
      return;
    }
    t50 = c[10];
  }
  const double b = t50 - 273.15;
  // cetaneindex takes the logarithm of b, so a 50 per cent point at or below 273.15 K answers 0
  // rather than missing.
  if (!(b > 0.0)) {
    value = 0.0;
    return;
  }
  value = cetaneindex(gravity(kMgDensity, x, nc) / 1000.0, b);
}

// d is the density over 1000 and b the 50 per cent point in Celsius; d = 0.85 and b = 260 give
// about 45.6.
double cetaneindex(double d, double b) {
  const double l = std::log10(b);
  return 454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * l * l;
}

double flashpoint(int32_t method, std::span<const double, 3> p) {
  if (method == 373) {
    // The points go from K to Fahrenheit, are averaged with the middle one counted twice, and the
    // result returns to K. Points of 400, 420 and 440 K average 296.33 F, giving 89.65 F or about
    // 305.2 K.
    auto f = [](double k) { return 1.8 * k - 459.67; };
    return (0.64 * (f(p[0]) + 2.0 * f(p[1]) + f(p[2])) / 4.0 - 100.0 + 459.67) / 1.8;
  }
  // This form needs only the third point, in Rankine: 440 K is 792 R and gives about 320.9 K. The
  // test on t protects the division and the logarithm.
  const double t = 1.8 * p[2];
  return t > 0.0 ? 1.0 / (2.84947 / t - 0.014568 + 0.001903 * std::log(t)) / 1.8 : 0.0;
}

void SPRICORR(double t50, double sg, double& ri) {
  // I = F5 exp(F4 Tb + F3 SG + F2 Tb SG) Tb^F1 SG^F0, Tb in R.
  constexpr std::array<std::array<double, 6>, 2> kF{{{-0.72, 0.0572, -0.0005704, 2.468, 0.0003905, 0.02266},
                                                     {-3.333, -0.407, -0.0003289, 5.144, 0.0006464, 0.02341}}};
  const double tb = 1.8 * t50;
  // The second row applies above 315 C (588.15 K); exactly at that point the first still holds.
  const auto& f = kF[t50 - 273.15 > 315.0 ? 1 : 0];
  const double i = f[5] * std::exp(f[4] * tb + f[3] * sg + f[2] * tb * sg) * std::pow(tb, f[1]) * std::pow(sg, f[0]);
  const double q = (1.0 + 2.0 * i) / (1.0 - i);
  ri = q > 0.0 ? std::sqrt(q) : -1.0;
}

void SPREFRACT(int32_t propno, int32_t method, std::span<const double> x, int32_t nc, double& value) {
  (void)propno;
  if (method != 378) return;
  std::array<double, 21> c{};
  if (!d86(x, nc, c)) {
    value = kMissing;
    return;
  }
  SPRICORR(c[10], gravity(kMgGravity, x, nc), value);
}

void SPFLASHPT(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  // flashpoint treats every method other than 373 alike, so unsupported methods must be stopped
  // here.
  if (method != 373 && method != 376) return;
  std::array<double, 3> p{};
  if (petroption(5) == 6) {
    std::array<double, 13> c{};
    if (DISTCURVE(3, x, nc, c) != 0) {
      value = kMissing;
      return;
    }
    std::copy_n(c.begin(), 3, p.begin());
  } else {
    std::array<double, 21> c{};
    if (!d86(x, nc, c)) {
      value = kMissing;
      return;
    }
    std::copy_n(c.begin(), 3, p.begin());
  }
  value = flashpoint(method, p);
}

void SPBOILEND(int32_t propno, std::span<const double> x, int32_t nc, double& value) {
  std::array<double, 21> c{};
  if ((propno != 60 && propno != 61) || COMPCURVE(1, 1, x, nc, c) != 0) {
    value = kMissing;
    return;
  }
  value = propno == 60 ? c[0] : c[20];
}

void SPBOILAVG(int32_t propno, int32_t method, std::span<const double> x, int32_t nc, double& value) {
  value = 0.0;
  if (method != 373) return;
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  double sm = 0.0, sv = 0.0, molal = 0.0, cubic = 0.0;
  for (int32_t i = 1; i <= nc; ++i) {
    // Zeroing the amount at fwpos makes the next line skip it, so it enters neither the sums nor
    // the check of constants.
    const double z = i == fw ? 0.0 : x[static_cast<std::size_t>(i - 1)];
    if (z == 0.0) continue;
    const double mw = propmethods::compconst(propmethods::kCompMw, i);
    const double sg = propmethods::compconst(propmethods::kCompSg, i);
    const double tb = propmethods::compconst(propmethods::kCompTb, i);
    if (!(mw > 0.0 && sg > 0.0 && tb > 0.0)) {
      value = kMissing;
      return;
    }
    sm += z;
    molal += z * tb;
    sv += z * mw / sg;
    // Volume-weighted mean of the cube roots, cubed after the loop. Equal volumes boiling at 343
    // and 512 K have roots 7 and 8, so the average is 7.5^3 = 421.9 K.
    cubic += z * mw / sg * std::cbrt(tb);
  }
  // Without amount (a composition of free water alone) there is no average.
  if (!(sm > 0.0) || !(sv > 0.0)) {
    value = kMissing;
    return;
  }
  molal /= sm;
  cubic = std::pow(cubic / sv, 3.0);
  value = propno == 85 ? (molal + cubic) / 2.0 : propno == 86 ? cubic : propno == 87 ? molal : kMissing;
}

void SPRINGCORR(double t50, double sg, double s, double& value) {
  const double u = 1.0 / (0.894 * std::exp(-43.04 / t50 - 20070.0 / (t50 * t50)));
  // Both bounds can be reached. With t50 = 500 and s = 0, sg = 0.85 gives about 40.6, while sg =
  // 0.75 gives a negative v and hence 0.
  const double v = 283.0 * (u - 1.0 / (0.99913 * sg - 0.007 * s));
  value = std::clamp(v, 0.0, 100.0);
}

void SPAROMCORR(double ri, double mw, double ch, double& value) {
  if (!(ch > 0.0)) {
    value = 0.0;
    return;
  }
  // For ri = 40, mw = 200 and ch = 7 this is about 24.9.
  const double v =
      (ri * (1.5 + 40.5 / (mw - 3.0)) - 1200.0 / ch + (100.0 - ri) * (2.0 + 28.0 / (mw - 2.0))) / (1.0 + 3.0 / (mw - 3.0));
  value = std::clamp(v, 0.0, 100.0);
}

// The inverse of ccr = 1.459 r^0.874, so a ccr of 1.459 gives 1.
double ramscarb(double ccr) { return std::pow(ccr / 1.459, 1.144164801); }

// The logarithm needs a positive sp, which SPLUMIN checks before calling. For sp = 25, method 373
// gives 56.7 and method 378 about 59.8.
double luminometer(int32_t method, double sp) {
  if (method == 373) return -12.03 + 3.009 * sp - 0.0104 * sp * sp;
  if (method == 378) return 172.0 * (std::log10(sp) - 1.05);
  return 0.0;
}

// w and s are percentages that dilute the gravity-based heat g; s then adds a term and w subtracts
// one. For api = 30, w = 0 and s = 1, g is 18184.4 and the result about 18043.1.
double netheat(double api, double w, double s) {
  const double g = 16796.0 + 54.5 * api - 0.217 * api * api - 0.0019 * api * api * api;
  return g * (1.0 - 0.01 * (w + s)) + 40.5 * s - 10.53 * w;
}

}  // namespace streamprops
