// Petroleum liquid viscosity correlations: PETLIQVISC (dynamic viscosity of a
// fraction over four reduced-temperature ranges) with PETLIQVISCMIX, and
// PETVIS (kinematic viscosity at 100 F and 210 F by the API K-lines or by
// Twu, extended in temperature on the ASTM D341 chart form). Both correct
// for pressure above the Riedel vapour pressure. Internally degrees Rankine,
// psia, cP and cSt.
#include <algorithm>
#include <cmath>

#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"

namespace propmethods {

namespace {

// Viscosity m (cP) raised for the pressure p (psia) above the Riedel vapour
// pressure at the reduced temperature tr (critical pressure pc in psia,
// Riedel factor a); unchanged at or below it.
double pressurecorr(double m, double tr, double a, double pc, double p) {
  // At tr = 1 the terms cancel (36 - 35 - 1 + 0), so aa and x are 0 and the vapour pressure equals
  // pc.
  const double aa = 36.0 / tr - 35.0 - std::pow(tr, 6) + 42.0 * std::log(tr);
  // x is the negative decimal logarithm of the reduced vapour pressure; the cap of 30 keeps the
  // power of ten finite at low tr.
  const double x = std::min(30.0, 0.118 * aa - 7.0 * std::log10(tr) + (a - 7.0) * (0.0364 * aa - std::log10(tr)));
  const double dp = p - pc / std::pow(10.0, x);
  // The exponent uses m before the correction: 1 cP at 1000 psi above the vapour pressure gives
  // 10^0.04028, about 1.097 cP.
  if (dp > 0.0) m *= std::pow(10.0, (0.0239 + 0.01638 * std::pow(m, 0.278)) * dp / 1000.0);
  return m;
}

}  // namespace

double PETLIQVISC(double mw, double tc, double pc, double t, double omega, double tb, double d60, double p,
                  double a) {
  const double sg = d60 / 999.014;
  const double xi = std::pow(tc, 0.16667) / (std::sqrt(mw) * std::pow(pc / 101.325, 0.66667));
  const double tr = std::min(1.0, t / tc);
  double m;
  if (tr > 0.98) {
    m = (3.26335 * tr - 1.665 * tr * tr - 1.59755) / xi;
  } else if (tr > 0.76) {
    m = ((0.015174 - 0.02135 * tr + 0.0075 * tr * tr) + omega * (0.042552 - 0.07674 * tr + 0.034 * tr * tr)) / xi;
  } else if (t > tb) {
    // Between tb and 0.76 tc, ln m is linear in 1/t. It starts at mb at the boiling point and ends
    // at m76, which is the formula of the range above taken at tr = 0.76, so the two ranges join
    // there; changing one set of coefficients means changing the other. Reaching this branch
    // implies tb < 0.76 tc, which keeps the divisor of b positive.
    const double mb = 0.275 * std::sqrt(sg);
    const double m76 = (0.00328 + 0.003868 * omega) / xi;
    const double b = std::log(mb / m76) * (0.76 * tc) * tb / (0.76 * tc - tb);
    m = mb * std::exp(b * (1.0 / t - 1.0 / tb));
  } else {
    // theta is 1 at t = tb and grows as the liquid cools; the cap of 40 bounds the exponential
    // below.
    const double theta = std::min(40.0, (tc - t) * tb / ((tc - tb) * t));
    auto v0 = [](double r) { return ((((1.11422 * r - 2.02512) * r + 1.51941) * r - 0.33953) * r + 0.33593); };
    auto g = [](double r) { return 0.29607 - 0.09045 * r - 0.04842 * r * r; };
    const double r60 = 288.706 / tc, rb = tb / tc;
    // The 60 F gravity (288.706 K) is carried to the boiling point by the ratio of the saturated
    // volumes at the two temperatures. Above a reduced 0.8 at 60 F a fixed gravity is taken
    // instead.
    const double sgb = r60 > 0.8 ? 0.5828 : sg * v0(r60) * (1.0 - omega * g(r60)) / (v0(rb) * (1.0 - omega * g(rb)));
    m = 0.1236 * std::sqrt(sgb) * std::exp(theta / 1.25);
  }
  // The helper wants psia, so both pressures are converted from kPa; a viscosity above 10000 cP is
  // left uncorrected.
  if (m <= 10000.0) m = pressurecorr(m, tr, a, pc / 101.325 * 14.696, p * 14.6959 / 101.325);
  return m / 1000.0;
}

double PETLIQVISCMIX(double t, double p, std::span<const double> x, int32_t& /*status*/) {
  double m = transsum(x, [](auto c) { return c(kCompMw); });
  const double vc = transsum(x, [](auto c) { return c(kCompVc); });
  const double zc = transsum(x, [](auto c) { return c(kCompZc); });
  double tc = transsum(x, [](auto c) { return c(kCompTc); });
  double r = transsum(x, [](auto c) { return c(kCompTb) / c(kCompTc); });
  double w = transsum(x, [](auto c) { return c(kCompOmega); });
  double d = transsum(x, [](auto c) { return c(kCompSg) * 999.014; });
  const double s = transsum(x, [](auto) { return 1.0; });
  double tb, pc = 1.0;
  if (s > 0.0) {
    tb = tc * r;
    if (vc > 0.0) pc = 8.314471 * tc * zc / vc;
  } else {
    m = 30.0;
    tc = 500.0;
    tb = 400.0;
    pc = 2000.0;
    w = 0.5;
    d = 1000.0;
    r = 0.7;
  }
  // Riedel factor from the reduced boiling point r and pc in atmospheres; r must stay below 1. The
  // fallback values r = 0.7 and pc = 2000 give about 7.22.
  const double a = 0.9076 * (1.0 + r * std::log(pc / 101.325) / (1.0 - r));
  return PETLIQVISC(m, tc, pc, t, w, tb, d, p, a);
}

namespace {

// Kinematic viscosities (cSt) at 100 F and 210 F of the API K-line route.
void apilines(double tbr, double sg, double& nu100, double& nu210) {
  const double t = std::cbrt(tbr), k = t / sg, l = std::log(tbr);
  const double t3 = tbr * tbr * tbr, t6 = t3 * t3;
  const double api = 141.5 / sg - 131.5;
  // The gravity a fraction of this boiling point would have at k = 11, since 1556.5 = 141.5 * 11;
  // the 1415.0 and 1698.0 below do the same for k = 10 and k = 12.
  const double api11 = 1556.5 / t - 131.5;
  const double c100 = 600.044 - 28308.8 / tbr - 95.2342 * l + 0.0959137 * tbr - 1.00534e-8 * t3 + 1.62141e-18 * t6;
  const double c210 = -400.015 + 16873.7 / tbr + 63.489 * l - 0.0616262 * tbr + 6.36527e-9 * t3 + 1.19435e-19 * t6;
  double apix, x100, x210;
  if (k < 11.0) {
    apix = 1415.0 / t - 131.5;
    x100 = 7831.91 / tbr - 234.362 + 38.3044 * l - 0.04301 * tbr + 5.55144e-9 * t3 + 8.41988e-19 * t6;
    x210 = 11124.9 / tbr - 258.131 + 40.4918 * l - 0.0356499 * tbr + 2.81192e-9 * t3 + 4.68001e-19 * t6;
  } else {
    apix = 1698.0 / t - 131.5;
    x100 = 22615.7 / tbr - 509.138 + 80.4388 * l - 0.0763095 * tbr + 8.19108e-9 * t3 + 2.44956e-19 * t6;
    x210 = 11787.9 / tbr - 243.268 + 37.3558 * l - 0.0283454 * tbr + 1.62873e-9 * t3 + 4.06341e-19 * t6;
  }
  // Linear in API gravity between the k = 11 line (f = 0) and the neighbouring line (f = 1): k =
  // 10.5 and k = 11.5 both give 0.5. Beyond 10 or 12 it extrapolates, and the blend is of ln
  // viscosity, hence the exponentials after it.
  const double f = (api - api11) / (apix - api11);
  nu100 = std::exp(std::min(30.0, c100 + f * (x100 - c100)));
  nu210 = std::exp(std::min(30.0, c210 + f * (x210 - c210)));
}

// Kinematic viscosities (cSt) at 100 F and 210 F by Twu's correlation.
void twu(double tbr, double sg, double& nu100, double& nu210) {
  const double s = std::sqrt(tbr);
  const double alpha = 0.466728 - 0.000191017 * tbr - 7.79681e-8 * tbr * tbr + 2.84376e-11 * tbr * tbr * tbr -
                       95.9468 / std::pow(tbr / 100.0, 13);
  const double sg0 = 0.843593 - 0.128624 * alpha - 3.36159 * std::pow(alpha, 3) - 13749.5 * std::pow(alpha, 12);
  // The distance from the reference gravity at the same boiling point drives the whole correction:
  // with dsg = 0, q is 1 and shift returns the reference viscosity unchanged.
  const double dsg = sg - sg0;
  const double nr210 =
      std::exp(4.73227 - 27.0975 * alpha + 49.4491 * alpha * alpha - 50.4706 * std::pow(alpha, 4)) - 1.5;
  const double nr100 = std::exp(0.801621 + 1.37179 * std::log(nr210));
  const double x = std::fabs(1.99873 - 56.7394 / s);
  const double f1 = 1.33932 * x - 21.1141 * dsg / s;
  const double f2 = x - 21.1141 * dsg / s;
  const double c = 450.0 / tbr;
  auto shift = [&](double nr, double f) {
    const double q = (1.0 + 2.0 * f * dsg) / (1.0 - 2.0 * f * dsg);
    return std::exp(std::min(30.0, std::log(std::max(nr + c, 0.0001)) * q * q)) - c;
  };
  nu100 = shift(nr100, f1);
  nu210 = shift(nr210, f2);
}

}  // namespace

void PETVIS(int32_t option, double tb, double sg, double t, double tc, double p, double pc, double a, double rhomass,
            double& visc, int32_t /*trace*/, int32_t /*unit*/) {
  const double tbr = std::max(201.0, 1.8 * tb);
  const double tr = 1.8 * t, tcr = 1.8 * tc;
  const double ppsia = p * 14.696 / 101.325, pcpsia = pc * 14.696 / 101.325;
  const double d = rhomass / 1000.0;
  double nu100, nu210;
  // Option 5 selects the API lines; any other value falls to Twu.
  if (option == 5)
    apilines(tbr, sg, nu100, nu210);
  else
    twu(tbr, sg, nu100, nu210);
  auto chart = [](double nu) {
    double z = nu + 0.7 + std::exp(std::max(-30.0, -1.47 - 1.84 * nu - 0.51 * nu * nu));
    // The outer logarithm needs ln z above 0, so z is held just over 1.
    if (z <= 1.0) z = 1.0001;
    return std::log(std::log(z));
  };
  const double z100 = chart(nu100), z210 = chart(nu210);
  // The divisor is ln(669.67 / 559.67), the span from 100 F to 210 F in Rankine, and 6.327347325
  // is ln 559.67; the line therefore passes through both computed viscosities.
  const double b = (z210 - z100) / 0.179437729;
  const double c = z100 - 6.327347325 * b;
  // Capping zt at 3 keeps the double exponential near 5e8 at most for cold, viscous stocks.
  const double zt = std::min(3.0, b * std::log(tr) + c);
  const double zp = std::exp(std::exp(zt)) - 0.7;
  const double e = std::clamp(-0.7487 - 3.295 * zp + 0.6119 * zp * zp - 0.3193 * zp * zp * zp, -30.0, 30.0);
  // Undoes chart by the explicit inverse polynomial; cSt times density in g/cm3 gives cP.
  double m = d * (zp - std::exp(e));
  if (m < 10000.0) m = pressurecorr(m, std::min(0.99, tr / tcr), a, pcpsia, ppsia);
  visc = m / 1000.0;
}

}  // namespace propmethods
