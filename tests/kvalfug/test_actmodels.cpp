// Wilson, UNIQUAC and the further activity models (weighted two-suffix,
// four-suffix Margules, regular solution, Flory-Huggins, polymer segment)
// against published values and their published equations evaluated here,
// infinite dilution, pure components, Gibbs-Duhem, differences, the model
// reductions and the temperature cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "actarrays.h"
#include "kvalfug/actfurther.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/uniquac.h"
#include "kvalfug/wilson.h"

namespace {

using Vec = std::vector<double>;
using Runner = std::function<void(kvalfug::ActModel&)>;

// The arrays of one model on the model argument list.
struct Act : kvtest::ActArrays {
  Runner run_model;
  double gex = 0.0, hex = 0.0;
  int32_t status = 0;
  Act(int n, Vec rd, Runner f, int form = 0, int cache_mode = 2)
      : ActArrays(n, std::move(rd), std::vector<int32_t>(8, 0), -99.0, form, cache_mode), run_model(std::move(f)) {}
  void run(const Vec& x, double t, int ktderv = 101) {
    kvalfug::ActModel m = model(x, t, ktderv);
    run_model(m);
    gex = m.gex;
    hex = m.hex;
    status = m.status;
  }
  Vec lng_at(const Vec& x, double t) {
    run(x, t, 1);
    return lng;
  }
};

// Column-by-column NC x NC matrix from rows.
Vec mat(int n, const std::vector<Vec>& rows) {
  Vec m(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[j * n + i] = rows[i][j];
  return m;
}
Vec cat(std::initializer_list<Vec> parts) {
  Vec v;
  for (const Vec& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// ---- Wilson: ethanol (1) - water (2), wilson.tsv set CHEMSEP (a_ij in K, V in cm3/mol).
Act wilson(const Vec& a, const Vec& v, int form = 0, int cache_mode = 2) {
  const int n = static_cast<int>(v.size());
  return Act(n, cat({a, v}), kvalfug::NKWILS, form, cache_mode);
}
Act wilson_ethanol_water(int cache_mode = 2) {
  return wilson(mat(2, {{0, 192.38083}, {480.8011, 0}}), {58.6177, 18.0674}, 0, cache_mode);
}

// ---- UNIQUAC: RDATA a, b, q, q', r.
Act uniquac(int n, const Vec& a, const Vec& b, const Vec& q, const Vec& qp, const Vec& r, int form) {
  return Act(n, cat({a, b, q, qp, r}), kvalfug::NKUNIQ, form);
}
// Ethanol (1) - water (2), uniquac.tsv set DECHEMA with the r, q of its vle_checks row (2.11, 1.97 / 0.92, 1.40).
Act uniquac_ethanol_water(int form = 3) {
  return uniquac(2, mat(2, {{0, 87.460058}, {55.288076, 0}}), Vec(4, 0.0), {1.97, 1.40}, {1.97, 1.40}, {2.11, 0.92},
                 form);
}

// The published binary equations, evaluated independently of the kernels.
void wilson_binary(double x1, double l12, double l21, double& g1, double& g2) {
  const double x2 = 1.0 - x1, s1 = x1 + x2 * l12, s2 = x2 + x1 * l21;
  const double c = l12 / s1 - l21 / s2;
  g1 = -std::log(s1) + x2 * c;
  g2 = -std::log(s2) - x1 * c;
}
// Abrams-Prausnitz, z = 10; tij = tau_ij.
void uniquac_binary(double x1, double r1, double r2, double q1, double q2, double t12, double t21, double& g1,
                    double& g2) {
  const double x2 = 1.0 - x1, z = 10.0;
  const double p1 = x1 * r1 / (x1 * r1 + x2 * r2), p2 = 1.0 - p1;
  const double th1 = x1 * q1 / (x1 * q1 + x2 * q2), th2 = 1.0 - th1;
  const double l1 = z / 2 * (r1 - q1) - (r1 - 1), l2 = z / 2 * (r2 - q2) - (r2 - 1);
  g1 = std::log(p1 / x1) + z / 2 * q1 * std::log(th1 / p1) + p2 * (l1 - r1 / r2 * l2) - q1 * std::log(th1 + th2 * t21) +
       th2 * q1 * (t21 / (th1 + th2 * t21) - t12 / (th2 + th1 * t12));
  g2 = std::log(p2 / x2) + z / 2 * q2 * std::log(th2 / p2) + p1 * (l2 - r2 / r1 * l1) - q2 * std::log(th2 + th1 * t12) +
       th1 * q2 * (t12 / (th2 + th1 * t12) - t21 / (th1 + th2 * t21));
}

// Checks that hold whatever the model: d ln gamma/dT against a central
// difference, G^E/RT = sum x ln gamma, H^E/RT^2 = -d(G^E/RT)/dT, the
// composition matrix against differences (every fraction independent, or
// mole numbers when by_moles), and Gibbs-Duhem along sum-zero directions.
void identities(Act& a, const Vec& x, double t, bool by_moles, bool gibbs_duhem = true, double tol = 1e-7) {
  const int n = a.nc;
  a.run(x, t, 101);
  const Vec lng = a.lng, dlngt = a.dlngt, dlngx = a.dlngx;
  const double gex = a.gex, hex = a.hex;
  const double ht = 1e-3 * t;
  const Vec lp = a.lng_at(x, t + ht);
  double gp = a.gex;
  const Vec lm = a.lng_at(x, t - ht);
  double gm = a.gex;
  double sg = 0.0;
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(dlngt[i], (lp[i] - lm[i]) / (2 * ht), tol * (1 + std::abs(dlngt[i]))) << "dT " << i;
    sg += x[i] * lng[i];
  }
  EXPECT_NEAR(gex, sg, 1e-12 * (1 + std::abs(sg)));
  EXPECT_NEAR(hex, -(gp - gm) / (2 * ht), tol * (1 + std::abs(hex)));
  const double h = 1e-6;
  for (int j = 0; j < n; ++j) {
    Vec xp = x, xm = x;
    if (by_moles) {  // n_j -> n_j +- h at n = 1, renormalised
      xp[j] += h;
      xm[j] -= h;
      for (int k = 0; k < n; ++k) {
        xp[k] /= 1 + h;
        xm[k] /= 1 - h;
      }
    } else {
      xp[j] += h;
      xm[j] -= h;
    }
    const Vec fp = a.lng_at(xp, t), fm = a.lng_at(xm, t);
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(dlngx[j * n + i], (fp[i] - fm[i]) / (2 * h), 1e-6 * (1 + std::abs(dlngx[j * n + i])))
          << "dx " << i << "," << j;
  }
  // Gibbs-Duhem: sum_i x_i d ln gamma_i = 0 along d = e_j - e_0 (fractions) or for every dn_j (mole numbers).
  for (int j = 0; j < n && gibbs_duhem; ++j) {
    double gd = 0.0, mag = 1.0;
    for (int i = 0; i < n; ++i) {
      const double dij = by_moles ? dlngx[j * n + i] : dlngx[j * n + i] - dlngx[i];
      gd += x[i] * dij;
      mag += std::abs(x[i] * dij);
    }
    EXPECT_NEAR(gd, 0.0, 1e-12 * mag) << "Gibbs-Duhem " << j;
  }
}

}  // namespace

// ---- Wilson ------------------------------------------------------------------

TEST(Wilson, PublishedEthanolWaterValueAndEquation) {
  Act w = wilson_ethanol_water();
  // ChemSep T-x table of the same parameters: 343.15 K, x(ethanol) = 0.252: gamma = 1.95733, 1.16007.
  w.run({0.252, 0.748}, 343.15);
  EXPECT_NEAR(std::exp(w.lng[0]), 1.95733, 5e-6);
  EXPECT_NEAR(std::exp(w.lng[1]), 1.16007, 5e-6);
  for (double t : {300.0, 343.15, 370.0})
    for (double x1 : {0.05, 0.3, 0.7, 0.95}) {
      const double l12 = 18.0674 / 58.6177 * std::exp(-192.38083 / t),
                   l21 = 58.6177 / 18.0674 * std::exp(-480.8011 / t);
      double g1, g2;
      wilson_binary(x1, l12, l21, g1, g2);
      w.run({x1, 1 - x1}, t);
      EXPECT_NEAR(w.lng[0], g1, 1e-12);
      EXPECT_NEAR(w.lng[1], g2, 1e-12);
    }
}

TEST(Wilson, InfiniteDilutionPureComponentAndIdentities) {
  Act w = wilson_ethanol_water();
  const double t = 343.15;
  const double l12 = 18.0674 / 58.6177 * std::exp(-192.38083 / t), l21 = 58.6177 / 18.0674 * std::exp(-480.8011 / t);
  w.run({0.0, 1.0}, t);
  EXPECT_NEAR(w.lng[0], 1 - std::log(l12) - l21, 1e-12);
  EXPECT_NEAR(w.lng[1], 0.0, 1e-14);
  w.run({1.0, 0.0}, t);
  EXPECT_NEAR(w.lng[0], 0.0, 1e-14);
  EXPECT_NEAR(w.lng[1], 1 - std::log(l21) - l12, 1e-12);
  // A ternary with methanol (wilson.tsv CHEMSEP pairs MEOH-H2O, MEOH-ETOH): ethanol, water, methanol.
  Act w3 = wilson(mat(3, {{0, 192.38083, 72.295437}, {480.8011, 0, 242.63233}, {-33.06263, 103.31097, 0}}),
                  {58.6177, 18.0674, 40.7027});
  identities(w3, {0.2, 0.5, 0.3}, 330.0, false);
  identities(w, {0.4, 0.6}, 350.0, false);
}

TEST(Wilson, AbsentComponentWhoseLambdasUnderflowStaysFinite) {
  // At 1 K an absent component 2 with a(2, j) = 480 K has S_2 near 1e-209 (its square underflows); with
  // 800 K, S_2 is 0. ln S_2 is held at -40, and every result stays a number: the present pair (1, 3) has the
  // values of the binary without component 2, and ln gamma_2 = 1 + 40 - sum_k x_k Lambda(k, 2)/S_k.
  const double t = 1.0;
  const Vec v = {58.6177, 18.0674, 40.7027};
  const double a13 = 20.0, a31 = 10.0, a12 = 30.0, a32 = 25.0;
  for (double big : {480.0, 800.0})
    for (double x1 : {1.0, 0.5}) {
      Act w = wilson(mat(3, {{0, a12, a13}, {big, 0, big}, {a31, a32, 0}}), v);
      const Vec x = {x1, 0.0, 1.0 - x1};
      w.run(x, t);
      for (double r : w.lng) EXPECT_TRUE(std::isfinite(r)) << big;
      for (double r : w.dlngt) EXPECT_TRUE(std::isfinite(r)) << big;
      for (double r : w.dlngx) EXPECT_TRUE(std::isfinite(r)) << big;
      EXPECT_TRUE(std::isfinite(w.gex) && std::isfinite(w.hex)) << big;
      const double l13 = v[2] / v[0] * std::exp(-a13 / t), l31 = v[0] / v[2] * std::exp(-a31 / t);
      double g1, g3;
      wilson_binary(x1, l13, l31, g1, g3);
      EXPECT_NEAR(w.lng[0], g1, 1e-12) << big << " " << x1;
      EXPECT_NEAR(w.lng[2], g3, 1e-12) << big << " " << x1;
      const double s1 = x1 + (1.0 - x1) * l13, s3 = x1 * l31 + (1.0 - x1);
      const double l12 = v[1] / v[0] * std::exp(-a12 / t), l32 = v[1] / v[2] * std::exp(-a32 / t);
      EXPECT_NEAR(w.lng[1], 41.0 - x1 * l12 / s1 - (1.0 - x1) * l32 / s3, 1e-12) << big << " " << x1;
      Act b = wilson(mat(2, {{0, a13}, {a31, 0}}), {v[0], v[2]});
      b.run({x1, 1.0 - x1}, t);
      const int at[2] = {0, 2};
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          EXPECT_NEAR(w.dlngx[at[j] * 3 + at[i]], b.dlngx[j * 2 + i], 1e-12 * (1.0 + std::abs(b.dlngx[j * 2 + i])))
              << big << " " << x1;
    }
}

TEST(Wilson, LambdaFormAndMissingParameters) {
  // Form 1: the a(i, j) are Lambda; the diagonal is 1 whatever it holds; a missing pair keeps Lambda = 1.
  Act w = wilson(mat(3, {{5.0, 0.3, 2e35}, {1.7, 5.0, 0.8}, {2e35, 1.2, 5.0}}), {1, 1, 1}, 1);
  w.idata[1] = 1;
  const Vec x{0.2, 0.3, 0.5};
  w.run(x, 320.0);
  const double lam[3][3] = {{1, 0.3, 1}, {1.7, 1, 0.8}, {1, 1.2, 1}};
  for (int i = 0; i < 3; ++i) {
    double s_i = 0, sk = 0;
    for (int j = 0; j < 3; ++j) s_i += x[j] * lam[i][j];
    for (int k = 0; k < 3; ++k) {
      double s_k = 0;
      for (int j = 0; j < 3; ++j) s_k += x[j] * lam[k][j];
      sk += x[k] * lam[k][i] / s_k;
    }
    EXPECT_NEAR(w.lng[i], 1 - std::log(s_i) - sk, 1e-13);
    EXPECT_EQ(w.dlngt[i], 0.0);
  }
  // A missing pair in the temperature form gives Lambda = 1 as well: ln gamma = 0 for an all-missing mixture.
  Act m = wilson(Vec(4, 2e35), {10, 20});
  m.run({0.4, 0.6}, 300.0);
  EXPECT_NEAR(m.lng[0], 0.0, 1e-14);
  EXPECT_NEAR(m.lng[1], 0.0, 1e-14);
}

TEST(Wilson, TemperatureCacheModesAndRefusedOption) {
  Act w = wilson_ethanol_water(2);
  w.run({0.3, 0.7}, 340.0);
  const Vec first = w.lng;
  EXPECT_EQ(w.idata[5], 1);
  EXPECT_EQ(w.cache[8], 340.0);
  w.rdata[2] = 999.0;  // a(1,2) changes: the cache at the same T still holds the old Lambda
  w.run({0.3, 0.7}, 340.0);
  EXPECT_EQ(w.lng, first);
  w.run({0.3, 0.7}, 341.0);  // another T recomputes
  EXPECT_NE(w.lng[0], first[0]);
  EXPECT_EQ(w.cache[8], 341.0);
  Act w1 = wilson_ethanol_water(1);
  w1.run({0.3, 0.7}, 340.0);
  EXPECT_EQ(w1.idata[5], 0);
  w1.rdata[2] = 999.0;
  w1.run({0.3, 0.7}, 340.0);
  EXPECT_NE(w1.lng[0], first[0]);
  // Tens digit 1: status 100, no outputs written.
  Act r = wilson_ethanol_water();
  testing::internal::CaptureStdout();
  r.run({0.3, 0.7}, 340.0, 11);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.lng[0], -99.0);
  EXPECT_NE(out.find(" NKWILS : KTDERV = 1 OPTION NOT AVAILABLE"), std::string::npos) << out;
}

// ---- UNIQUAC -----------------------------------------------------------------

TEST(Uniquac, PublishedValuesAndEquation) {
  // ChemSep T-x table of the DECHEMA set: 343.15 K, x(ethanol) = 0.252: gamma = 1.97745, 1.13977.
  Act u = uniquac_ethanol_water(3);
  u.run({0.252, 0.748}, 343.15);
  EXPECT_NEAR(std::exp(u.lng[0]), 1.97745, 5e-6);
  EXPECT_NEAR(std::exp(u.lng[1]), 1.13977, 5e-6);
  // Form 1 with b = 0 is the same model.
  Act u1 = uniquac_ethanol_water(1);
  for (double t : {300.0, 343.15, 370.0})
    for (double x1 : {0.05, 0.3, 0.7, 0.95}) {
      double g1, g2;
      uniquac_binary(x1, 2.11, 0.92, 1.97, 1.40, std::exp(-87.460058 / t), std::exp(-55.288076 / t), g1, g2);
      u1.run({x1, 1 - x1}, t);
      EXPECT_NEAR(u1.lng[0], g1, 1e-12);
      EXPECT_NEAR(u1.lng[1], g2, 1e-12);
    }
  // Gmehling et al. (2019), Example 5.19: water, ethanol, benzene at 298.15 K (LLE set, uniquac.tsv).
  Act t3 = uniquac(3, mat(3, {{0, 526.02, 309.64}, {-318.06, 0, -91.532}, {1325.1, 302.57, 0}}), Vec(9, 0.0),
                   {1.4, 1.972, 2.4}, {1.4, 1.972, 2.4}, {0.92, 2.1055, 3.1878}, 3);
  t3.run({0.7273, 0.0909, 0.1818}, 298.15);
  EXPECT_NEAR(std::exp(t3.lng[0]), 1.570, 0.0005);
  EXPECT_NEAR(std::exp(t3.lng[1]), 0.2948, 0.00005);
  EXPECT_NEAR(std::exp(t3.lng[2]), 18.11, 0.005);
  t3.run({1.0 / 6, 1.0 / 6, 4.0 / 6}, 298.15);
  EXPECT_NEAR(std::exp(t3.lng[0]), 8.856, 0.0005 * 8.856);
  EXPECT_NEAR(std::exp(t3.lng[1]), 0.86, 0.005);
  EXPECT_NEAR(std::exp(t3.lng[2]), 1.425, 0.0005 * 1.425);
}

TEST(Uniquac, InfiniteDilutionPureComponentAndIdentities) {
  Act u = uniquac_ethanol_water(3);
  const double t = 343.15;
  double g1, g2;
  uniquac_binary(1e-300, 2.11, 0.92, 1.97, 1.40, std::exp(-87.460058 / t), std::exp(-55.288076 / t), g1, g2);
  u.run({0.0, 1.0}, t);
  EXPECT_NEAR(u.lng[0], g1, 1e-12);
  EXPECT_NEAR(u.lng[1], 0.0, 1e-14);
  // The modified equation (q' differs from q for water and ethanol, uniquac_rq.tsv): the composition matrix is
  // n d ln gamma_i/dn_j of the model with q' in the residual part.
  Act m = uniquac(3, mat(3, {{0, 526.02, 309.64}, {-318.06, 0, -91.532}, {1325.1, 302.57, 0}}), Vec(9, 0.0),
                  {1.4, 1.972, 2.4}, {1.0, 0.92, 2.4}, {0.92, 2.1055, 3.1878}, 3);
  identities(m, {0.5, 0.2, 0.3}, 320.0, true);
  identities(u, {0.3, 0.7}, 350.0, true);
  m.run({0.5, 0.2, 0.3}, 320.0);
  for (int i = 0; i < 3; ++i) {
    double s = 0;
    for (int j = 0; j < 3; ++j) s += Vec{0.5, 0.2, 0.3}[j] * m.dlngx[j * 3 + i];
    EXPECT_NEAR(s, 0.0, 1e-12);
  }
}

TEST(Uniquac, ParameterFormsAndCache) {
  const double t = 330.0;
  // Form 1: tau = exp(-(a/T + b)); form 2: exp(-a/(T b)) with tau = 1 where b = 0; form 3 exp(-a/T), a/T >= -76.
  Act f1 = uniquac(2, mat(2, {{0, 100}, {-50, 0}}), mat(2, {{0, 0.2}, {-0.1, 0}}), {1, 1}, {1, 1}, {1, 1}, 1);
  f1.run({0.5, 0.5}, t);
  EXPECT_NEAR(f1.cache[2], std::exp(-(100 / t + 0.2)), 1e-15);
  EXPECT_NEAR(f1.cache[4 + 2], f1.cache[2] * 100 / (t * t), 1e-15);
  Act f2 = uniquac(2, mat(2, {{0, 100}, {-50, 0}}), mat(2, {{0, 2.0}, {4.0, 0}}), {1, 1}, {1, 1}, {1, 1}, 2);
  f2.run({0.5, 0.5}, t);
  EXPECT_EQ(f2.cache[0], 1.0);
  EXPECT_EQ(f2.cache[4], 0.0);
  EXPECT_NEAR(f2.cache[2], std::exp(-100 / (t * 2)), 1e-15);
  EXPECT_TRUE(std::isfinite(f2.lng[0]) && std::isfinite(f2.lng[1]));
  Act f3 = uniquac(2, mat(2, {{0, -1e5}, {-50, 0}}), Vec(4, 0.0), {1, 1}, {1, 1}, {1, 1}, 3);
  f3.run({0.5, 0.5}, t);
  EXPECT_NEAR(f3.cache[2], std::exp(76.0), 1e-6 * std::exp(76.0));
  // Cache mode 2: same T reuses tau, another T recomputes.
  Act c = uniquac_ethanol_water(3);
  c.run({0.4, 0.6}, t);
  const Vec first = c.lng;
  c.rdata[2] = 500.0;
  c.run({0.4, 0.6}, t);
  EXPECT_EQ(c.lng, first);
  c.run({0.4, 0.6}, t + 1);
  EXPECT_NE(c.lng[0], first[0]);
  testing::internal::CaptureStdout();
  c.run({0.4, 0.6}, t, 10);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(" NKUNIQ : KTDERV = 0 OPTION NOT AVAILABLE"),
            std::string::npos);
  EXPECT_EQ(c.status, 100);
}

// ---- The further models ----------------------------------------------------------

TEST(FurtherModels, WeightedTwoSuffixReducesToMargules) {
  // c = 1 and symmetric b: ln gamma_m = sum_i b(m, i) x_i - 1/2 sum sum b(i, k) x_i x_k.
  const Vec b = mat(3, {{0, 1.2, 0.4}, {1.2, 0, -0.7}, {0.4, -0.7, 0}});
  Act w(3, cat({b, Vec(9, 1.0)}), kvalfug::ACWFRAC);
  const Vec x{0.2, 0.5, 0.3};
  w.run(x, 300.0);
  double q = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) q += b[k * 3 + i] * x[i] * x[k];
  for (int m = 0; m < 3; ++m) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += b[i * 3 + m] * x[i];
    EXPECT_NEAR(w.lng[m], s - 0.5 * q, 1e-14);
    EXPECT_EQ(w.dlngt[m], 0.0);
  }
  EXPECT_EQ(w.hex, 0.0);
  // Weighted (van Laar-like) fractions: c(i, j) = q_i/q_j; the derivatives and Gibbs-Duhem.
  const Vec qv{1.0, 2.5, 1.7};
  Vec c(9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[j * 3 + i] = qv[i] / qv[j];
  // The multicomponent weighted form is not Gibbs-Duhem consistent for arbitrary pairs: not checked there.
  Act v(3, cat({b, c}), kvalfug::ACWFRAC);
  identities(v, x, 300.0, false, false);
  identities(w, x, 300.0, false);
}

TEST(FurtherModels, FourSuffixMargules) {
  // Two components with D = 0: ln gamma_1 = x2^2 [A12 + 2 x1 (A21 - A12)] (two-parameter Margules).
  Act m(2, cat({mat(2, {{0, 0.8}, {1.3, 0}}), Vec(4, 0.0)}), kvalfug::ACMARG4);
  for (double x1 : {0.0, 0.25, 0.6, 1.0}) {
    const double x2 = 1 - x1;
    m.run({x1, x2}, 300.0);
    EXPECT_NEAR(m.lng[0], x2 * x2 * (0.8 + 2 * x1 * (1.3 - 0.8)), 1e-14);
    EXPECT_NEAR(m.lng[1], x1 * x1 * (1.3 + 2 * x2 * (0.8 - 1.3)), 1e-14);
  }
  // Ternary with D: the composition derivatives of the expression, also at a pure component.
  Act m3(3,
         cat({mat(3, {{0, 0.8, -0.3}, {1.3, 0, 0.5}, {0.2, 0.9, 0}}),
              mat(3, {{0, 0.1, 0.2}, {-0.2, 0, 0.3}, {0.1, 0.4, 0}})}),
         kvalfug::ACMARG4);
  identities(m3, {0.2, 0.5, 0.3}, 300.0, false, false);
  identities(m, {0.3, 0.7}, 300.0, false);
  m3.run({1.0, 0.0, 0.0}, 300.0);
  EXPECT_EQ(m3.lng[0], 0.0);
  EXPECT_TRUE(std::isfinite(m3.dlngx[0]));
}

namespace {
// Regular solution / Flory-Huggins fronts on the model list.
Runner solpar(int code, int waterpos) {
  return [code, waterpos](kvalfug::ActModel& m) { kvalfug::ACSOLPAR(m, code, waterpos); };
}
// Hildebrand and Flory-Huggins written out: V in m3/kmol, delta in (cal/cm3)^0.5.
Vec hildebrand(const Vec& x, const Vec& v, const Vec& d, double t, bool fh) {
  const std::size_t n = x.size();
  double s = 0, dm = 0;
  for (std::size_t i = 0; i < n; ++i) s += x[i] * v[i];
  for (std::size_t i = 0; i < n; ++i) dm += x[i] * v[i] / s * d[i];
  Vec g(n);
  for (std::size_t i = 0; i < n; ++i) {
    g[i] = 1000 * v[i] * (d[i] - dm) * (d[i] - dm) / (1.98721 * t);
    if (fh) g[i] += std::log(v[i] / s) + 1 - v[i] / s;
  }
  return g;
}
}  // namespace

TEST(FurtherModels, RegularSolutionAndWaterSwitch) {
  // n-hexane, benzene, water: V (m3/kmol) and delta ((cal/cm3)^0.5) in the layout of code 406.
  const Vec v{0.1316, 0.0894, 0.0181}, d{7.27, 9.16, 23.4};
  const Vec x{0.3, 0.5, 0.2};
  Act r(3, cat({v, d}), solpar(406, 0));
  r.run(x, 320.0);
  const Vec g = hildebrand(x, v, d, 320.0, false);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.lng[i], g[i], 1e-12);
  identities(r, x, 320.0, false);
  // Equal solubility parameters: ideal.
  Act e(2, cat({Vec{0.1, 0.2}, Vec{8.0, 8.0}}), solpar(406, 0));
  e.run({0.4, 0.6}, 300.0);
  EXPECT_NEAR(e.lng[0], 0.0, 1e-15);
  // Code 120: volumes at 5 NC + 1, parameters at 6 NC + 1 and the water-rich set at 7 NC + 1.
  const Vec wet{7.0, 9.0, 30.0};
  Vec rd = cat({Vec(15, 0.0), v, d, wet});
  Act c(3, rd, solpar(120, 3));
  const double t = 330.0;
  Vec dt = d;
  dt[2] = 31.6 - 0.0163 * 1.8 * t;
  for (const Vec& xw : {Vec{0.35, 0.35, 0.3}, Vec{0.3, 0.3, 0.4}}) {
    c.run(xw, t);
    const Vec want = hildebrand(xw, v, xw[2] > 0.3 ? wet : dt, t, false);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.lng[i], want[i], 1e-12) << xw[2];
  }
  EXPECT_EQ(c.rdata[20], 23.4);  // the stored water parameter is unchanged
  // Below 273.15 K the stored water parameter serves.
  c.run({0.4, 0.4, 0.2}, 270.0);
  const Vec cold = hildebrand({0.4, 0.4, 0.2}, v, d, 270.0, false);
  EXPECT_NEAR(c.lng[2], cold[2], 1e-12);
}

TEST(FurtherModels, FloryHugginsPairsAndHildebrandReduction) {
  // A solvent and two polymers (V in m3/kmol): no pair parameters -> Flory-Huggins plus Hildebrand.
  const Vec v{0.09, 9.0, 25.0}, d{9.0, 8.6, 9.4};
  const Vec x{0.98, 0.015, 0.005};
  const double missing = -1.5e35;
  Act f(3, cat({v, d, Vec(9, missing), Vec(9, missing)}), solpar(407, 0));
  f.run(x, 350.0);
  const Vec g = hildebrand(x, v, d, 350.0, true);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.lng[i], g[i], 1e-10 * (1 + std::abs(g[i])));
  identities(f, x, 350.0, false);
  // Pair parameters for (1,2), only B for (1,3), none for (2,3): chi = B/T + A, a missing part counts 0.
  Vec a(9, missing), b(9, missing);
  a[1 * 3 + 0] = 0.35;
  b[1 * 3 + 0] = 40.0;
  b[2 * 3 + 0] = 90.0;
  Act p(3, cat({v, d, a, b}), solpar(513, 0));
  const double t = 350.0;
  p.run(x, t);
  const double vmin = 0.09, s = x[0] * v[0] + x[1] * v[1] + x[2] * v[2];
  Vec phi(3);
  for (int i = 0; i < 3; ++i) phi[i] = x[i] * v[i] / s;
  const double chi[3][3] = {{0, 0.35 + 40 / t, 90 / t},
                            {0.35 + 40 / t, 0, vmin * 1000 / (1.98721 * t) * (d[1] - d[2]) * (d[1] - d[2])},
                            {90 / t, vmin * 1000 / (1.98721 * t) * (d[1] - d[2]) * (d[1] - d[2]), 0}};
  double qq = 0;
  for (int k = 0; k < 3; ++k)
    for (int l = k + 1; l < 3; ++l) qq += chi[k][l] * phi[k] * phi[l];
  for (int i = 0; i < 3; ++i) {
    double pi = 0;
    for (int j = 0; j < 3; ++j) pi += chi[i][j] * phi[j];
    const double u = v[i] / s;
    EXPECT_NEAR(p.lng[i], std::log(u) + 1 - u + v[i] / vmin * (pi - qq), 1e-10 * (1 + std::abs(p.lng[i])));
  }
  identities(p, x, t, false);
  // The solubility-parameter front also refuses the diagonal term.
  testing::internal::CaptureStdout();
  p.run(x, t, 10);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(p.status, 100);
}

TEST(FurtherModels, PolymerSegmentKernel) {
  // Solvent, polymer, second solvent: densities (kmol/m3) and their slopes, pair A, B, C, segment factors.
  const int n = 3;
  // Densities (kmol/m3) linear in T about 320 K.
  const Vec rho0{11.0, 0.05, 8.0}, drho{-0.012, -4e-5, -0.009};
  Vec rd(4 * n * n, 0.0);
  auto up = [&](int blk, int i, int j, double val) { rd[blk * n * n + j * n + i] = val; };
  up(0, 0, 1, 0.3);
  up(1, 0, 1, 45.0);
  up(2, 0, 1, 0.01);
  up(0, 0, 2, 0.1);
  up(1, 1, 2, -20.0);
  up(0, 1, 2, 0.6);
  rd[3 * n * n + 0] = 1.0;
  rd[3 * n * n + 1] = 0.9;
  rd[3 * n * n + 2] = 1.1;
  const Runner k = [&](kvalfug::ActModel& m) {
    Vec rho(n);
    for (int i = 0; i < n; ++i) rho[i] = rho0[i] + drho[i] * (m.t - 320.0);
    kvalfug::ACPOLYSEGK(m.nc, m.t, m.x, m.rdata, rho, drho, kvalfug::ktderv_x(m.ktderv) != 0, m.lng, m.dlngt, m.dlngx,
                        m.gex, m.hex);
  };
  Act p(n, rd, k);
  identities(p, {0.7, 0.01, 0.29}, 320.0, false);
  // chi and dchi/dT land in the lower triangles of A and B.
  EXPECT_NEAR(p.rdata[0 * 3 + 1], 0.3 + 45.0 / 320.0 + 0.01 * std::log(320.0), 1e-14);
  EXPECT_NEAR(p.rdata[9 + 0 * 3 + 1], 0.01 / 320.0 - 45.0 / (320.0 * 320.0), 1e-16);
  // A pure component: ln gamma = 0.
  p.run({0.0, 1.0, 0.0}, 320.0);
  EXPECT_NEAR(p.lng[1], 0.0, 1e-13);
  // Two components of equal segment number without chi: ideal (Flory-Huggins with r equal).
  Vec z(4 * 4, 0.0);
  z[12] = z[13] = 1.0;
  const Vec r2{10.0, 10.0}, d2{0.0, 0.0};
  Act id(2, z, [&](kvalfug::ActModel& m) {
    kvalfug::ACPOLYSEGK(m.nc, m.t, m.x, m.rdata, r2, d2, false, m.lng, m.dlngt, m.dlngx, m.gex, m.hex);
  });
  id.run({0.3, 0.7}, 300.0);
  EXPECT_NEAR(id.lng[0], 0.0, 1e-14);
  EXPECT_NEAR(id.lng[1], 0.0, 1e-14);
}
