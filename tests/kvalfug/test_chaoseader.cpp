// The Chao-Seader and Grayson-Streed building blocks: the coefficient sets
// against the published tables, the pure-liquid correlation and its
// derivatives, the regular-solution activity coefficients and the
// Redlich-Kwong vapour mixture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kvalfug/chaoseader.h"

namespace {

using kvalfug::kCsSets;

// Published coefficients A0..A9: Chao and Seader, AIChE J. 7 (1961) 598,
// table 1 (simple fluid, methane, hydrogen); Grayson and Streed, 6th World
// Petroleum Congress (1963), the refitted simple fluid, methane and hydrogen.
struct Published {
  int set;
  double a[10];
};
const Published kPublished[] = {
    {0, {2.05135, -2.10899, 0.0, -0.19396, 0.02282, 0.08852, 0.0, -0.00872, -0.00353, 0.00203}},
    {1, {1.50709, 2.74283, -0.02110, 0.00011, 0.0, 0.008585, 0.0, 0.0, 0.0, 0.0}},
    {2, {1.36822, -1.54831, 0.0, 0.02889, -0.01076, 0.10486, -0.02529, 0.0, 0.0, 0.0}},
    {3, {5.75748, -3.01761, -4.98500, 2.02299, 0.0, 0.08427, 0.26667, -0.31138, -0.02655, 0.02883}},
    {4, {1.96718, 1.02972, -0.054009, 0.0005288, 0.0, 0.008585, 0.0, 0.0, 0.0, 0.0}},
    {5, {2.43840, -2.24550, -0.34084, 0.00212, -0.00223, 0.10486, -0.03691, 0.0, 0.0, 0.0}},
};

TEST(ChaoSeader, CoefficientSetsAreThePublishedOnes) {
  for (const Published& p : kPublished)
    for (int k = 0; k < 10; ++k) EXPECT_EQ(kCsSets[static_cast<std::size_t>(p.set)][static_cast<std::size_t>(k)], p.a[k]) << p.set << " " << k;
}

// log10 nu0 of the published correlation, with the acentric term of Chao and
// Seader, evaluated here.
double published_log10(const double* a, double tr, double pr, double w, bool acentric) {
  double v = a[0] + a[1] / tr + a[2] * tr + a[3] * tr * tr + a[4] * tr * tr * tr +
             (a[5] + a[6] * tr + a[7] * tr * tr) * pr + (a[8] + a[9] * tr) * pr * pr - std::log10(pr);
  if (acentric)
    v += w * (tr < 1.0 ? -4.23893 + 8.65808 * tr - 1.2206 / tr - 3.15224 * tr * tr * tr - 0.025 * (pr - 0.6)
                       : 0.04631 - 0.025 * (pr - 0.6));
  return v;
}

TEST(ChaoSeader, PureLiquidCorrelationAndItsDerivatives) {
  const double tc = 540.2, pc = 2740.0, w = 0.35, p = 1500.0;
  for (const Published& pub : kPublished) {
    for (int u : {0, 1}) {
      for (double t : {300.0, 450.0, 600.0}) {
        const int32_t type = 100 * pub.set + 10 + u;
        std::vector<double> v(1), d(1), d2(1), unused(1);
        int32_t st = -1;
        auto eval = [&](double tt, std::vector<double>& out) {
          std::vector<double> dd(1), dd2(1);
          kvalfug::CSPHI0COEF(st, 1, p, tt, out, dd, dd2, unused, {&w, 1}, {&pc, 1}, {&tc, 1}, {&type, 1}, 0);
        };
        kvalfug::CSPHI0COEF(st, 1, p, t, v, d, d2, unused, {&w, 1}, {&pc, 1}, {&tc, 1}, {&type, 1}, 0);
        EXPECT_EQ(st, 0);
        const double want = std::log(10.0) * published_log10(pub.a, t / tc, p / pc, w, u == 0);
        EXPECT_NEAR(v[0], want, 1e-12 * std::fabs(want) + 1e-14);
        // The acentric term jumps at Tr = 1: compare away from it. Above it
        // the term is constant, and so adds no slope.
        if (std::fabs(t / tc - 1.0) < 0.01) continue;
        const double h = 1e-3;
        std::vector<double> vp(1), vm(1);
        eval(t + h, vp);
        eval(t - h, vm);
        EXPECT_NEAR(d[0], (vp[0] - vm[0]) / (2 * h), 1e-7 * std::fabs(d[0]) + 1e-10);
      }
    }
  }
  // A negative type word: no pure-liquid term.
  std::vector<double> v(1, 5.0), d(1, 5.0), d2(1, 5.0), unused(1);
  const int32_t none = -1;
  int32_t st = -1;
  kvalfug::CSPHI0COEF(st, 1, p, 400.0, v, d, d2, unused, {&w, 1}, {&pc, 1}, {&tc, 1}, {&none, 1}, 0);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(d[0], 0.0);
}

TEST(ChaoSeader, RegularSolutionActivity) {
  const std::vector<double> x{0.2, 0.5, 0.3}, delta{5.68, 7.43, 8.9}, v{0.052, 0.1475, 0.09};
  const double t = 350.0;
  std::vector<double> lng(3), dlng(3), mat(9);
  int32_t st = -1;
  kvalfug::REGSOLACT(st, 3, 3, t, x, lng, dlng, mat, delta, 6, v);
  double s = 0.0, dm = 0.0;
  for (int i = 0; i < 3; ++i) s += x[i] * v[i];
  for (int i = 0; i < 3; ++i) dm += x[i] * v[i] * delta[i] / s;
  for (int i = 0; i < 3; ++i) {
    // Scatchard-Hildebrand: ln gamma = V (delta - dm)^2/(R T), V in cm3/mol.
    EXPECT_NEAR(lng[i], 1000.0 * v[i] * std::pow(delta[i] - dm, 2) / (1.98721 * t), 1e-12);
    EXPECT_NEAR(dlng[i], -lng[i] / t, 1e-15);
    double gd = 0.0;
    for (int j = 0; j < 3; ++j) {
      gd += x[j] * mat[static_cast<std::size_t>(j * 3 + i)];
      EXPECT_DOUBLE_EQ(mat[static_cast<std::size_t>(j * 3 + i)], mat[static_cast<std::size_t>(i * 3 + j)]);
    }
    EXPECT_NEAR(gd, 0.0, 1e-12);
  }
  // Equal solubility parameters: an ideal solution.
  const std::vector<double> same{7.0, 7.0, 7.0};
  kvalfug::REGSOLACT(st, 1, 3, t, x, lng, dlng, mat, same, 6, v);
  for (double l : lng) EXPECT_NEAR(l, 0.0, 1e-25);
}

TEST(ChaoSeader, VapourMixtureDerivatives) {
  // a_i(T) = A_i^2 Tc_i^0.5 / T^0.5, the Redlich-Kwong form.
  const std::vector<double> acr{50.0, 120.0}, tc{190.56, 540.2}, b{0.0298, 0.142}, y{0.7, 0.3};
  auto pure = [&](double t, std::vector<double>& s, std::vector<double>& d, std::vector<double>& d2) {
    for (int i = 0; i < 2; ++i) {
      const double a = acr[i] * acr[i] * std::sqrt(tc[i] / t);
      s[i] = std::sqrt(a);
      d[i] = -0.5 * a / t;
      d2[i] = 0.75 * a / (t * t);
    }
  };
  auto mix = [&](double t, kvalfug::EosMix& m, std::vector<double>& store) {
    std::vector<double> s(2), d(2), d2(2);
    pure(t, s, d, d2);
    store.assign(16, 0.0);
    std::span<double> sp(store);
    m.abar = sp.subspan(0, 2);
    m.dabardt = sp.subspan(2, 2);
    m.amat = sp.subspan(4, 4);
    m.bbar = sp.subspan(8, 2);
    m.dbbardt = sp.subspan(10, 2);
    m.bmat = sp.subspan(12, 4);
    kvalfug::CSVAPMIX(s, d, d2, b, 4, 2, y, m);
  };
  const double t = 320.0, h = 1e-3;
  kvalfug::EosMix m, mp, mm;
  std::vector<double> s0, s1, s2;
  mix(t, m, s0);
  mix(t + h, mp, s1);
  mix(t - h, mm, s2);
  const double want = std::pow(y[0] * acr[0] * std::pow(tc[0] / t, 0.25) + y[1] * acr[1] * std::pow(tc[1] / t, 0.25), 2);
  EXPECT_NEAR(m.a, want, 1e-12 * want);
  EXPECT_NEAR(m.dadt, (mp.a - mm.a) / (2 * h), 1e-7 * std::fabs(m.dadt));
  EXPECT_NEAR(m.d2adt2, (mp.dadt - mm.dadt) / (2 * h), 1e-7 * std::fabs(m.d2adt2));
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(m.dabardt[i], (mp.abar[i] - mm.abar[i]) / (2 * h), 1e-7 * std::fabs(m.dabardt[i]));
  EXPECT_NEAR(y[0] * m.abar[0] + y[1] * m.abar[1], m.a, 1e-12 * m.a);
  EXPECT_NEAR(m.b, 0.7 * 0.0298 + 0.3 * 0.142, 1e-15);
}

}  // namespace

namespace {

// Methane in n-heptane at 366.5 K and 6895 kPa by the Chao-Seader method,
// evaluated here from the published equations: nu0 of the methane set with
// the acentric term, the regular solution, and the Redlich-Kwong vapour with
// plain mixing (ln phi_i = b_i/b (Z - 1) - ln(Z - B) - A/B (2 sqrt(a_i/a) -
// b_i/b) ln(1 + B/Z)).
TEST(ChaoSeader, LightHydrocarbonInAHeavySolvent) {
  constexpr double R = 8.314471, oa = 0.4274802335403413, ob = 0.0866403499649577;
  const double t = 366.5, p = 6895.0;
  const double tc[2] = {190.56, 540.2}, pc[2] = {4599.0, 2740.0}, w[2] = {0.011, 0.35};
  const double delta[2] = {5.68, 7.43}, vl[2] = {0.052, 0.1475};
  const int32_t types[2] = {510, 310};
  const std::vector<double> x{0.1, 0.9}, y{0.95, 0.05};
  std::vector<double> data;
  double ac[2], bi[2], ai[2];
  for (int i = 0; i < 2; ++i) {
    ac[i] = std::sqrt(oa * R * R * tc[i] * tc[i] / pc[i]);
    bi[i] = ob * R * tc[i] / pc[i];
    ai[i] = ac[i] * ac[i] / std::sqrt(t / tc[i]);
  }
  for (const double* s : std::initializer_list<const double*>{ac, bi, w, tc, pc, vl, delta, delta}) data.insert(data.end(), s, s + 2);
  const int32_t lib[2] = {1, 1};
  const double tb[2] = {111.66, 371.6}, mw[2] = {16.043, 100.2};
  std::vector<double> k(2), dkdt(2), dkdp(2, -1.0 / p), v1(2), v2(2), v3(2), m1(4), m2(4);
  double zv = 0.0;
  kvalfug::KCHAOS({.nc = 2, .t = t, .pw = p, .p = p, .deriv = 1, .u = 1, .x = x, .y = y, .code = 103,
                   .rdata = data, .types = types, .libnum = lib, .tb = tb, .mw = mw},
                  k, dkdt, dkdp, zv, {v1, v2, v3, m1, m2});
  // Independent evaluation.
  const double sa = y[0] * std::sqrt(ai[0]) + y[1] * std::sqrt(ai[1]), a = sa * sa, b = y[0] * bi[0] + y[1] * bi[1];
  const double A = a * p / (R * R * t * t), B = b * p / (R * t);
  double z = 1.0;
  for (int it = 0; it < 100; ++it) {
    const double f = z * z * z - z * z + (A - B - B * B) * z - A * B, df = 3 * z * z - 2 * z + A - B - B * B;
    z -= f / df;
  }
  double s = 0.0, dm = 0.0;
  for (int i = 0; i < 2; ++i) s += x[i] * vl[i];
  for (int i = 0; i < 2; ++i) dm += x[i] * vl[i] * delta[i] / s;
  const double* sets[2] = {kCsSets[5].data(), kCsSets[3].data()};
  for (int i = 0; i < 2; ++i) {
    const double lnnu = std::log(10.0) * published_log10(sets[i], t / tc[i], p / pc[i], w[i], true);
    const double lngam = 1000.0 * vl[i] * std::pow(delta[i] - dm, 2) / (1.98721 * t);
    const double lnphiv = bi[i] / b * (z - 1) - std::log(z - B) -
                          A / B * (2 * std::sqrt(ai[i] / a) - bi[i] / b) * std::log(1 + B / z);
    const double want = std::exp(lnnu + lngam - lnphiv);
    EXPECT_NEAR(k[i], want, 1e-9 * want) << i;
  }
  EXPECT_NEAR(zv, z, 1e-10);
  EXPECT_GT(k[0], 1.0);  // methane goes to the vapour
  EXPECT_LT(k[1], 1.0);
  // dK/dT against a central difference.
  for (int i = 0; i < 2; ++i) {
    const double h = 1e-3;
    std::vector<double> kp(2), km(2), dtp(2), dpp(2, -1.0 / p), dtm(2), dpm(2, -1.0 / p);
    kvalfug::KCHAOS({.nc = 2, .t = t + h, .pw = p, .p = p, .deriv = 0, .u = 1, .x = x, .y = y, .code = 103,
                     .rdata = data, .types = types, .libnum = lib, .tb = tb, .mw = mw},
                    kp, dtp, dpp, zv, {v1, v2, v3, m1, m2});
    kvalfug::KCHAOS({.nc = 2, .t = t - h, .pw = p, .p = p, .deriv = 0, .u = 1, .x = x, .y = y, .code = 103,
                     .rdata = data, .types = types, .libnum = lib, .tb = tb, .mw = mw},
                    km, dtm, dpm, zv, {v1, v2, v3, m1, m2});
    EXPECT_NEAR(dkdt[i], (kp[i] - km[i]) / (2 * h), 1e-6 * std::fabs(dkdt[i]) + 1e-12) << i;
  }
}

}  // namespace

namespace {

// Code 120: water at x = 0.3 and 300 K takes delta = 31.6 - 0.0163 (1.8 T) for
// the call (the same K as code 103 with that value stored) and finds 23.3616
// stored again afterwards; a pseudo-component above its critical temperature
// gets Edmister's acentric factor.
TEST(ChaoSeader, Code120WaterAndPseudoComponentEstimates) {
  constexpr double R = 8.314471;
  const double t = 300.0, p = 1000.0;
  const double tc[3] = {190.56, 647.14, 280.0}, pc[3] = {4599.0, 22064.0, 3000.0}, w[3] = {0.011, 0.344, 0.1};
  const double vl[3] = {0.052, 0.018, 0.08}, tb[3] = {111.66, 373.15, 200.0}, mw[3] = {16.0, 18.0, 40.0};
  const int32_t types[3] = {510, 311, 311}, lib[3] = {1, 2, -2111111111};
  auto block = [&](double dw) {
    std::vector<double> d;
    double ac[3], bi[3];
    for (int i = 0; i < 3; ++i) {
      ac[i] = std::sqrt(0.4274802335403413 * R * R * tc[i] * tc[i] / pc[i]);
      bi[i] = 0.0866403499649577 * R * tc[i] / pc[i];
    }
    const double delta[3] = {5.68, dw, 7.0}, alt[3] = {1.0, 2.0, 3.0};
    for (const double* s : std::initializer_list<const double*>{ac, bi, w, tc, pc, vl, delta, alt})
      d.insert(d.end(), s, s + 3);
    return d;
  };
  const std::vector<double> x{0.4, 0.3, 0.3}, y{0.9, 0.05, 0.05};
  std::vector<double> k120(3), k103(3), dt(3), dp(3, -1.0 / p), v1(3), v2(3), v3(3), m1(9), m2(9);
  double zv = 0.0;
  std::vector<double> d120 = block(23.3616);
  kvalfug::KCHAOS({.nc = 3, .t = t, .pw = p, .p = p, .u = 1, .x = x, .y = y, .code = 120, .waterpos = 2,
                   .rdata = d120, .types = types, .libnum = lib, .tb = tb, .mw = mw},
                  k120, dt, dp, zv, {v1, v2, v3, m1, m2});
  EXPECT_EQ(d120[6 * 3 + 1], 23.3616);
  const double tcr = 1.8 * tc[2], tbr = 1.8 * tb[2], pcp = 0.145037681 * pc[2];
  EXPECT_NEAR(d120[2 * 3 + 2], 0.4285714 * std::log10(pcp / 14.696) / (tcr / tbr - 1.0) - 1.0, 1e-14);
  // Code 103 on the same data with the corrected water value and the estimate stored.
  std::vector<double> d103 = d120;
  d103[6 * 3 + 1] = 31.6 - 0.0163 * 540.0;
  EXPECT_NEAR(d103[6 * 3 + 1], 22.798, 1e-12);
  std::fill(dp.begin(), dp.end(), -1.0 / p);
  kvalfug::KCHAOS({.nc = 3, .t = t, .pw = p, .p = p, .u = 1, .x = x, .y = y, .code = 103, .waterpos = 2,
                   .rdata = d103, .types = types, .libnum = lib, .tb = tb, .mw = mw},
                  k103, dt, dp, zv, {v1, v2, v3, m1, m2});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(k120[i], k103[i], 1e-12 * k103[i]) << i;
}

}  // namespace
