// The re-flash and property exports on a stream of the sample gas plant
// against values computed here from the published data alone: the
// deethanizer overhead DEETH-OVHD by the sample's Peng-Robinson set, the
// requests the example clients make (tests/clients). The equation (Peng and
// Robinson 1976, van der Waals mixing with constant k_ij) is the textbook
// one of gasplantpr.h, with its enthalpy departure written out here; the
// ideal-gas enthalpy integrates the published heat capacities from 298.15 K,
// where the sample's correlations put it at 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

// The ideal-gas heat capacity Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 of
// Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th
// ed. (2001), Appendix A, in the sample's component order (C7+ is
// n-octane).
const double kCp[][5] = {
    {3.539, -0.000261, 7e-08, 1.57e-09, -9.9e-13},           // N2
    {3.259, 0.001356, 1.502e-05, -2.374e-08, 1.056e-11},     // CO2
    {4.266, -0.003438, 1.319e-05, -1.331e-08, 4.88e-12},     // H2S
    {4.395, -0.004186, 1.405e-05, -1.564e-08, 6.32e-12},     // H2O
    {4.568, -0.008975, 3.631e-05, -3.407e-08, 1.091e-11},    // C1
    {4.178, -0.004427, 5.66e-05, -6.651e-08, 2.487e-11},     // C2
    {3.847, 0.005131, 6.011e-05, -7.893e-08, 3.079e-11},     // C3
    {3.351, 0.017883, 5.477e-05, -8.1e-08, 3.243e-11},       // IC4
    {5.547, 0.005536, 8.057e-05, -1.0571e-07, 4.134e-11},    // NC4
    {1.959, 0.038191, 2.434e-05, -5.175e-08, 2.165e-11},     // IC5
    {7.554, -0.000368, 0.00011846, -1.4939e-07, 5.753e-11},  // NC5
    {8.831, -0.000166, 0.00014302, -1.8314e-07, 7.124e-11},  // NC6
    {10.824, 0.004983, 0.00017751, -2.3137e-07, 8.98e-11},   // NC8
};
constexpr int kN = 13;

// The gas constant of the sample's stored heat capacities (kJ/(kmol K)).
constexpr double kR = 8.314471;

// Ideal-gas enthalpy of component i at t, 0 at 298.15 K (kJ/kmol).
double hideal(int i, double t) {
  const auto integral = [&](double x) {
    double s = 0.0;
    for (int n = 4; n >= 0; --n) s = s * x + kCp[i][n] / (n + 1);
    return s * x;
  };
  return kR * (integral(t) - integral(298.15));
}

// The mixture's equation at t and p: Z of the vapour or liquid root and ln
// phi of each component (the textbook cubic), and the enthalpy (ideal gas
// plus the departure, kJ/kmol).
struct Phase {
  double z = 0.0, h = 0.0;
  Vec lnphi;
};
Phase phase(const Vec& x, double t, double p, bool vapour) {
  Phase out;
  out.z = gasplantpr::textbook().lnphi(x, t, p, !vapour, out.lnphi);
  const std::vector<Vec> k = gasplantpr::kij();
  Vec a(kN), da(kN);
  double am = 0.0, dam = 0.0, bm = 0.0;
  for (int i = 0; i < kN; ++i) {
    const double tc = gasplantpr::kTc[i], pc = gasplantpr::kPc[i], w = gasplantpr::kOmega[i];
    const double m = 0.37464 + 1.54226 * w - 0.26992 * w * w;
    const double ac = 0.45723552892138225 * kR * kR * tc * tc / pc, root = 1.0 + m * (1.0 - std::sqrt(t / tc));
    a[i] = ac * root * root;
    da[i] = -ac * root * m / std::sqrt(t * tc);
    bm += x[i] * 0.07779607390388849 * kR * tc / pc;
  }
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) {
      am += x[i] * x[j] * (1.0 - k[i][j]) * std::sqrt(a[i] * a[j]);
      dam += x[i] * x[j] * (1.0 - k[i][j]) * 0.5 * (da[i] * std::sqrt(a[j] / a[i]) + da[j] * std::sqrt(a[i] / a[j]));
    }
  }
  const double B = bm * p / (kR * t), s2 = std::sqrt(2.0);
  out.h = kR * t * (out.z - 1.0) +
          (t * dam - am) / (2.0 * s2 * bm) * std::log((out.z + (1.0 + s2) * B) / (out.z + (1.0 - s2) * B));
  for (int i = 0; i < kN; ++i) out.h += x[i] * hideal(i, t);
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
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  Vec k(kN);
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = eq.wilson(i, t, p);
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
