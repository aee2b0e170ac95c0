// The re-flash and property exports on a stream of the sample gas plant
// against values computed here from the published data alone: the
// deethanizer overhead DEETH-OVHD by the sample's Peng-Robinson set, the
// requests the example clients make (tests/clients). The equation (Peng and
// Robinson 1976, van der Waals mixing with constant k_ij) is written out
// below with the constants copied from their sources; the ideal-gas enthalpy
// integrates the published heat capacities from 298.15 K, where the sample's
// correlations put it at 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vflfixture.h"

namespace {

using namespace vfltest;

// Critical temperature (K), critical pressure (kPa) and acentric factor
// (data/components.tsv, whose sources it names), and the ideal-gas heat
// capacity Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 of Poling, Prausnitz
// and O'Connell, The Properties of Gases and Liquids, 5th ed. (2001),
// Appendix A, in the sample's component order (C7+ is n-octane).
struct Constants {
  double tc, pc, omega, a[5];
};
const Constants kComps[] = {
    {126.20, 3398.0, 0.037, {3.539, -0.000261, 7e-08, 1.57e-09, -9.9e-13}},           // N2
    {304.12, 7374.0, 0.225, {3.259, 0.001356, 1.502e-05, -2.374e-08, 1.056e-11}},     // CO2
    {373.40, 8963.0, 0.090, {4.266, -0.003438, 1.319e-05, -1.331e-08, 4.88e-12}},     // H2S
    {647.14, 22064.0, 0.344, {4.395, -0.004186, 1.405e-05, -1.564e-08, 6.32e-12}},    // H2O
    {190.56, 4599.0, 0.011, {4.568, -0.008975, 3.631e-05, -3.407e-08, 1.091e-11}},    // C1
    {305.32, 4872.0, 0.099, {4.178, -0.004427, 5.66e-05, -6.651e-08, 2.487e-11}},     // C2
    {369.83, 4248.0, 0.152, {3.847, 0.005131, 6.011e-05, -7.893e-08, 3.079e-11}},     // C3
    {407.85, 3640.0, 0.186, {3.351, 0.017883, 5.477e-05, -8.1e-08, 3.243e-11}},       // IC4
    {425.12, 3796.0, 0.200, {5.547, 0.005536, 8.057e-05, -1.0571e-07, 4.134e-11}},    // NC4
    {460.39, 3381.0, 0.229, {1.959, 0.038191, 2.434e-05, -5.175e-08, 2.165e-11}},     // IC5
    {469.70, 3370.0, 0.252, {7.554, -0.000368, 0.00011846, -1.4939e-07, 5.753e-11}},  // NC5
    {507.60, 3025.0, 0.300, {8.831, -0.000166, 0.00014302, -1.8314e-07, 7.124e-11}},  // NC6
    {568.70, 2490.0, 0.399, {10.824, 0.004983, 0.00017751, -2.3137e-07, 8.98e-11}},   // NC8
};
constexpr int kN = 13;

// Peng-Robinson k_ij of Knapp, Doering, Oellrich, Ploecker and Prausnitz,
// DECHEMA Chemistry Data Series VI (1982), as data/cubic_kij.tsv holds them
// (positions from 0; pairs not listed are 0).
struct Pair {
  int i, j;
  double k;
};
const Pair kPairs[] = {
    {0, 1, -0.0122}, {0, 2, 0.1652},  {0, 4, 0.0289},  {0, 5, 0.0533},  {0, 6, 0.0878},   {0, 7, 0.1033},
    {0, 8, 0.0711},  {0, 9, 0.0922},  {0, 10, 0.1},    {0, 11, 0.1496}, {0, 12, -0.4},    {1, 2, 0.0967},
    {1, 3, 0.0952},  {1, 4, 0.0978},  {1, 5, 0.13},    {1, 6, 0.1315},  {1, 7, 0.13},     {1, 8, 0.1352},
    {1, 9, 0.1219},  {1, 10, 0.1252}, {1, 11, 0.11},   {2, 3, 0.0394},  {2, 5, 0.0952},   {2, 6, 0.0878},
    {2, 7, 0.0474},  {2, 10, 0.063},  {4, 5, -0.0059}, {4, 6, 0.0119},  {4, 7, 0.0256},   {4, 8, 0.0185},
    {4, 9, -0.0056}, {4, 10, 0.023},  {4, 11, 0.04},   {4, 12, 0.0496}, {5, 6, 0.0011},   {5, 7, -0.0067},
    {5, 8, 0.0089},  {5, 10, 0.0078}, {5, 11, -0.04},  {5, 12, 0.0185}, {6, 7, -0.0078},  {6, 8, 0.0033},
    {6, 9, 0.0111},  {6, 10, 0.0267}, {6, 11, 0.0007}, {7, 8, -0.0004}, {8, 10, 0.0174},  {8, 11, -0.0056},
    {8, 12, 0.0074},
};

// The gas constant of the sample's stored heat capacities (kJ/(kmol K)).
constexpr double kR = 8.314471;

double kij(int i, int j) {
  for (const Pair& p : kPairs)
    if ((p.i == i && p.j == j) || (p.i == j && p.j == i)) return p.k;
  return 0.0;
}

// Ideal-gas enthalpy of component i at t, 0 at 298.15 K (kJ/kmol).
double hideal(int i, double t) {
  const auto integral = [&](double x) {
    double s = 0.0;
    for (int n = 4; n >= 0; --n) s = s * x + kComps[i].a[n] / (n + 1);
    return s * x;
  };
  return kR * (integral(t) - integral(298.15));
}

// The mixture's equation at t and p: Z of the vapour or liquid root, the
// enthalpy (ideal gas plus departure, kJ/kmol) and ln phi of each component.
struct Phase {
  double z = 0.0, h = 0.0;
  Vec lnphi;
};
Phase phase(const Vec& x, double t, double p, bool vapour) {
  Vec a(kN), da(kN), b(kN);
  for (int i = 0; i < kN; ++i) {
    const Constants& c = kComps[i];
    const double m = 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega;
    const double ac = 0.45723552892138225 * kR * kR * c.tc * c.tc / c.pc;
    const double root = 1.0 + m * (1.0 - std::sqrt(t / c.tc));
    a[i] = ac * root * root;
    da[i] = -ac * root * m / std::sqrt(t * c.tc);
    b[i] = 0.07779607390388849 * kR * c.tc / c.pc;
  }
  double am = 0.0, dam = 0.0, bm = 0.0;
  Vec sum(kN, 0.0);
  for (int i = 0; i < kN; ++i) {
    bm += x[i] * b[i];
    for (int j = 0; j < kN; ++j) {
      const double aij = (1.0 - kij(i, j)) * std::sqrt(a[i] * a[j]);
      am += x[i] * x[j] * aij;
      dam += x[i] * x[j] * (1.0 - kij(i, j)) * 0.5 * (da[i] * std::sqrt(a[j] / a[i]) + da[j] * std::sqrt(a[i] / a[j]));
      sum[i] += x[j] * aij;
    }
  }
  const double A = am * p / (kR * kR * t * t), B = bm * p / (kR * t);
  const double c2 = B - 1.0, c1 = A - 3.0 * B * B - 2.0 * B, c0 = -(A * B - B * B - B * B * B);
  Phase out;
  double z = vapour ? 1.0 : 1.01 * B;
  for (int k = 0; k < 200; ++k) z -= (((z + c2) * z + c1) * z + c0) / ((3.0 * z + 2.0 * c2) * z + c1);
  const double s2 = std::sqrt(2.0), l = std::log((z + (1.0 + s2) * B) / (z + (1.0 - s2) * B));
  out.z = z;
  out.h = kR * t * (z - 1.0) + (t * dam - am) / (2.0 * s2 * bm) * l;
  for (int i = 0; i < kN; ++i) out.h += x[i] * hideal(i, t);
  for (int i = 0; i < kN; ++i)
    out.lnphi.push_back(b[i] / bm * (z - 1.0) - std::log(z - B) - A / (2.0 * s2 * B) * (2.0 * sum[i] / am - b[i] / bm) * l);
  return out;
}

// Rachford-Rice by bisection for the vapour fraction of K-values k.
double vapourfraction(const Vec& z, const Vec& k, Vec& x, Vec& y) {
  double lo = 0.0, hi = 1.0, v = 0.5;
  for (int it = 0; it < 200; ++it) {
    v = 0.5 * (lo + hi);
    double f = 0.0;
    for (int i = 0; i < kN; ++i) f += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
    (f > 0.0 ? lo : hi) = v;
  }
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < kN; ++i) {
    x[i] = z[i] / (1.0 + v * (k[i] - 1.0));
    y[i] = k[i] * x[i];
    sx += x[i];
    sy += y[i];
  }
  for (int i = 0; i < kN; ++i) x[i] /= sx, y[i] /= sy;
  return v;
}

Vec wilson(double t, double p) {
  Vec k(kN);
  for (int i = 0; i < kN; ++i)
    k[i] = kComps[i].pc / p * std::exp(5.373 * (1.0 + kComps[i].omega) * (1.0 - kComps[i].tc / t));
  return k;
}

// ln sum y/K of the incipient liquid x at t.
double dewresidual(const Vec& y, const Vec& x, double t, double p) {
  const Phase v = phase(y, t, p, true), l = phase(x, t, p, false);
  double s = 0.0;
  for (int i = 0; i < kN; ++i) s += y[i] / std::exp(l.lnphi[i] - v.lnphi[i]);
  return std::log(s);
}

class SampleFlash : public VflashTest {
 protected:
  void SetUp() override {
    open("GASPLANT");
    const dbbuild::DbDesc d =
        dbbuild::parse_description(gasplant().dump(), builtdb::source("data/components.tsv"));
    for (const dbbuild::Stream& s : d.cases.at(0).streams) {
      if (s.id != "DEETH-OVHD") continue;
      t = s.reals.at(1), p = s.reals.at(2), z = s.total;
    }
    ASSERT_EQ(z.size(), static_cast<std::size_t>(kN));
    double sum = 0.0;
    for (double v : z) sum += v;
    for (double& v : z) v /= sum;
  }
  VfIn request(int type, double tin, double pin, double h = 0.0) const {
    VfIn in;
    in.id = "DEETH-OVHD", in.type = type, in.t = tin, in.p = pin, in.h = h * 1000.0, in.z = z, in.iesti = 0;
    in.maxit = 100, in.tol = 1e-6;
    return in;
  }
  double t = 0.0, p = 0.0;
  Vec z;
};

// The vapour's enthalpy, heat capacity (the central difference of the
// enthalpy) and compressibility factor.
TEST_F(SampleFlash, VapourPropertiesAreTheEquationsOfThePublishedData) {
  const Vp o = vprops("DEETH-OVHD", t, p, z, 1);
  ASSERT_EQ(o.ierr, 0);
  const Phase v = phase(z, t, p, true);
  const double cp = (phase(z, t + 1e-3, p, true).h - phase(z, t - 1e-3, p, true).h) / 2e-3;
  EXPECT_NEAR(o.props[3] / 1000.0, v.h, 2e-3);  // kJ/kmol
  EXPECT_NEAR(o.props[5] / 1000.0, cp, 1e-4);
  EXPECT_NEAR(o.props[6], v.z, 1e-7);
  // The enthalpy flash at a third of the pressure meets the same enthalpy
  // where the equation does (a vapour still).
  const double plow = p / 3.0;
  double lo = 200.0, hi = t;
  for (int it = 0; it < 100; ++it) (phase(z, 0.5 * (lo + hi), plow, true).h > v.h ? hi : lo) = 0.5 * (lo + hi);
  const Vf h = vflash(request(3, t, plow, v.h));
  ASSERT_EQ(h.ierr, 0);
  EXPECT_NEAR(h.t, 0.5 * (lo + hi), 2e-3);
  EXPECT_DOUBLE_EQ(h.f[0], 1.0);
}

// The split 22 K below the stream's temperature (successive substitution
// from Wilson's K-values) and the dew temperature at its pressure (Newton
// on ln sum y/K for each incipient liquid).
TEST_F(SampleFlash, SplitAndDewPointAreTheEquationsOfThePublishedData) {
  const double tsplit = t - 22.0;
  Vec k = wilson(tsplit, p), x(kN), y(kN);
  double v = 0.0;
  for (int it = 0; it < 3000; ++it) {
    v = vapourfraction(z, k, x, y);
    const Phase pv = phase(y, tsplit, p, true), pl = phase(x, tsplit, p, false);
    for (int i = 0; i < kN; ++i) k[i] = std::exp(pl.lnphi[i] - pv.lnphi[i]);
  }
  const double h = v * phase(y, tsplit, p, true).h + (1.0 - v) * phase(x, tsplit, p, false).h;
  const Vf o = vflash(request(1, tsplit, p));
  ASSERT_EQ(o.ierr, 0);
  EXPECT_NEAR(o.f[0], v, 2e-5);
  EXPECT_NEAR((o.f[0] * o.h[0] + o.f[1] * o.h[1]) / 1000.0, h, 0.2);  // kJ/kmol

  double td = 250.0;
  k = wilson(td, p);
  for (int i = 0; i < kN; ++i) x[i] = z[i] / k[i];
  for (int it = 0; it < 60; ++it) {
    double sx = 0.0;
    for (double c : x) sx += c;
    for (double& c : x) c /= sx;
    for (int n = 0; n < 3; ++n)
      td -= dewresidual(z, x, td, p) / ((dewresidual(z, x, td + 1e-4, p) - dewresidual(z, x, td - 1e-4, p)) / 2e-4);
    const Phase pv = phase(z, td, p, true), pl = phase(x, td, p, false);
    for (int i = 0; i < kN; ++i) x[i] = z[i] / std::exp(pl.lnphi[i] - pv.lnphi[i]);
  }
  const Vf d = vflash(request(5, t, p));
  ASSERT_EQ(d.ierr, 0);
  EXPECT_NEAR(d.t, td, 1e-3);
}

}  // namespace
