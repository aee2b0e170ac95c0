// The liquid-density correlations as pure functions: the corresponding-
// states volume and the Rackett-type volume of pure components and mixtures
// against their published equations evaluated here, and pure-component
// saturated densities against measured-data correlations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "propmethods/liqdenscorr.h"
#include "propmethods/volshiftz.h"

namespace {

using propmethods::LDCOSTALD;
using propmethods::LDRACKETT;

constexpr double R = 8.314471;

// Component constants: Tc (K), Pc (kPa), Vc (m3/kmol), Zc, omega from the PSRK
// appendix (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157), Zc = Pc Vc/(R Tc);
// V* (m3/kmol) and omega_SRK from Hankinson and Thomson, AIChE J. 25 (1979) 653;
// saturated-liquid density by DIPPR eq. 105, rho = C1 / C2^(1 + (1 - T/C3)^C4)
// (kmol/m3), from Perry's Chemical Engineers' Handbook 8th ed. (2008), Section 2.
struct Comp {
  const char* name;
  double tc, pc, vc, zc, omega;
  double vstar, omegasrk;
  double c1, c2, c3, c4;
};
const std::vector<Comp>& comps() {
  static const std::vector<Comp> v = {
      {"propane", 369.95, 4245.518, 0.203, 0.2802, 0.152, 0.2001, 0.1532, 1.3757, 0.27453, 369.83, 0.29359},
      {"n-pentane", 469.7, 3369.056, 0.304, 0.2623, 0.251, 0.3113, 0.2522, 0.84947, 0.26726, 469.7, 0.27789},
      {"n-heptane", 540.3, 2733.748, 0.432, 0.2629, 0.3457, 0.4304, 0.3507, 0.61259, 0.26211, 540.2, 0.28141},
      {"n-decane", 617.9, 2099.454, 0.603, 0.2464, 0.49, 0.6192, 0.4916, 0.41084, 0.25175, 617.7, 0.28571},
      {"benzene", 562.1, 4893.997, 0.259, 0.2712, 0.212, 0.2564, 0.2137, 1.0259, 0.26666, 562.05, 0.28394},
      {"toluene", 591.7, 4113.795, 0.316, 0.2642, 0.257, 0.3137, 0.2651, 0.8792, 0.27136, 591.75, 0.29241},
  };
  return v;
}

double dippr105(const Comp& c, double t) { return c.c1 / std::pow(c.c2, 1.0 + std::pow(1.0 - t / c.c3, c.c4)); }

// Hankinson-Thomson saturated volume with a given V*, Tc and omega_SRK.
double ht_vs(double vstar, double tc, double w, double t) {
  const double tr = t / tc, x = 1.0 - tr;
  const double v0 = 1.0 - 1.52816 * std::pow(x, 1.0 / 3) + 1.43907 * std::pow(x, 2.0 / 3) - 0.81446 * x +
                    0.190454 * std::pow(x, 4.0 / 3);
  const double vd = (-0.296123 + 0.386914 * tr - 0.0427258 * tr * tr - 0.0480645 * std::pow(tr, 3)) / (tr - 1.00001);
  return vstar * v0 * (1.0 - w * vd);
}

// Thomson-Brobst-Hankinson, AIChE J. 28 (1982) 671: the generalized vapour
// pressure and the Tait-type compressed-liquid volume (left uncorrected where
// its pressure ratio is not positive).
double thb_psat(double pc, double tr, double w) {
  const double a = 35.0 - 36.0 / tr - 96.736 * std::log10(tr) + std::pow(tr, 6);
  const double b = std::log10(tr) + 0.03721754 * a;
  return pc * std::pow(10.0, 5.8031817 * std::log10(tr) + 0.07608141 * a + 4.86601 * b * w);
}
double thb_v(double vs, double pc, double tr, double wsrk, double psat, double p) {
  const double x = 1.0 - tr;
  const double e = std::exp(4.79594 + 0.250047 * wsrk + 1.14188 * wsrk * wsrk);
  const double b = pc * (-1.0 - 9.070217 * std::pow(x, 1.0 / 3) + 62.45326 * std::pow(x, 2.0 / 3) - 135.1102 * x +
                         e * std::pow(x, 4.0 / 3));
  const double c = 0.0861488 + 0.0344483 * wsrk;
  const double r = (b + p) / (b + psat);
  return r > 0.0 ? vs * (1.0 - c * std::log(r)) : vs;  // near Tc B may turn negative: no correction
}

double costald_v(const std::vector<double>& x, const std::vector<const Comp*>& cs, double t, double p,
                 int32_t* status = nullptr) {
  const int32_t nc = static_cast<int32_t>(cs.size());
  std::vector<double> wc, vs, pc, tc, ws;
  for (const Comp* c : cs) {
    wc.push_back(c->omega);
    vs.push_back(c->vstar);
    pc.push_back(c->pc);
    tc.push_back(c->tc);
    ws.push_back(c->omegasrk);
  }
  double z = -1.0;
  int32_t st = -1;
  LDCOSTALD(t, p, nc, x, wc, vs, pc, tc, z, ws, st);
  if (status != nullptr) *status = st;
  return z * R * t / p;
}

double rackett_v(const std::vector<double>& x, const std::vector<const Comp*>& cs, double t) {
  std::vector<double> pc, tc, zra, vc;
  for (const Comp* c : cs) {
    pc.push_back(c->pc);
    tc.push_back(c->tc);
    zra.push_back(c->zc);
    vc.push_back(c->vc);
  }
  double v = -1.0;
  LDRACKETT(static_cast<int32_t>(cs.size()), pc, tc, t, zra, vc, x, v, 101.325);
  return v;
}

TEST(LiquidDensityCorrelations, CostaldPureComponentIsThePublishedEquation) {
  for (const Comp& c : comps()) {
    for (double trr : {0.3, 0.5, 0.7, 0.9}) {
      const double t = trr * c.tc;
      const double psat = thb_psat(c.pc, trr, c.omega);
      const double vs = ht_vs(c.vstar, c.tc, c.omegasrk, t);
      for (double p : {psat, 101.325, 5000.0, 30000.0}) {
        int32_t st = -1;
        const double v = costald_v({1.0}, {&c}, t, p, &st);
        EXPECT_NEAR(v, thb_v(vs, c.pc, trr, c.omegasrk, psat, p), 1e-10 * vs) << c.name << " Tr " << trr << " P " << p;
        EXPECT_EQ(st, 0);
      }
      // At its own saturation pressure the compressed volume is the saturated one.
      EXPECT_NEAR(costald_v({1.0}, {&c}, t, psat), vs, 1e-12 * vs) << c.name;
    }
  }
}

TEST(LiquidDensityCorrelations, CostaldAndRackettAgainstMeasuredSaturatedDensities) {
  // Saturated liquid from 0.5 Tc to 0.8 Tc against the DIPPR fits of measured
  // densities: COSTALD within 2 %, Rackett with ZRA = Zc (Rackett, J. Chem.
  // Eng. Data 15 (1970) 514) within 5 %.
  for (const Comp& c : comps()) {
    for (double trr : {0.5, 0.6, 0.7, 0.8}) {
      const double t = trr * c.tc;
      const double rho = dippr105(c, t);
      const double psat = thb_psat(c.pc, trr, c.omega);
      EXPECT_NEAR(1.0 / costald_v({1.0}, {&c}, t, psat), rho, 0.02 * rho) << c.name << " Tr " << trr;
      EXPECT_NEAR(1.0 / rackett_v({1.0}, {&c}, t), rho, 0.05 * rho) << c.name << " Tr " << trr;
    }
  }
}

TEST(LiquidDensityCorrelations, CostaldMixtureFollowsTheMixingRules) {
  // Hankinson-Thomson mixing: V*m = (sum x V* + 3 sum x V*^(2/3) sum x V*^(1/3))/4,
  // Tcm = sum sum x_i x_j sqrt(V*_i Tc_i V*_j Tc_j) / V*m; the critical pressure
  // of the mixture from the mole averages of Pc and Tc and the mole-average omega.
  const auto& c = comps();
  const std::vector<const Comp*> cs = {&c[0], &c[2], &c[4]};
  const std::vector<double> x = {0.3, 0.5, 0.2};
  double s1 = 0, s2 = 0, s3 = 0, ws = 0, w = 0, pcs = 0, tcs = 0, q = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    s1 += x[i] * cs[i]->vstar;
    s2 += x[i] * std::pow(cs[i]->vstar, 2.0 / 3);
    s3 += x[i] * std::pow(cs[i]->vstar, 1.0 / 3);
    ws += x[i] * cs[i]->omegasrk;
    w += x[i] * cs[i]->omega;
    pcs += x[i] * cs[i]->pc;
    tcs += x[i] * cs[i]->tc;
    for (std::size_t j = 0; j < 3; ++j)
      q += x[i] * x[j] * std::sqrt(cs[i]->vstar * cs[i]->tc * cs[j]->vstar * cs[j]->tc);
  }
  const double vm = (s1 + 3 * s2 * s3) / 4, tcm = q / vm;
  const double pcm = pcs + (5.808 + 4.93 * w) * pcs * (tcm - tcs) / tcs;
  for (double t : {250.0, 350.0, 420.0}) {
    for (double p : {200.0, 10000.0}) {
      const double tr = t / tcm;
      const double vs = ht_vs(vm, tcm, ws, t);
      const double expect = thb_v(vs, pcm, tr, ws, thb_psat(pcm, tr, w), p);
      EXPECT_NEAR(costald_v(x, cs, t, p), expect, 1e-10 * expect) << t << " " << p;
    }
  }
}

TEST(LiquidDensityCorrelations, CostaldClampsTheReducedTemperature) {
  const Comp& c = comps()[1];
  int32_t st = -1;
  // Above Tc the volume is the one at Tr = 0.99 (at the actual T and P).
  const double t = 1.2 * c.tc, p = 6000.0;
  const double v = costald_v({1.0}, {&c}, t, p, &st);
  EXPECT_EQ(st, 1);
  const double vs = ht_vs(c.vstar, c.tc, c.omegasrk, 0.99 * c.tc);
  EXPECT_NEAR(v, thb_v(vs, c.pc, 0.99, c.omegasrk, thb_psat(c.pc, 0.99, c.omega), p), 1e-10 * vs);
  // At exactly Tc, too; below Tr = 0.25 the volume is that of Tr = 0.25.
  costald_v({1.0}, {&c}, c.tc, p, &st);
  EXPECT_EQ(st, 1);
  const double vlow = costald_v({1.0}, {&c}, 0.1 * c.tc, p, &st);
  EXPECT_EQ(st, 1);
  const double vs25 = ht_vs(c.vstar, c.tc, c.omegasrk, 0.25 * c.tc);
  EXPECT_NEAR(vlow, thb_v(vs25, c.pc, 0.25, c.omegasrk, thb_psat(c.pc, 0.25, c.omega), p), 1e-10 * vs25);
  // Nothing to reduce by: no volume rather than a division by zero.
  const double z0 = costald_v({0.0}, {&c}, 300.0, p, &st);
  EXPECT_EQ(z0, 0.0);
  EXPECT_EQ(st, 1);
}

TEST(LiquidDensityCorrelations, RackettPureAndMixture) {
  const auto& c = comps();
  for (const Comp& k : c) {
    for (double trr : {0.4, 0.7, 0.9}) {
      const double expect = R * k.tc / k.pc * std::pow(k.zc, 1.0 + std::pow(1.0 - trr, 2.0 / 7));
      EXPECT_NEAR(rackett_v({1.0}, {&k}, trr * k.tc), expect, 1e-10 * expect) << k.name;
    }
    // Above Tr = 0.95 the temperature dependence is frozen.
    EXPECT_EQ(rackett_v({1.0}, {&k}, 0.96 * k.tc), rackett_v({1.0}, {&k}, 0.99 * k.tc));
    EXPECT_EQ(rackett_v({1.0}, {&k}, 0.99 * k.tc), rackett_v({1.0}, {&k}, 1.3 * k.tc));
  }
  // Mixture: Chueh-Prausnitz k_ij, 1 - k_ij = 8 sqrt(Vc_i Vc_j)/(Vc_i^(1/3) + Vc_j^(1/3))^3,
  // and Li's volume-fraction Tc (Poling, Prausnitz, O'Connell, Properties of Gases
  // and Liquids 5th ed., eq. 4-11.4 to 4-11.6).
  const std::vector<const Comp*> cs = {&c[1], &c[3], &c[5]};
  const std::vector<double> x = {0.45, 0.25, 0.3};
  double sv = 0, zr = 0, stp = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    sv += x[i] * cs[i]->vc;
    zr += x[i] * cs[i]->zc;
    stp += x[i] * cs[i]->tc / cs[i]->pc;
  }
  double tcm = 0;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      const double kij1 = 8 * std::sqrt(cs[i]->vc * cs[j]->vc) / std::pow(std::cbrt(cs[i]->vc) + std::cbrt(cs[j]->vc), 3);
      tcm += (x[i] * cs[i]->vc / sv) * (x[j] * cs[j]->vc / sv) * kij1 * std::sqrt(cs[i]->tc * cs[j]->tc);
    }
  for (double t : {300.0, 400.0, 0.97 * tcm}) {
    const double tau = std::max(1.0 - t / tcm, 0.05);
    const double expect = R * stp * std::pow(zr, 1.0 + std::pow(tau, 2.0 / 7));
    EXPECT_NEAR(rackett_v(x, cs, t), expect, 1e-10 * expect) << t;
  }
}

TEST(LiquidDensityCorrelations, VolumeShiftMovesTheMolarVolumeByTheMeanShift) {
  // V' = Z R T / P - sum y_i c_i, with R = 8.314 as the shift takes it.
  const std::vector<double> c = {0.0035, -0.0012, 0.0101}, y = {0.2, 0.5, 0.3};
  const double t = 310.0, p = 4200.0, z = 0.83;
  double zout = 0.0;
  int32_t st = 7;
  propmethods::VOLSHIFTZ(z, t, p, 3, c, y, zout, st);
  const double shift = 0.2 * 0.0035 - 0.5 * 0.0012 + 0.3 * 0.0101;
  EXPECT_NEAR(zout * 8.314 * t / p, z * 8.314 * t / p - shift, 1e-14);
  EXPECT_EQ(st, 7);
}

}  // namespace
