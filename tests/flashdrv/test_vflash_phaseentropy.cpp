// The phase entropies of the re-flash export at states where a phase of
// the answer lies on its own phase boundary: the liquid of a split is at
// its bubble point and the vapour at its dew point, so a flash of either
// phase by itself at its enthalpy and pressure meets the boundary.
// Expected values are computed here from the published data alone: the
// textbook Peng-Robinson equation (Peng and Robinson 1976, van der Waals
// mixing with constant k_ij; gbcase.h) for the split, its entropy
// departure written out here, and the ideal-gas entropy from the published
// heat capacities, 0 for each pure gas at 298.15 K and 101.325 kPa.
#include <gtest/gtest.h>

#include <cmath>

#include "../isoflash/gbcase.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

// A mixture on the textbook equation with the ideal-gas heat capacities
// Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 of Poling, Prausnitz and
// O'Connell, The Properties of Gases and Liquids, 5th ed. (2001), Appendix A.
struct Mixture {
  Vec tc, pc, w;
  std::vector<Vec> kij;
  std::vector<std::array<double, 5>> cp;
};

constexpr std::array<double, 5> kCpN2{3.539, -0.000261, 7e-08, 1.57e-09, -9.9e-13},
    kCpCo2{3.259, 0.001356, 1.502e-05, -2.374e-08, 1.056e-11},
    kCpH2s{4.266, -0.003438, 1.319e-05, -1.331e-08, 4.88e-12},
    kCpH2o{4.395, -0.004186, 1.405e-05, -1.564e-08, 6.32e-12},
    kCpC1{4.568, -0.008975, 3.631e-05, -3.407e-08, 1.091e-11},
    kCpC2{4.178, -0.004427, 5.66e-05, -6.651e-08, 2.487e-11},
    kCpC3{3.847, 0.005131, 6.011e-05, -7.893e-08, 3.079e-11},
    kCpIc4{3.351, 0.017883, 5.477e-05, -8.1e-08, 3.243e-11},
    kCpNc4{5.547, 0.005536, 8.057e-05, -1.0571e-07, 4.134e-11},
    kCpIc5{1.959, 0.038191, 2.434e-05, -5.175e-08, 2.165e-11},
    kCpNc5{7.554, -0.000368, 0.00011846, -1.4939e-07, 5.753e-11},
    kCpNc6{8.831, -0.000166, 0.00014302, -1.8314e-07, 7.124e-11},
    kCpNc8{10.824, 0.004983, 0.00017751, -2.3137e-07, 8.98e-11};

// Carbon dioxide and propane of the reference binary (uflfixture.h).
Mixture co2c3() {
  const eostest::System& s = eostest::kCo2C3;
  return {{s.tc[0], s.tc[1]}, {s.pc[0], s.pc[1]}, {s.w[0], s.w[1]}, {{0.0, s.kij}, {s.kij, 0.0}}, {kCpCo2, kCpC3}};
}

// The sample gas plant's thirteen components (C7+ is n-octane).
Mixture gasplantmix() {
  return {gasplantpr::kTc, gasplantpr::kPc, gasplantpr::kOmega, gasplantpr::kij(),
          {kCpN2, kCpCo2, kCpH2s, kCpH2o, kCpC1, kCpC2, kCpC3, kCpIc4, kCpNc4, kCpIc5, kCpNc5, kCpNc6, kCpNc8}};
}

constexpr double kR = gbtest::Textbook::R;

// The molar entropy (kJ/(kmol K)) of x at t and p on the vapour or liquid
// root: the ideal-gas entropy of the mixture plus the equation's departure
// R ln(Z - B) + (da/dT) / (2 sqrt2 b) ln((Z + (1 + sqrt2) B) / (Z + (1 - sqrt2) B)).
double entropy(const Mixture& m, const Vec& x, double t, double p, bool vapour) {
  const std::size_t n = x.size();
  Vec lp;
  const gbtest::Textbook eq(eostest::kPr, m.tc, m.pc, m.w, m.kij);
  const double z = eq.lnphi(x, t, p, !vapour, lp);
  Vec a(n), da(n);
  double am = 0.0, dam = 0.0, bm = 0.0, s = -kR * std::log(p / 101.325);
  for (std::size_t i = 0; i < n; ++i) {
    const double mi = 0.37464 + 1.54226 * m.w[i] - 0.26992 * m.w[i] * m.w[i];
    const double ac = 0.45723552892138225 * kR * kR * m.tc[i] * m.tc[i] / m.pc[i];
    const double root = 1.0 + mi * (1.0 - std::sqrt(t / m.tc[i]));
    a[i] = ac * root * root;
    da[i] = -ac * root * mi / std::sqrt(t * m.tc[i]);
    bm += x[i] * 0.07779607390388849 * kR * m.tc[i] / m.pc[i];
    if (x[i] <= 0.0) continue;
    // Integral of Cp / T from 298.15 K, and the entropy of mixing.
    const auto integral = [&](double u) {
      double v = 0.0;
      for (int k = 4; k >= 1; --k) v = v * u + m.cp[i][static_cast<std::size_t>(k)] / k;
      return m.cp[i][0] * std::log(u) + v * u;
    };
    s += x[i] * kR * (integral(t) - integral(298.15) - std::log(x[i]));
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const double k = 1.0 - m.kij[i][j];
      am += x[i] * x[j] * k * std::sqrt(a[i] * a[j]);
      dam += x[i] * x[j] * k * 0.5 * (da[i] * std::sqrt(a[j] / a[i]) + da[j] * std::sqrt(a[i] / a[j]));
    }
  }
  const double B = bm * p / (kR * t), s2 = std::sqrt(2.0);
  return s + kR * std::log(z - B) + dam / (2.0 * s2 * bm) * std::log((z + (1.0 + s2) * B) / (z + (1.0 - s2) * B));
}

// The split of z at t and p on the textbook equation: successive
// substitution from Wilson's K-values, Rachford-Rice by bisection.
struct Split {
  double v = 0.0;
  Vec x, y;
};
Split split(const Mixture& m, const Vec& z, double t, double p) {
  const std::size_t n = z.size();
  const gbtest::Textbook eq(eostest::kPr, m.tc, m.pc, m.w, m.kij);
  Vec k(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = m.pc[i] / p * std::exp(5.373 * (1.0 + m.w[i]) * (1.0 - m.tc[i] / t));
  Split s;
  s.x.assign(n, 0.0);
  s.y.assign(n, 0.0);
  for (int it = 0; it < 2000; ++it) {
    double lo = 0.0, hi = 1.0;
    for (int b = 0; b < 200; ++b) {
      s.v = 0.5 * (lo + hi);
      double f = 0.0;
      for (std::size_t i = 0; i < n; ++i) f += z[i] * (k[i] - 1.0) / (1.0 + s.v * (k[i] - 1.0));
      (f > 0.0 ? lo : hi) = s.v;
    }
    for (std::size_t i = 0; i < n; ++i) {
      s.x[i] = z[i] / (1.0 + s.v * (k[i] - 1.0));
      s.y[i] = k[i] * s.x[i];
    }
    Vec ll, lv;
    eq.lnphi(s.x, t, p, true, ll);
    eq.lnphi(s.y, t, p, false, lv);
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double kn = std::exp(ll[i] - lv[i]);
      change = std::max(change, std::fabs(std::log(kn / k[i])));
      k[i] = kn;
    }
    if (change < 1e-12) break;
  }
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < n; ++i) sx += s.x[i], sy += s.y[i];
  for (std::size_t i = 0; i < n; ++i) s.x[i] /= sx, s.y[i] /= sy;
  return s;
}

// Carbon dioxide and propane 0.8/0.2 at 772.003 kPa, where the liquid of
// the split lies on its bubble point and the vapour on its dew point. The
// phase entropy flashes each phase again at its enthalpy: the liquid at
// 228.15 K splits off a trace of vapour at its own temperature, and the
// adiabatic flash's first step of 30 K lands where the liquid does not
// flash. Before, that search gave up there and the export answered -305.
TEST_F(VflashTest, PhaseEntropiesOfASplitWhosePhasesLieOnTheirBoundary) {
  open("CO2-C3");
  const Mixture m = co2c3();
  const Vec z{0.8, 0.2};
  for (double t : {228.15, 230.0, 235.0}) {
    SCOPED_TRACE("T " + std::to_string(t));
    const double p = 772.003;
    const Split ref = split(m, z, t, p);
    ASSERT_GT(ref.v, 0.1);
    ASSERT_LT(ref.v, 0.99);
    VfIn in;
    in.t = t, in.p = p, in.z = z;
    const Vf o = vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.f[0], ref.v, 1e-4);
    for (std::size_t i = 0; i < z.size(); ++i) {
      EXPECT_NEAR(o.c[0][i], ref.y[i], 1e-5) << i;
      EXPECT_NEAR(o.c[1][i], ref.x[i], 1e-5) << i;
    }
    // J/(kmol K) as returned.
    EXPECT_NEAR(o.s[0] / 1000.0, entropy(m, ref.y, t, p, true), 0.01);
    EXPECT_NEAR(o.s[1] / 1000.0, entropy(m, ref.x, t, p, false), 0.01);
  }
}

// The gas plant's six-component gas (nitrogen, carbon dioxide, methane to
// propane and n-pentane) at 100 K and 4.93 kPa: the two-phase split of the
// equation is no equilibrium, since a liquid of nearly pure carbon dioxide
// lies below it in Gibbs energy (its tangent-plane distance from the split's
// vapour is negative), which the vapour's own flash for its entropy finds.
// The export must not answer that split with status 0.
TEST_F(VflashTest, SplitThatIsNoEquilibriumIsNotAnswered) {
  open("GASPLANT");
  const Mixture m = gasplantmix();
  Vec z(13, 0.0);
  z[0] = 0.01, z[1] = 0.02, z[4] = 0.79, z[5] = 0.08, z[6] = 0.06, z[10] = 0.04;
  const double t = 100.0, p = 4.93;
  const Split ref = split(m, z, t, p);
  const gbtest::Textbook eq(eostest::kPr, m.tc, m.pc, m.w, m.kij);
  Vec co2liquid(13, 0.0);
  for (std::size_t i = 0; i < 13; ++i) co2liquid[i] = z[i] > 0.0 ? 1e-4 : 0.0;
  co2liquid[1] = 1.0;
  Vec lw, ly;
  eq.lnphi(co2liquid, t, p, true, lw);
  eq.lnphi(ref.y, t, p, false, ly);
  double tpd = 0.0, sum = 0.0;
  for (double v : co2liquid) sum += v;
  for (std::size_t i = 0; i < 13; ++i) {
    const double w = co2liquid[i] / sum;
    if (w > 0.0) tpd += w * (std::log(w) + lw[i] - std::log(ref.y[i]) - ly[i]);
  }
  ASSERT_LT(tpd, -1.0);
  VfIn in;
  in.id = "SALES-GAS", in.t = t, in.p = p, in.z = z;
  const Vf o = vflash(in);
  if (o.ierr == 0) EXPECT_GT(std::fabs(o.f[0] - ref.v), 1e-3);
}

}  // namespace
