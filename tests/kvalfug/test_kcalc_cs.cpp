// The K-value entry on built databases for the Chao-Seader and
// Grayson-Streed methods (K = nu0 gamma / phiV, evaluated here from the
// published equations), their estimate and rigorous routes, the
// pseudo-component variant, and the per-component K correlation and the
// sour-water methods reached through the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "kcallcase.h"
#include "sourdb.h"
#include "dbbuild/sourwater.h"
#include "flashdrv/cflashctl.h"
#include "kvalfug/chaoseader.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"
#include "kvalfug/sourwater.h"
#include "kvalfug/swkval2.h"
#include "kvalfug/twoliq.h"
#include "platform/stop.h"
#include "propmethods/methoddata.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

using kvtest::Call;

double work(int k, std::size_t i) { return kvalfug::kwork(k).get(i); }

// Components: methane, propane and n-octane (constants of data/components.tsv:
// Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th
// ed., App. A), and a petroleum cut without a library number whose
// constants are those of n-heptane from the same table. Solubility
// parameters ((cal/cm3)^0.5) and liquid volumes (cm3/mol) of the Chao and
// Seader table (AIChE J. 7 (1961) 598); the cut takes n-heptane's.
struct Comp {
  const char* id;
  int library;
  double mw, sg, tb, tc, pc, w, delta, v;
};
const Comp kComps[] = {
    {"METHANE", 1, 16.043, 0.3, 111.66, 190.56, 4599.0, 0.011, 5.68, 52.0},
    {"PROPANE", 2, 44.097, 0.50738, 231.02, 369.83, 4248.0, 0.152, 6.40, 84.0},
    {"NOCTANE", 3, 114.231, 0.70698, 398.82, 568.70, 2490.0, 0.399, 7.551, 163.5},
    {"CUT", 0, 100.204, 0.6882, 371.58, 540.2, 2740.0, 0.35, 7.430, 147.5},
};
constexpr std::size_t kN = 4;

// Liquid-correlation type words 100 m + 10: Chao-Seader methane (m = 5) and
// simple fluid (3); Grayson-Streed methane (2) and simple fluid (0).
const Vec kCsTypes{510, 310, 310, 310}, kGsTypes{210, 10, 10, 10};

json csset(const std::string& name, int code, const Vec& types, int option, std::span<const Comp> comps = kComps) {
  json a = json::array(), b = json::array();
  for (const Comp& c : comps) {
    a.push_back(c.delta);
    b.push_back(c.v / 1000.0);
  }
  return json{{"name", name},
              {"codes", {{"1", code}}},
              {"options", {{"1", option}}},
              {"method_data", json::array({json{{"records", {1}},
                                                {"method", {{"code", code}, {"a", a}, {"b", b}, {"eta", types}}}}})}};
}

// Liquid-liquid distribution coefficients (liquid 1 over liquid 2) that the
// type-1907 correlation of set 5 gives, constant in T.
const double kDistribution[kN] = {8.0, 1.5, 0.1, 1.0};

json components(std::span<const Comp> cs) {
  json comps = json::array();
  for (const Comp& c : cs) {
    json j{{"id", c.id}, {"mw", c.mw}, {"sg", c.sg}, {"tb", c.tb}, {"tc", c.tc}, {"pc", c.pc}, {"omega", c.w}};
    if (c.library > 0) j["library"] = c.library;
    comps.push_back(j);
  }
  return comps;
}

json description() {
  const json comps = components(kComps);
  json sets = json::array({csset("CS", 103, kCsTypes, 2), csset("GS", 104, kGsTypes, 2),
                           csset("CS-120", 120, kCsTypes, 0)});
  // Set 4: a cubic set whose K-values the per-component correlation of data
  // type 1902 replaces for propane and n-octane.
  json pr = eostest::methodset(eostest::kC2Nc7, eostest::kPr, 102, "PR-1902");
  pr["method_data"][0].erase("kij");
  pr["set_options"] = {{"20", 1}};
  sets.push_back(pr);
  // Set 5: the cubic set with the liquid-liquid distribution of data type
  // 1907 as its second K-value method (504), methane and n-octane the keys.
  json ll = eostest::methodset(eostest::kC2Nc7, eostest::kPr, 102, "PR-1907");
  ll["method_data"][0].erase("kij");
  ll["codes"]["2"] = 504;
  ll["set_options"] = {{"6", 1}, {"7", 3}};
  sets.push_back(ll);
  json llentries = json::array();
  for (std::size_t i = 0; i < kN; ++i)
    llentries.push_back(json{{"component", kComps[i].id}, {"form", 1}, {"unit", "K"}, {"coefficients", {kDistribution[i]}}});
  return json{{"name", "CS"},
              {"components", comps},
              {"method_sets", sets},
              {"correlations",
               json::array({json{{"type", 1902},
                                 {"set", 4},
                                 {"entries",
                                  json::array({json{{"component", "METHANE"}},
                                               json{{"component", "PROPANE"},
                                                    {"form", 1},
                                                    {"unit", "K"},
                                                    {"aux", 2.0},
                                                    {"coefficients", {150.0, 1.5}}},
                                               json{{"component", "NOCTANE"},
                                                    {"form", 1},
                                                    {"unit", "K"},
                                                    {"aux", 1.0},
                                                    {"coefficients", {-400.0, 1.0}}},
                                               json{{"component", "CUT"}}})}},
                            json{{"type", 1907}, {"set", 5}, {"entries", llentries}}})}};
}

// The published Chao-Seader / Grayson-Streed equations, evaluated here.
//   log10 nu0 = A0 + A1/Tr + A2 Tr + A3 Tr^2 + A4 Tr^3 + (A5 + A6 Tr + A7 Tr^2) Pr
//               + (A8 + A9 Tr) Pr^2 - log10 Pr + w f1(Tr, Pr)
//   ln gamma_i = V_i (delta_i - delta_m)^2 / (R T), delta_m volume-fraction mean
//   ln phiV_i from Redlich-Kwong with a = (sum y_i sqrt(a_i))^2, b = sum y_i b_i.
constexpr double kOmegaA = 0.4274802335403413, kOmegaB = 0.0866403499649577, kR = 8.314471;

double ln_nu0(int type, double t, double p, double tc, double pc, double w) {
  const auto& a = kvalfug::kCsSets[static_cast<std::size_t>(type / 100)];
  const double tr = t / tc, pr = p / pc;
  double v = a[0] + a[1] / tr + a[2] * tr + a[3] * tr * tr + a[4] * tr * tr * tr +
             (a[5] + a[6] * tr + a[7] * tr * tr) * pr + (a[8] + a[9] * tr) * pr * pr - std::log10(pr);
  v += w * (tr < 1.0 ? -4.23893 + 8.65808 * tr - 1.2206 / tr - 3.15224 * tr * tr * tr - 0.025 * (pr - 0.6)
                     : 0.04631 - 0.025 * (pr - 0.6));
  return std::log(10.0) * v;
}

using Comps = std::span<const Comp>;

Vec ln_gamma(const Vec& x, double t, Comps cs = kComps) {
  double s = 0.0, dm = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    s += x[i] * cs[i].v;
    dm += x[i] * cs[i].v * cs[i].delta;
  }
  dm /= s;
  Vec g(x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    g[i] = cs[i].v * std::pow(cs[i].delta - dm, 2) / (1.98721 * t);
  return g;
}

// The vapour (largest) root of the Redlich-Kwong cubic
// Z^3 - Z^2 + (A - B - B^2) Z - A B = 0, by Newton steps from above it.
double rk_vapour_z(double A, double B) {
  double z = 1.5;
  for (int it = 0; it < 100; ++it) {
    const double f = ((z - 1.0) * z + (A - B - B * B)) * z - A * B;
    const double dz = f / ((3.0 * z - 2.0) * z + A - B - B * B);
    z -= dz;
    if (std::fabs(dz) < 1e-15) break;
  }
  return z;
}

Vec ln_phi_rk(const Vec& y, double t, double p, double* zout = nullptr, Comps cs = kComps) {
  const std::size_t n = y.size();
  Vec sa(n), b(n);
  double s = 0.0, bm = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Comp& c = cs[i];
    sa[i] = std::sqrt(kOmegaA * kR * kR * std::pow(c.tc, 2.5) / (c.pc * std::sqrt(t)));
    b[i] = kOmegaB * kR * c.tc / c.pc;
    s += y[i] * sa[i];
    bm += y[i] * b[i];
  }
  const double A = s * s * p / (kR * kR * t * t), B = bm * p / (kR * t);
  const double z = rk_vapour_z(A, B);
  if (zout != nullptr) *zout = z;
  Vec l(n);
  for (std::size_t i = 0; i < n; ++i)
    l[i] = b[i] / bm * (z - 1.0) - std::log(z - B) - A / B * (2.0 * sa[i] / s - b[i] / bm) * std::log(1.0 + B / z);
  return l;
}

// The acentric factor that code 120 estimates for a petroleum cut at T: the
// Edmister value at and above Tc; below, the Maxwell-Bonnell vapour pressure
// (with the Watson-factor boiling-point correction) in the Chao-Seader
// simple-fluid equation solved for w at the saturation point, blended into
// the Edmister value between Tr 0.9 and 1. Field units (psia, degrees R);
// the constants 3/7 and 1/3 rounded to seven digits as the method has them.
double omega_estimate(const Comp& c, double t) {
  const double tbr = 1.8 * c.tb, tcr = 1.8 * c.tc, pcp = 0.145037681 * c.pc, tr = t / c.tc;
  const double we = 0.4285714 * std::log10(pcp / 14.696) / (tcr / tbr - 1.0) - 1.0;
  if (tr >= 1.0) return we;
  const double trp = std::min(tr, 0.9), trk = trp * tcr;
  const double kw = std::pow(tbr, 0.3333333) / (c.mw / (c.v / 1000.0) * 2.205 / 35.32) * 62.34409;
  double tb = tbr, l = 0.0;
  for (int pass = 0; pass < 5; ++pass) {
    const double x = (tb / trk - 0.0002867 * tb) / (748.1 - 0.2145 * tb);
    l = x > 0.002831 ? 6.7848153 - x / 0.00027
                     : 5.32159 + x * (-4615.5 + x * (2617454.0 + x * (-1.601348e9 + x * (4.326421e11 +
                                                                          x * (-5.257646e13 + x * 2.274413e15)))));
    if (tbr <= 659.7) break;
    double tbn = tbr - (l - 1.167317) * 2.5 * (kw - 12.0);
    if (tbr < 859.7 && l > 1.167317) tbn = tbr - (l - 1.167317) * 2.5 * (tbr - 659.7) / 200.0 * (kw - 12.0);
    if (std::fabs(tbn - tb) < 0.05) break;
    tb = tbn;
  }
  const double r = std::pow(10.0, l) / pcp;
  // The saturated vapour's log10 phi by Redlich-Kwong: its truncated
  // series at low reduced pressure (A below 0.02), else the cubic's vapour
  // root.
  const double bb = 0.08664035 * r / trp, aa = 4.933962448 * bb / (trp * std::sqrt(trp));
  double cphi = 0.434294 * (bb - aa) + (aa > 0.002 ? 0.21747 * (3.0 * bb - aa) * aa : 0.0);
  if (aa >= 0.02) {
    const double z = rk_vapour_z(aa, bb);
    cphi = (z - 1.0 - std::log(z - bb) - aa / bb * std::log(1.0 + bb / z)) / 2.302585;
  }
  double w = (cphi - (2.05135 - 2.10899 / trp - 0.19396 * trp * trp + 0.02282 * std::pow(trp, 3) - std::log10(r) +
                      (0.08852 - 0.00872 * trp * trp) * r + (0.00203 * trp - 0.00353) * r * r)) /
             (8.65808 * trp - 4.22393 - 1.2206 / trp - 3.15224 * std::pow(trp, 3) - 0.025 * r);
  if (tr > 0.9) w += std::pow(std::sin(15.70796 * (tr - 0.9)), 2) * (we - w);
  return w;
}

// K of every component by the published equations; omegas by component.
Vec published_k(const Vec& types, const Vec& x, const Vec& y, double t, double p, const Vec& w, bool rigorous,
                Comps cs = kComps) {
  const Vec g = ln_gamma(x, t, cs), f = ln_phi_rk(y, t, p, nullptr, cs);
  Vec k(cs.size());
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const Comp& c = cs[i];
    const double lnk = ln_nu0(static_cast<int>(types[i]), t, p, c.tc, c.pc, w[i]) + (rigorous ? g[i] - f[i] : 0.0);
    k[i] = std::exp(lnk);
  }
  return k;
}

Vec stored_omegas(Comps cs = kComps) {
  Vec w;
  for (const Comp& c : cs) w.push_back(c.w);
  return w;
}

class KcalcCsTest : public kvtest::KEntryTest {
 protected:
  // A light-gas vapour over an n-octane liquid.
  const Vec x{0.05, 0.12, 0.83, 0.0}, y{0.86, 0.12, 0.02, 0.0};
  static constexpr double kT = 320.0, kP = 3000.0;
};

TEST_F(KcalcCsTest, ChaoSeaderAndGraysonStreedFollowThePublishedEquations) {
  open(description(), "cs");
  struct Case {
    int32_t set;
    const Vec* types;
    const char* what;
  };
  for (const Case& cs : {Case{1, &kCsTypes, "Chao-Seader"}, Case{2, &kGsTypes, "Grayson-Streed"}}) {
    select(cs.set);
    for (double t : {280.0, kT, 400.0}) {
      for (double p : {500.0, kP}) {
        Call c;
        c.run(y, x, t, p);
        const Vec want = published_k(*cs.types, x, y, t, p, stored_omegas(), true);
        for (std::size_t i = 0; i < kN; ++i) EXPECT_NEAR(c.k[i], want[i], 1e-10 * want[i]) << cs.what << " " << i;
        double z = 0.0;
        ln_phi_rk(y, t, p, &z);
        EXPECT_NEAR(c.zv, z, 1e-12) << cs.what;
        // The route leaves the vapour ln phi in the liquid vector.
        const Vec lf = ln_phi_rk(y, t, p);
        for (std::size_t i = 0; i < kN; ++i) EXPECT_NEAR(work(kvalfug::kLnPhiL, i), lf[i], 1e-10);
      }
    }
    // Light gases in n-octane: methane far above propane, propane above octane.
    Call c;
    c.run(y, x, kT, kP);
    EXPECT_GT(c.k[0], 5.0 * c.k[1]);
    EXPECT_GT(c.k[1], 10.0 * c.k[2]);
  }
}

TEST_F(KcalcCsTest, DerivativesAgainstCentralDifferences) {
  open(description(), "d");
  for (int32_t set : {1, 2, 3}) {
    select(set);
    for (int32_t koption : {0, 1}) {
      Call c;
      c.koption = koption;
      // Composition derivatives are asked for by any digit from the tens on.
      c.kderiv = set == 1 ? 11 : 101;
      c.run(y, x, kT, kP);
      const Vec k = c.k;
      Vec dkdt(kN), dkdp(kN);
      for (std::size_t i = 0; i < kN; ++i) {
        dkdt[i] = work(kvalfug::kDkDtVec, i);
        dkdp[i] = work(kvalfug::kDkDpVec, i);
      }
      if (koption == 0) {
        // The estimate: K = nu0 and dK/dP = -K/P.
        for (std::size_t i = 0; i < kN; ++i) EXPECT_NEAR(dkdp[i], -k[i] / kP, 1e-12 * k[i] / kP);
      }
      // The liquid activity derivatives against differences of the regular
      // solution in the liquid's mole numbers (x_j moved alone).
      for (std::size_t j = 0; j < 3 && koption == 1; ++j) {
        Vec xp(x), xm(x);
        xp[j] += 1e-6;
        xm[j] -= 1e-6;
        const Vec gp = ln_gamma(xp, kT), gm = ln_gamma(xm, kT);
        for (std::size_t i = 0; i < kN; ++i) {
          const double fd = (gp[i] - gm[i]) / 2e-6;
          EXPECT_NEAR(work(kvalfug::kDlnKX, j * kN + i), fd, 1e-7 * std::fabs(fd) + 1e-9) << set << " " << i << j;
          EXPECT_EQ(work(kvalfug::kDlnKY, j * kN + i), -work(kvalfug::kDlnPhiVY, j * kN + i));
        }
        EXPECT_EQ(work(kvalfug::kDlnKXD, j), work(kvalfug::kDlnKX, j * kN + j));
      }
      Call a = c, b = c;
      a.run(y, x, kT + 0.01, kP);
      b.run(y, x, kT - 0.01, kP);
      // Code 120 estimates the cut's acentric factor at each call; its
      // derivative holds that factor at its value at T.
      Vec w = stored_omegas();
      w[3] = omega_estimate(kComps[3], kT);
      const Vec* types = set == 2 ? &kGsTypes : &kCsTypes;
      const Vec kp = published_k(*types, x, y, kT + 0.01, kP, w, koption == 1),
                km = published_k(*types, x, y, kT - 0.01, kP, w, koption == 1);
      for (std::size_t i = 0; i < kN; ++i) {
        const double fd = set == 3 && i == 3 ? (std::log(kp[i]) - std::log(km[i])) / 0.02
                                             : (std::log(a.k[i]) - std::log(b.k[i])) / 0.02;
        EXPECT_NEAR(dkdt[i] / k[i], fd, 1e-6 * std::fabs(fd) + 1e-9) << set << " " << koption << " " << i;
      }
    }
  }
}

TEST_F(KcalcCsTest, EstimateAndRigorousRoutes) {
  open(description(), "e");
  select(1);
  Call rig;
  rig.run(y, x, kT, kP);
  // The estimate (option digit 2): the pure-liquid term alone; no vapour
  // root is solved, so ZV stays as it was.
  Call est;
  est.koption = 0;
  est.kderiv = 1;
  est.zv = 0.5;
  est.run(y, x, kT, kP);
  const Vec nu0 = published_k(kCsTypes, x, y, kT, kP, stored_omegas(), false);
  for (std::size_t i = 0; i < kN; ++i) EXPECT_NEAR(est.k[i], nu0[i], 1e-10 * nu0[i]) << i;
  EXPECT_EQ(est.zv, 0.5);
  EXPECT_NE(est.k[0], rig.k[0]);
  // The flash driver forcing the rigorous route with the units digit 0
  // gets the rigorous K-values.
  flashdrv::cflashctl(kvalfug::kCflKxFlag) = 1;
  Call forced;
  forced.koption = 0;
  forced.run(y, x, kT, kP);
  for (std::size_t i = 0; i < kN; ++i) EXPECT_EQ(forced.k[i], rig.k[i]) << i;
  flashdrv::cflashctl(kvalfug::kCflKxFlag) = 0;
  // Code 120 takes the estimate whatever its option digit (0 here).
  select(3);
  est.run(y, x, kT, kP);
  Vec w = stored_omegas();
  w[3] = omega_estimate(kComps[3], kT);
  const Vec nu120 = published_k(kCsTypes, x, y, kT, kP, w, false);
  for (std::size_t i = 0; i < kN; ++i) EXPECT_NEAR(est.k[i], nu120[i], 1e-10 * nu120[i]) << i;
  // No liquid: the rigorous route leaves the start values K = 1, then
  // clamped; ln K is bounded above by 70 and the K bounds hold.
  select(1);
  Call noliq;
  noliq.run(y, {0.0, 0.0, 0.0, 0.0}, kT, kP);
  for (double k : noliq.k) EXPECT_EQ(k, 1.0);
  Call cold;
  cold.run(y, x, 120.0, 50000.0);
  for (double k : cold.k) {
    EXPECT_GE(k, kvalfug::kKMin);
    EXPECT_LE(k, kvalfug::kKMax);
  }
}

TEST_F(KcalcCsTest, PseudoComponentAcentricFactorOfCode120) {
  open(description(), "p");
  select(3);
  const Vec xc{0.05, 0.10, 0.35, 0.50}, yc{0.86, 0.10, 0.02, 0.02};
  for (double t : {300.0, kT, 360.0}) {
    Call c;
    c.run(yc, xc, t, kP);
    Vec w = stored_omegas();
    w[3] = omega_estimate(kComps[3], t);
    // The estimate lies near n-heptane's published 0.35 (Poling et al.).
    EXPECT_NEAR(w[3], 0.35, 0.06) << t;
    const Vec want = published_k(kCsTypes, xc, yc, t, kP, w, true);
    for (std::size_t i = 0; i < kN; ++i) EXPECT_NEAR(c.k[i], want[i], 1e-10 * want[i]) << t << " " << i;
    // The estimate is written into the method data in core.
    const auto& md = propmethods::METHODDATA;
    EXPECT_NEAR(datamgr::dw(int64_t{md.rdatabase} + 1 + 2 * static_cast<int64_t>(kN) + 3), w[3], 1e-12);
    // The library components keep their stored acentric factors.
    EXPECT_EQ(datamgr::dw(int64_t{md.rdatabase} + 1 + 2 * static_cast<int64_t>(kN) + 2), kComps[2].w);
  }
  // With code 103 the cut keeps its stored acentric factor.
  select(1);
  Call c;
  c.run(yc, xc, kT, kP);
  const Vec want = published_k(kCsTypes, xc, yc, kT, kP, stored_omegas(), true);
  EXPECT_NEAR(c.k[3], want[3], 1e-10 * want[3]);
}

// Per-component K correlation (data type 1902 under SETOPTIONS word 20):
// K = F V / P with V the stored polynomial V = c1 + c2 T (form 1) and F the
// entry's auxiliary value; a value not above 0 leaves the fugacity K.
TEST_F(KcalcCsTest, PerComponentCorrelationReplacesTheKValues) {
  open(description(), "c");
  select(4);
  for (double t : {kT, 450.0}) {
    Call c;
    c.kderiv = 101;
    c.run(y, x, t, kP);
    ASSERT_EQ(c.status, 0);
    const double kc3 = 2.0 * (150.0 + 1.5 * t) / kP;
    EXPECT_NEAR(c.k[1], kc3, 1e-12 * kc3);
    EXPECT_NEAR(work(kvalfug::kDkDtVec, 1), 2.0 * 1.5 / kP, 1e-15);
    for (std::size_t r = 0; r < kN; ++r) {
      EXPECT_EQ(work(kvalfug::kDlnKX, kN + r), 0.0);
      EXPECT_EQ(work(kvalfug::kDlnKY, kN + r), 0.0);
    }
    EXPECT_EQ(work(kvalfug::kDlnKXD, 1), 0.0);
    // Methane has no entry and the cut none either (value 0): fugacity K-values.
    for (std::size_t i : {0u, 3u})
      EXPECT_NEAR(std::log(c.k[i]), work(kvalfug::kLnPhiL, i) - work(kvalfug::kLnPhiV, i), 1e-12) << i;
    // n-octane: V = T - 400 K; below 400 K the K family's lower bound 1e-30
    // holds V, with no slope.
    const double v = std::max(t - 400.0, 1e-30);
    EXPECT_NEAR(c.k[2], v / kP, 1e-12 * v / kP);
    EXPECT_NEAR(work(kvalfug::kDkDtVec, 2), t > 400.0 ? 1.0 / kP : 0.0, 1e-15);
  }
}

// Sour water through the entry: a liquid that is mostly water and holds the
// sour solutes takes its K-values from the sour-water routine alone, the
// same as the routine gives called directly with the same state.
const std::string kSourDb = sourdb::rigorous_and_correlation(false);

TEST_F(KcalcCsTest, SourWaterThroughTheEntry) {
  openbuilt(dbbuild::parse_description(kSourDb, eostest::source("data/components.tsv")), "sw");
  const Vec dilute{0.95, 0.03, 0.012, 0.008}, ys{0.3, 0.4, 0.2, 0.1};
  // Water's vapour pressure at 50 C: 12.352 kPa (IAPWS-95, Wagner and Pruss,
  // J. Phys. Chem. Ref. Data 31 (2002) 387).
  const double t = 323.15, p = 150.0, pw = 12.352;
  Vec k(4), dk(4);
  // Method 510 takes the shortcut from a water fraction of 0.5 on (503 from 0.7).
  const std::pair<int32_t, Vec> cases[] = {{1, dilute}, {2, dilute}, {1, {0.6, 0.25, 0.09, 0.06}}};
  for (const auto& [set, xs] : cases) {
    select(set);
    Call c;
    c.kderiv = 1;
    c.run(ys, xs, t, p);
    std::fill(k.begin(), k.end(), -1.0);
    std::fill(dk.begin(), dk.end(), 0.0);
    if (set == 1) {
      kvalfug::SWKVAL(dbbuild::sourwater_data(), t, p, xs, ys, 4, 0, std::vector<int32_t>{1, 2, 3, 4},
                      std::vector<int32_t>{1, 2, 3, 4}, k, dk, 2);
    } else {
      std::array<int32_t, 6> f{};
      kvalfug::SWKVAL2(dbbuild::sourwater_corr_data(), f, 2, p, t, xs, ys, k, dk, {2, 3, 4, 1}, 0);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      ASSERT_GT(k[i], 0.0) << set << " " << i;
      EXPECT_NEAR(c.k[i], k[i], 1e-12 * k[i]) << set << " " << i;
      EXPECT_NEAR(work(kvalfug::kDkDtVec, i), dk[i], 1e-10 * std::fabs(dk[i]) + 1e-15) << set << " " << i;
    }
    if (xs[0] < 0.9) continue;
    // Water over a dilute solution: its partial pressure near its vapour
    // pressure (Raoult's law within the solutes' few per cent).
    EXPECT_NEAR(c.k[0] * xs[0] * p / pw, 1.0, 0.1) << set;
    // The volatile solutes lie far above water, ammonia the least volatile of them.
    EXPECT_GT(c.k[2], 10.0 * c.k[1]) << set;
    EXPECT_GT(c.k[3], 10.0 * c.k[1]) << set;
  }
}

// Free water with a Chao-Seader set. Water (constants of
// data/components.tsv) with the solubility parameter that code 120
// recognises as water's and a liquid volume of 18 cm3/mol.
const Comp kWetComps[] = {kComps[0], kComps[2], {"WATER", 16020200, 18.015, 1.0, 373.15, 647.14, 22064.0, 0.344,
                                                 23.3616, 18.0}};
const Vec kWetTypes{510, 310, 310};

TEST_F(KcalcCsTest, FreeWaterWithChaoSeader) {
  // Sets: free water at position 3 (K option word 100002) in free-water
  // mode 3 (water kept in the K-value mixture) and mode 0.
  json sets = json::array();
  for (int mode : {3, 0}) {
    json s = csset("CS-FW" + std::to_string(mode), 103, kWetTypes, 2, kWetComps);
    s["options"] = {{"1", 100002}};
    s["set_options"] = {{"1", 3}, {"2", mode}};
    sets.push_back(s);
  }
  open(json{{"name", "WET"}, {"components", components(kWetComps)}, {"method_sets", sets}}, "w");
  const Vec xw{0.04, 0.9, 0.06}, yw{0.9, 0.02, 0.08};
  const double t = 330.0, p = 2500.0;
  const Comps cs(kWetComps);
  // Mode 3: K of all three by Chao-Seader; the free-water cells from the
  // steam-table vapour pressure over water's vapour fugacity coefficient.
  select(1);
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 3);
  Call c;
  c.kderiv = 1;
  c.run(yw, xw, t, p);
  const Vec want = published_k(kWetTypes, xw, yw, t, p, stored_omegas(cs), true, cs);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(c.k[i], want[i], 1e-10 * want[i]) << i;
  double pw = 0.0, dpw = 0.0;
  propmethods::WPROP(4, propmethods::THSETHEAD.setopt[2], t, p, pw, dpw, 2, propmethods::THSETHEAD.setopt[1], 0, 0,
                     p);
  const double lnphiw = ln_phi_rk(yw, t, p, nullptr, cs)[2];
  const double kwpure = pw / p / std::exp(lnphiw);
  EXPECT_NEAR(propmethods::THSETHEAD.kwpure, kwpure, 1e-10 * kwpure);
  EXPECT_NEAR(propmethods::THSETHEAD.xwsol, kwpure / c.k[2], 1e-10 * kwpure / c.k[2]);
  // Water's dK/dP stays the route's own: K (-1/P - d ln phiV/dP).
  const double h = 0.01;
  const double dlnphidp =
      (ln_phi_rk(yw, t, p + h, nullptr, cs)[2] - ln_phi_rk(yw, t, p - h, nullptr, cs)[2]) / (2.0 * h);
  EXPECT_NEAR(work(kvalfug::kDkDpVec, 2), c.k[2] * (-1.0 / p - dlnphidp), 1e-8 * c.k[2] / p);
  // Mode 0: the hydrocarbons by Chao-Seader on the water-free liquid and
  // vapour (the vapour at its water-free partial pressure), water by the
  // free-water K-value.
  select(2);
  c.run(yw, xw, t, p);
  const Vec xd{xw[0] / 0.94, xw[1] / 0.94, 0.0}, yd{yw[0] / 0.92, yw[1] / 0.92, 0.0};
  const Vec g = ln_gamma(xd, t, cs), f = ln_phi_rk(yd, t, 0.92 * p, nullptr, cs);
  for (std::size_t i = 0; i < 2; ++i) {
    const double k = std::exp(ln_nu0(static_cast<int>(kWetTypes[i]), t, p, cs[i].tc, cs[i].pc, cs[i].w) + g[i] - f[i]);
    EXPECT_NEAR(c.k[i], k, 1e-10 * k) << i;
  }
  EXPECT_NEAR(c.k[2], propmethods::THSETHEAD.kwpure / propmethods::THSETHEAD.xwsol, 1e-12 * c.k[2]);
  EXPECT_EQ(kvalfug::presflag(3), 1);
}

// The liquid-liquid distribution correlation (data type 1907) through the
// entry: the liquid splits into two liquids with x1/x2 the correlation's
// value per component, at the fraction of liquid 1 that closes the balance
// (Rachford-Rice, solved here), and K is that of the vapour over the
// combined liquid, 1/K = b/K1 + (1 - b)/K2 with K1, K2 the cubic K-values
// against each liquid.
TEST_F(KcalcCsTest, LiquidLiquidDistributionCorrelation) {
  const kvalfug::TwoLiqRec saved = kvalfug::TWOLIQREC;
  open(description(), "l");
  select(5);
  const Vec xl{0.3, 0.4, 0.3, 0.0}, yv{0.9, 0.08, 0.02, 0.0};
  const double t = 250.0, p = 6000.0;
  Call c;
  c.run(yv, xl, t, p);
  ASSERT_EQ(c.status, 0);
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  ASSERT_GT(r.fracl1, 0.0);
  EXPECT_EQ(r.fracl1 + r.fracl2, 1.0);
  // The balance sum x (d - 1)/(1 + b (d - 1)) = 0 by bisection.
  auto g = [&](double b) {
    double s = 0.0;
    for (std::size_t i = 0; i < kN; ++i) s += xl[i] * (kDistribution[i] - 1.0) / (1.0 + b * (kDistribution[i] - 1.0));
    return s;
  };
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 200; ++it) ((g(0.5 * (lo + hi)) > 0.0) ? lo : hi) = 0.5 * (lo + hi);
  const double b = 0.5 * (lo + hi);
  // Liquid 1 is the one rich in the first key (methane).
  EXPECT_NEAR(r.fracl1, b, 1e-6);
  for (std::size_t i = 0; i < 3; ++i) {
    const double x2 = xl[i] / (1.0 + b * (kDistribution[i] - 1.0));
    EXPECT_NEAR(r.x2[i], x2, 1e-6) << i;
    EXPECT_NEAR(r.x1[i], kDistribution[i] * x2, 1e-6) << i;
  }
  // K against the combined liquid from the cubic's K-values against each
  // stored liquid.
  std::vector<int32_t> flags(kN, 1);
  Vec lv(kN), l1(kN), l2(kN);
  double z = 0.0;
  int32_t st = 0, num = 0;
  kvalfug::FVCALC(static_cast<int32_t>(kN), yv, lv, t, p, z, 0, flags, 0, st, num);
  kvalfug::FLCALC(static_cast<int32_t>(kN), Vec(r.x1.begin(), r.x1.begin() + kN), l1, t, p, z, 0, flags, 0, st, num);
  kvalfug::FLCALC(static_cast<int32_t>(kN), Vec(r.x2.begin(), r.x2.begin() + kN), l2, t, p, z, 0, flags, 0, st, num);
  for (std::size_t i = 0; i < 3; ++i) {
    const double k1 = std::exp(l1[i] - lv[i]), k2 = std::exp(l2[i] - lv[i]);
    const double k = 1.0 / (r.fracl1 / k1 + r.fracl2 / k2);
    EXPECT_NEAR(c.k[i], k, 1e-10 * k) << i;
  }
  // The combination leaves the caller's phase selection 1000 higher (the
  // second liquid reused the vapour's fugacity coefficients).
  EXPECT_EQ(c.phasesel, 1012);
  kvalfug::TWOLIQREC = saved;
}

}  // namespace
