// The K-value entry on a built database whose method sets take the liquid
// from an activity-coefficient model: ethanol-water with the published
// Wilson, NRTL and UNIQUAC sets. K = gamma f0 / (phiV P), with the
// pure-liquid reference fugacity f0 = PS x Poynting factor x phi of the pure
// vapour at PS as the set's options ask, and phiV of an ideal or a
// Peng-Robinson vapour, all evaluated here from the published equations;
// the bubble pressure from the K-values against the published activity
// coefficients; the derivatives against central differences; the estimate
// route of an activity code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "actcase.h"
#include "flashdrv/cflashctl.h"
#include "kcallcase.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;
using kvtest::Call;
using namespace acttest;

constexpr double kR = 8.314471;

// Sets 1 to 7 of the shared description, then 8: NRTL of the DECHEMA set with an ideal vapour; 9: UNIQUAC
// with a Peng-Robinson vapour and no reference correction; 10: NRTL (Gmehling) with every correction: Rackett
// Poynting, Peng-Robinson reference and vapour.
enum Set {
  kSetWilson = 1,
  kSetNrtl,
  kSetUniquac,
  kSetWilsonPoy,
  kSetWilsonRef,
  kSetWilsonVir,
  kSetWilsonPoy0,
  kSetNrtlDechema,
  kSetUniquacPr,
  kSetNrtlAll
};

json description() {
  json d = acttest::description();
  json upr = actset("UNIQUAC-PR", 403, uniquac(), json{{"24", 0}}, 102);
  upr["method_data"].push_back(prvapour());
  json all = actset("NRTL-ALL", 401, nrtl(), json{{"8", 1}, {"9", 302}, {"24", 1}}, 102);
  all["method_data"].push_back(prvapour());
  for (const json& s : {actset("NRTL-DECHEMA", 401, nrtl(kNrtlDechema), json::object(), 107), upr, all})
    d["method_sets"].push_back(s);
  return d;
}

// What a set is made of, for the equations of the test.
enum class Model { wilson, nrtl, uniquac };
struct Recipe {
  int set;
  Model model;
  const NrtlSet* nrtl;
  bool poynting, reference, prvapour;
};
const Recipe kRecipes[] = {{kSetWilson, Model::wilson, nullptr, false, false, false},
                           {kSetNrtl, Model::nrtl, &kNrtlGmehling, false, false, false},
                           {kSetUniquac, Model::uniquac, nullptr, false, false, false},
                           {kSetWilsonPoy, Model::wilson, nullptr, true, false, false},
                           {kSetNrtlDechema, Model::nrtl, &kNrtlDechema, false, false, false},
                           {kSetUniquacPr, Model::uniquac, nullptr, false, false, true},
                           {kSetNrtlAll, Model::nrtl, &kNrtlGmehling, true, true, true}};

std::array<double, 2> lngamma(const Recipe& r, const Vec& x, double t) {
  switch (r.model) {
    case Model::wilson:
      return wilson_lng(x, t);
    case Model::nrtl:
      return nrtl_lng(*r.nrtl, x, t);
    default:
      return uniquac_lng(x, t);
  }
}

// ln of the liquid fugacity over x_i (kPa) and of the vapour fugacity over y_i: ln(gamma_i f0_i), ln(phiV_i P).
struct Fugacities {
  std::array<double, 2> liquid, vapour;
};
Fugacities fugacities(const Recipe& r, const Vec& x, const Vec& y, double t, double p) {
  const std::array<double, 2> lng = lngamma(r, x, t), lnv = pr_lnphi(y, t, p);
  const double ps[2] = {psat(kEtohVp, t), psat(kH2oVp, t)};
  Fugacities f{};
  for (int i = 0; i < 2; ++i) {
    f.liquid[i] = lng[i] + std::log(ps[i]);
    if (r.poynting) {
      // Rackett (1970) with Zc, Tr <= 0.75 at the temperatures of these tests.
      const double tr = t / kTc[i];
      EXPECT_LE(tr, 0.75);
      const double v = kR * kTc[i] / kPc[i] * std::pow(kZc[i], 1.0 + std::pow(1.0 - tr, 2.0 / 7.0));
      f.liquid[i] += (p - ps[i]) * v / (kR * t);
    }
    if (r.reference) f.liquid[i] += pr_lnphi(i == 0 ? Vec{1.0, 0.0} : Vec{0.0, 1.0}, t, ps[i])[i];
    f.vapour[i] = std::log(p) + (r.prvapour ? lnv[i] : 0.0);
  }
  return f;
}

double work(int k, std::size_t i) { return kvalfug::kwork(k).get(i); }

class KcalcActTest : public kvtest::KEntryTest {
 protected:
  void SetUp() override {
    kvtest::KEntryTest::SetUp();
    open(description(), "act");
  }
  // The K-values (K or ln K) of one call on a set.
  static Vec kvalues(int32_t set, const Vec& x, const Vec& y, double t, double p, int32_t kderiv = 0,
                     int32_t koption = 1) {
    select(set);
    Call c;
    c.kderiv = kderiv;
    c.koption = koption;
    c.run(y, x, t, p);
    EXPECT_EQ(c.status, 0) << set;
    return c.k;
  }
  // The bubble pressure at t and x by Newton-free substitution P := P sum x K, y := x K / sum x K from the
  // K-values of the entry; y and the number of steps out.
  static double bubble(int32_t set, const Vec& x, double t, Vec& y, int& steps) {
    double p = x[0] * psat(kEtohVp, t) + x[1] * psat(kH2oVp, t);
    y = x;
    for (steps = 1; steps <= 100; ++steps) {
      const Vec k = kvalues(set, x, y, t, p);
      const double s = x[0] * k[0] + x[1] * k[1];
      p *= s;
      y = {x[0] * k[0] / s, x[1] * k[1] / s};
      if (std::abs(s - 1.0) < 1e-14) break;
    }
    return p;
  }
};

// K of every set at three states against the equations: gamma from the model, PS from the correlation, the
// Poynting factor, phi of the pure vapour at PS and phi of the vapour mixture as the set asks.
TEST_F(KcalcActTest, KValuesFollowTheActivityModelAndTheReferenceFugacity) {
  struct State {
    double t, p;
    Vec x, y;
  };
  for (const State& s : {State{343.15, 101.325, {0.252, 0.748}, {0.55, 0.45}},
                         State{360.0, 150.0, {0.7, 0.3}, {0.8, 0.2}}, State{330.0, 50.0, {0.1, 0.9}, {0.45, 0.55}}})
    for (const Recipe& r : kRecipes) {
      const Vec k = kvalues(r.set, s.x, s.y, s.t, s.p);
      const Fugacities f = fugacities(r, s.x, s.y, s.t, s.p);
      for (std::size_t i = 0; i < 2; ++i) {
        const double expect = std::exp(f.liquid[i] - f.vapour[i]);
        EXPECT_NEAR(k[i], expect, 1e-9 * expect) << "set " << r.set << " T " << s.t << " i " << i;
        // The ln phi vectors of the work area hold ln(f/x) of the liquid and ln(phiV P) of the vapour.
        EXPECT_NEAR(work(kvalfug::kLnPhiL, i), f.liquid[i], 1e-10) << r.set << " " << i;
        EXPECT_NEAR(work(kvalfug::kLnPhiV, i), f.vapour[i], 1e-10) << r.set << " " << i;
      }
    }
}

// Published activity coefficients at 343.15 K through the entry: gamma_i = K_i P / PS_i with an ideal vapour
// and no corrections, whatever P and y; and the bubble pressure that the K-values give (sum x K = 1) is
// sum x gamma PS, so it agrees with the one of the published gammas to their digits.
TEST_F(KcalcActTest, PublishedActivityCoefficientsAndBubblePressure) {
  const double t = 343.15, ps[2] = {psat(kEtohVp, t), psat(kH2oVp, t)};
  struct Published {
    int set;
    double x1, g1, g2, tol;  // tol: relative, the printed digits and the source's own rounding
  };
  // DECHEMA NRTL: the ChemSep T-P-x-y table of the same parameters (5 decimals, vle_checks.tsv); Gmehling et
  // al. (2019), problem P05.01b, published solution (4 figures); Wilson CHEMSEP and UNIQUAC DECHEMA: the ChemSep
  // tables of the same parameters (5 decimals).
  for (const Published& c :
       {Published{kSetNrtlDechema, 0.0, 5.66232, 1.0, 5e-6}, Published{kSetNrtlDechema, 0.25, 1.99622, 1.14429, 5e-6},
        Published{kSetNrtlDechema, 0.5, 1.25512, 1.49541, 5e-6}, Published{kSetNrtlDechema, 1.0, 1.0, 2.66895, 5e-6},
        Published{kSetNrtl, 0.252, 1.936, 1.154, 5e-4}, Published{kSetWilson, 0.252, 1.95733, 1.16007, 5e-6},
        Published{kSetUniquac, 0.252, 1.97745, 1.13977, 5e-6}}) {
    const Vec x{c.x1, 1.0 - c.x1};
    Vec y;
    int steps = 0;
    const double p = bubble(c.set, x, t, y, steps);
    EXPECT_LE(steps, 3) << c.set << " " << c.x1;  // K does not depend on P y, P K does not depend on P
    const Vec k = kvalues(c.set, x, y, t, p);
    EXPECT_NEAR(k[0] * p / ps[0], c.g1, c.tol * c.g1) << c.set << " " << c.x1;
    EXPECT_NEAR(k[1] * p / ps[1], c.g2, c.tol * c.g2) << c.set << " " << c.x1;
    const Recipe& r =
        *std::find_if(std::begin(kRecipes), std::end(kRecipes), [&](const Recipe& q) { return q.set == c.set; });
    const std::array<double, 2> lng = lngamma(r, x, t);
    const double pb = x[0] * std::exp(lng[0]) * ps[0] + x[1] * std::exp(lng[1]) * ps[1];
    EXPECT_NEAR(p, pb, 1e-12 * pb) << c.set << " " << c.x1;
    EXPECT_NEAR(p, x[0] * c.g1 * ps[0] + x[1] * c.g2 * ps[1], c.tol * pb) << c.set << " " << c.x1;
    EXPECT_NEAR(y[0] + y[1], 1.0, 1e-14);
  }
}

// With a non-ideal vapour, the Poynting and the reference corrections the bubble point from the K-values is the
// state at which the liquid and vapour fugacities of the equations agree; at 1 atm the corrections move it by
// less than 2 % from the pressure of the published gammas.
TEST_F(KcalcActTest, BubblePointWithEveryCorrectionIsTheEqualFugacityState) {
  const double t = 343.15, ps[2] = {psat(kEtohVp, t), psat(kH2oVp, t)};
  for (const Recipe& r : kRecipes) {
    if (!r.prvapour) continue;
    const Vec x{0.252, 0.748};
    Vec y;
    int steps = 0;
    const double p = bubble(r.set, x, t, y, steps);
    ASSERT_LT(steps, 100) << r.set;
    const Fugacities f = fugacities(r, x, y, t, p);
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(std::log(x[i]) + f.liquid[i], std::log(y[i]) + f.vapour[i], 1e-10) << r.set << " " << i;
    const double published = r.model == Model::nrtl      ? x[0] * 1.936 * ps[0] + x[1] * 1.154 * ps[1]
                             : r.model == Model::uniquac ? x[0] * 1.97745 * ps[0] + x[1] * 1.13977 * ps[1]
                                                         : x[0] * 1.95733 * ps[0] + x[1] * 1.16007 * ps[1];
    EXPECT_NEAR(p / published, 1.0, 0.02) << r.set;
    EXPECT_GT(std::abs(p / published - 1.0), 1e-4) << r.set;  // the corrections do act
  }
}

// d ln K/dT, d ln K/dx and d ln K/dy of every set against central differences; the composition derivatives are
// those of the mole numbers, n d ln K_i/dn_j, the entry normalising the amounts. The virial vapour gives no
// composition derivatives of its own: the entry forms them by a forward difference over 1 % of y_j, good to about
// 1 % of the derivative. dK/dP is -K/P on this route: exact for an ideal vapour without the Poynting correction.
TEST_F(KcalcActTest, DerivativesAgainstCentralDifferences) {
  const Vec x{0.35, 0.65}, y{0.6, 0.4};
  const double t = 345.0, p = 120.0, ht = 1e-3, hx = 1e-6, hp = 1e-3;
  for (int32_t set = 1; set <= kSetNrtlAll; ++set) {
    // Below: the vapour code of the first has no mixture route, the second
    // needs stored liquid volumes these components lack.
    if (set == kSetWilsonRef || set == kSetWilsonPoy0) continue;
    const Vec k = kvalues(set, x, y, t, p, 101);
    const Vec dkdt{work(kvalfug::kDkDtVec, 0), work(kvalfug::kDkDtVec, 1)};
    const Vec dkdp{work(kvalfug::kDkDpVec, 0), work(kvalfug::kDkDpVec, 1)};
    Vec dx(4), dy(4);
    for (std::size_t e = 0; e < 4; ++e) {
      dx[e] = work(kvalfug::kDlnKX, e);
      dy[e] = work(kvalfug::kDlnKY, e);
    }
    for (std::size_t j = 0; j < 2; ++j) {
      EXPECT_EQ(work(kvalfug::kDlnKXD, j), dx[3 * j]) << set;
      EXPECT_EQ(work(kvalfug::kDlnKYD, j), dy[3 * j]) << set;
    }
    const Vec kp = kvalues(set, x, y, t + ht, p), km = kvalues(set, x, y, t - ht, p);
    const Vec pp = kvalues(set, x, y, t, p + hp), pm = kvalues(set, x, y, t, p - hp);
    const bool exactp =
        set == kSetWilson || set == kSetNrtl || set == kSetUniquac || set == kSetNrtlDechema;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(dkdt[i] / k[i], (std::log(kp[i]) - std::log(km[i])) / (2 * ht), 1e-7) << set << " " << i;
      EXPECT_NEAR(dkdp[i], -k[i] / p, 1e-15 * k[i]) << set << " " << i;
      if (exactp) {
        EXPECT_NEAR(dkdp[i], (pp[i] - pm[i]) / (2 * hp), 1e-8 * k[i]) << set << " " << i;
      }
    }
    for (std::size_t j = 0; j < 2; ++j) {
      Vec xp = x, xm = x, yp = y, ym = y;
      xp[j] += hx;
      xm[j] -= hx;
      yp[j] += hx;
      ym[j] -= hx;
      const Vec kxp = kvalues(set, xp, y, t, p), kxm = kvalues(set, xm, y, t, p);
      const Vec kyp = kvalues(set, x, yp, t, p), kym = kvalues(set, x, ym, t, p);
      for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(dx[2 * j + i], (std::log(kxp[i]) - std::log(kxm[i])) / (2 * hx), 1e-6) << set << " " << i << j;
        const double cd = (std::log(kyp[i]) - std::log(kym[i])) / (2 * hx);
        EXPECT_NEAR(dy[2 * j + i], cd, 1e-6 + (set == kSetWilsonVir ? 0.01 * std::abs(cd) : 0.0))
            << set << " " << i << j;
      }
    }
  }
}

// The digits of KDERIV: the units digit asks dK/dT (else DKDTVEC keeps its start value 0.1), any digit from the
// tens to the millions the composition derivatives (else DLNKX is left as it was).
TEST_F(KcalcActTest, DerivativeRequestDigits) {
  const Vec x{0.35, 0.65}, y{0.6, 0.4};
  const double t = 345.0, p = 120.0;
  kvalues(kSetNrtlAll, x, y, t, p, 101);
  const double dkdt = work(kvalfug::kDkDtVec, 0), dlnkx = work(kvalfug::kDlnKX, 1);
  struct Case {
    int32_t kderiv;
    bool temperature, composition;
  };
  for (const Case& c : {Case{1, true, false}, Case{10, false, true}, Case{100, false, true}, Case{1000000, false, true},
                        Case{10000000, false, false}, Case{0, false, false}}) {
    kvalfug::kwork(kvalfug::kDlnKX).fill(4, 99.0);
    kvalues(kSetNrtlAll, x, y, t, p, c.kderiv);
    EXPECT_EQ(work(kvalfug::kDkDtVec, 0), c.temperature ? dkdt : 0.1) << c.kderiv;
    EXPECT_EQ(work(kvalfug::kDlnKX, 1), c.composition ? dlnkx : 99.0) << c.kderiv;
  }
}

// The estimate route of an activity code (units digit 0 of KOPTION) is Raoult's law from the set's vapour
// pressures, with dK/dT from the correlation's derivative; the flash driver's KXFLAG forces the rigorous
// K-values; the ten-millions digit returns ln K.
TEST_F(KcalcActTest, EstimateAndRigorousRoutes) {
  const Vec x{0.35, 0.65}, y{0.6, 0.4};
  const double t = 345.0, p = 120.0;
  for (int32_t set : {kSetWilson, kSetNrtlAll}) {
    select(set);
    Call est;
    est.koption = 0;
    est.kderiv = 1;
    est.zv = est.zl = 0.5;
    est.run(y, x, t, p);
    for (std::size_t i = 0; i < 2; ++i) {
      const double* c = i == 0 ? kEtohVp : kH2oVp;
      const double ps = psat(c, t), dps = ps * (-c[1] / (t * t) + c[2] / t + c[3] * c[4] * std::pow(t, c[4] - 1));
      EXPECT_NEAR(est.k[i], ps / p, 1e-12 * ps / p) << set;
      EXPECT_NEAR(work(kvalfug::kDkDtVec, i), dps / p, 1e-10 * dps / p) << set;
      EXPECT_NEAR(work(kvalfug::kDkDpVec, i), -ps / (p * p), 1e-12 * ps / (p * p)) << set;
    }
    // No fugacity coefficients are computed: ZV, ZL and STATUS as they were.
    EXPECT_EQ(est.zv, 0.5);
    EXPECT_EQ(est.zl, 0.5);
    EXPECT_EQ(est.status, -1);
    const Vec rig = kvalues(set, x, y, t, p);
    flashdrv::cflashctl(kvalfug::kCflKxFlag) = 1;
    const Vec forced = kvalues(set, x, y, t, p, 0, 0);
    flashdrv::cflashctl(kvalfug::kCflKxFlag) = 0;
    const Vec lnk = kvalues(set, x, y, t, p, 0, 10000001);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(forced[i], rig[i]) << set;
      EXPECT_NEAR(lnk[i], std::log(rig[i]), 1e-14) << set;
      EXPECT_GT(std::abs(rig[i] / est.k[i] - 1.0), 0.05) << set;  // the activity coefficients count
    }
  }
}

// A vapour method without a mixture route (code 106 at position 17, which serves only the reference correction):
// the failure reaches the caller's STATUS although the liquid side succeeds, and the vapour ln phi is left as
// it was rather than growing by ln P at every call.
TEST_F(KcalcActTest, VapourMethodWithoutRouteIsReported) {
  const Vec x{0.35, 0.65}, y{0.6, 0.4};
  select(kSetWilsonRef);
  Call first, second;
  first.run(y, x, 345.0, 120.0);
  second.run(y, x, 345.0, 120.0);
  EXPECT_EQ(first.status, 100);
  EXPECT_EQ(second.status, 100);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(second.k[i], first.k[i]) << i;
  // The next set with a route reports success again.
  kvalues(kSetUniquacPr, x, y, 345.0, 120.0);
}

// The Poynting correction with the stored liquid volumes, which these
// components do not have: the K-values are not available (status 11), not
// served without the correction.
TEST_F(KcalcActTest, PoyntingWithoutStoredVolumesIsReported) {
  const Vec x{0.35, 0.65}, y{0.6, 0.4};
  select(kSetWilsonPoy0);
  Call c;
  c.run(y, x, 345.0, 120.0);
  EXPECT_EQ(c.status, 11);
}

}  // namespace
