// The stability branch's cubic equation of state: its phase evaluation
// against the independent reference values of the cubic binaries and the
// textbook cubic of gbcase.h, the composition derivatives against central
// differences, the temperature cache per method index, the alpha types
// against their formulas written out here, the mixing rule against its
// double sum and the cubic's closed-form cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "gbcase.h"
#include "isoflash/gbeos.h"
#include "isoflash/purelnphi.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "simdb/runswitches.h"

namespace {

using gbtest::json;
using gbtest::Textbook;
using gbtest::Vec;

class GbEosTest : public gbtest::GibbsTest {};

struct Phase {
  double z = 0.0;
  Vec lnphi, dlnphi;
  int32_t status = -1;
};

Phase eosphase(const Vec& x, double t, double p, int32_t mtyp, int32_t deriv = 1) {
  const auto n = x.size();
  Phase r;
  r.lnphi.assign(n, 0.0);
  r.dlnphi.assign(n * n, 0.0);
  isoflash::EOSPHASE(static_cast<int32_t>(n), deriv, mtyp, r.status, t, p, r.z, x, r.lnphi, r.dlnphi);
  return r;
}

TEST_F(GbEosTest, BothRootsReproduceTheReferenceValues) {
  int checked = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(eostest::description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      select(gbtest::ownset(*e));
      for (const cubicref::Row& r : cubicref::rows()) {
        if (r.system != s->name || r.eos != e->name) continue;
        // Real roots only: a single-root row is the root of both types.
        const Phase ph = eosphase(r.x, r.t, r.p, r.root == 'L' ? 1 : -1);
        ASSERT_EQ(ph.status, 0);
        EXPECT_NEAR(ph.z / r.z, 1.0, 1e-10) << r.system << " " << r.eos << " " << r.t << " " << r.p << r.root;
        for (std::size_t i = 0; i < 2; ++i)
          EXPECT_NEAR(ph.lnphi[i], r.lnphi[i], 1e-10 * std::max(1.0, std::fabs(r.lnphi[i])))
              << r.system << " " << r.eos << " " << r.t << " " << r.p << r.root;
        ++checked;
      }
    }
    PACLOS();
    opened = false;
  }
  EXPECT_EQ(checked, 288);
}

TEST_F(GbEosTest, CompositionDerivativesAgainstCentralDifferences) {
  open(gbtest::alkanes(eostest::kPr), "d");
  select(1);
  const Vec x{0.5, 0.2, 0.15, 0.1, 0.05};
  const std::size_t n = x.size();
  struct State {
    double t, p;
    int32_t mtyp;
  };
  for (const State& s : {State{250.0, 3000.0, 1}, State{300.0, 3000.0, -1}, State{350.0, 8000.0, 0}}) {
    const Phase ph = eosphase(x, s.t, s.p, s.mtyp, 2);
    ASSERT_EQ(ph.status, 0);
    for (std::size_t j = 0; j < n; ++j) {
      // n d ln phi_i/d n_j at n = 1 mol.
      const double h = 1e-6;
      Vec up = x, dn = x;
      up[j] += h;
      dn[j] -= h;
      const Phase a = eosphase(up, s.t, s.p, s.mtyp), b = eosphase(dn, s.t, s.p, s.mtyp);
      double gd = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(ph.dlnphi[i * n + j], (a.lnphi[i] - b.lnphi[i]) / (2.0 * h), 1e-7) << s.t << " " << i << j;
        EXPECT_EQ(ph.dlnphi[i * n + j], ph.dlnphi[j * n + i]);
        gd += x[i] * ph.dlnphi[i * n + j];
      }
      EXPECT_NEAR(gd, 0.0, 1e-12) << s.t << " Gibbs-Duhem " << j;
    }
  }
}

TEST_F(GbEosTest, TemperatureCacheByLevelAndReset) {
  open(gbtest::description(eostest::kC2Nc7), "c");
  select(gbtest::ownset(eostest::kPr));
  simdb::runswitch(simdb::kTimingLevelWord) = 1;  // EOSALPHA counts its calls
  const Vec x{0.6, 0.4};
  int32_t& alphas = datamgr::TIMETABLE.count[isoflash::kTimeEOSALPHA];
  struct Step {
    double t;
    int32_t deriv;
    bool reset;
    int computed;
  };
  // Same temperature, same or lower level: reused; a higher level or another
  // temperature: formed again; the level kept is the one last asked for;
  // GBKRESET forms them again.
  for (const Step& s : {Step{300.0, 1, false, 1}, Step{300.0, 1, false, 0}, Step{300.0, 2, false, 1},
                        Step{300.0, 1, false, 0}, Step{300.0, 2, false, 1}, Step{320.0, 2, false, 1},
                        Step{320.0, 1, true, 1}}) {
    if (s.reset) isoflash::GBKRESET();
    const int32_t before = alphas;
    eosphase(x, s.t, 1000.0, -1, s.deriv);
    EXPECT_EQ(alphas - before, s.computed) << s.t << " " << s.deriv;
  }
  // Cache mode 1: formed on every call.
  datamgr::iw(int64_t{propmethods::METHODDATA.idatabase} + propmethods::METHODDATA.idatalen - 2) = 1;
  const int32_t before = alphas;
  eosphase(x, 320.0, 1000.0, -1);
  eosphase(x, 320.0, 1000.0, -1);
  EXPECT_EQ(alphas - before, 2);
  simdb::runswitch(simdb::kTimingLevelWord) = 0;
}

TEST_F(GbEosTest, LiquidOfTheSecondMethodKeepsItsOwnParameters) {
  // The pair word 2 sends the liquid to the set's second K method (here the
  // Soave equation) and the vapour to the first (Peng-Robinson); each keeps
  // its parameters at the same temperature, whatever the order of calls.
  const eostest::System& s = eostest::kC2Nc7;
  json d = eostest::description(s);
  auto data = [&](const eostest::Eos& e, int record) {
    return json{{"records", {record}}, {"eos", e.name},         {"code", eostest::codes(e)[0]},
                {"omega_a", e.omegaa}, {"omega_b", e.omegab}, {"kij", {{s.id1 + "/" + s.id2, s.kij}}}};
  };
  d["method_sets"] = json::array({json{{"name", "TWO"},
                                       {"codes", {{"1", 102}, {"2", 101}}},
                                       {"method_data", json::array({data(eostest::kPr, 1), data(eostest::kSrk, 2)})}}});
  open(d, "two");
  select(1);
  propmethods::METHODCODES.kvalue.actdatapos = 2;
  const Textbook pr = Textbook::binary(eostest::kPr, s), srk = Textbook::binary(eostest::kSrk, s);
  const Vec x{0.3, 0.7};
  const double t = 300.0, p = 2000.0;
  for (int round = 0; round < 2; ++round)
    for (int32_t mtyp : {-1, 1}) {
      const Phase ph = eosphase(x, t, p, mtyp);
      Vec want;
      const double z = (mtyp == 1 ? srk : pr).lnphi(x, t, p, mtyp == 1, want);
      EXPECT_NEAR(ph.z, z, 1e-10 * z) << mtyp;
      for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(ph.lnphi[i], want[i], 1e-9) << mtyp << " " << i;
    }
  propmethods::METHODCODES.kvalue.actdatapos = 1;
}

TEST_F(GbEosTest, PureLiquidOnTheCachedParametersIsTheTextbookRoot) {
  // purelnphi reads the parameters a mixture's evaluation formed at T: its
  // Z and ln phi are the textbook cubic's liquid root (smallest above B) of
  // the pure component, also where that is its only root (ethane above its
  // critical temperature); the parameters serve only at the temperature
  // they were formed at.
  const eostest::System& s = eostest::kC2Nc7;
  open(gbtest::description(s), "pure");
  select(gbtest::ownset(eostest::kPr));
  const Textbook pr = Textbook::binary(eostest::kPr, s);
  struct State {
    double t, p;
  };
  for (const State& st : {State{250.0, 2000.0}, State{250.0, 200.0}, State{400.0, 5000.0}, State{450.0, 200.0}}) {
    eosphase({0.5, 0.5}, st.t, st.p, -1);
    ASSERT_TRUE(isoflash::pureparams(2, st.t));
    EXPECT_FALSE(isoflash::pureparams(2, st.t + 1e-9));
    for (std::size_t key = 0; key < 2; ++key) {
      double lnphi = 0.0, z = 0.0;
      ASSERT_TRUE(isoflash::purelnphi(key, st.t, st.p, lnphi, z)) << st.t << " " << st.p << " " << key;
      Vec x(2, 0.0), want;
      x[key] = 1.0;
      const double zt = pr.lnphi(x, st.t, st.p, true, want);
      EXPECT_NEAR(z, zt, 1e-10 * zt) << st.t << " " << st.p << " " << key;
      EXPECT_NEAR(lnphi, want[key], 1e-9) << st.t << " " << st.p << " " << key;
    }
  }
}

TEST_F(GbEosTest, Code122DerivativesAreThoseOfTheLastEvaluationThatFormedThem) {
  open(eostest::description(eostest::kC2Nc7), "m");
  select(gbtest::ownset(eostest::kPr));
  const Phase formed = eosphase({0.3, 0.7}, 300.0, 2000.0, 1, 2);
  select(eostest::setnumber(eostest::kPr, 122));
  const Phase left = eosphase({0.8, 0.2}, 320.0, 1500.0, -1, 2);
  EXPECT_EQ(left.dlnphi, formed.dlnphi);
}

// alpha(Tr) of each type, written out.
double alphaof(int type, double tr, const double c[3]) {
  const double s = std::sqrt(tr);
  switch (type) {
    case 1: return std::pow(1.0 + c[0] * (1.0 - s), 2);
    case 2: return std::pow(c[1] + c[0] * (1.0 - std::pow(tr, c[2])), 2);
    case 3: return 1.0 + (c[0] + c[1] / tr) * (1.0 - tr);
    case 4: return std::exp(c[0] * (1.0 - std::pow(tr, c[1])));
    case 5: return std::pow(tr, 2.0 * (c[1] - 1.0)) * std::exp(c[0] * (1.0 - std::pow(tr, 2.0 * c[1])));
    case 6: return std::pow(tr, c[2] * (c[1] - 1.0)) * std::exp(c[0] * (1.0 - std::pow(tr, c[1] * c[2])));
    case 7: return std::exp(2.0 * c[0] / (1.0 + c[0]) * (1.0 - std::pow(tr, (1.0 + c[0]) / 2.0)));
    case 8: return std::pow(tr, c[2]) * std::exp(c[0] * (1.0 - std::pow(tr, c[1])));
    case 9: {
      const double u = 1.0 - s;
      return std::pow(1.0 + c[0] * u + c[1] * u * u + c[2] * u * u * u, 2);
    }
    case 10: return std::pow(1.0 + c[0] * (1.0 - s) + c[1] * (1.0 - tr) * (0.7 - tr), 2);
    case 11: return std::exp(c[0] * (1.0 - tr) + c[1] * (1.0 - s) * (1.0 - s));
    case 12: return 1.0 / s;
    default: return 1e-16;
  }
}

struct Alpha {
  double sqrta, a, dadt, d2adt2;
};
Alpha eosalpha(int32_t type, const double c[3], double t, double tc, double acrit, int32_t level = 3) {
  const double params[3] = {c[0], c[1], c[2]}, ac[1] = {acrit}, tcs[1] = {tc};
  const int32_t types[1] = {type};
  double sq[1], a[1], da[1] = {0.0}, d2a[1] = {0.0};
  isoflash::EOSALPHA(ac, params, types, level, 3, 1, t, tcs, sq, a, da, d2a);
  return {sq[0], a[0], da[0], d2a[0]};
}

TEST(GbAlpha, EveryTypeAgainstItsFormulaAndCentralDifferences) {
  const double tc = 400.0, acrit = 20.0, c[3] = {0.48, 0.3, 0.7};
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15})
    for (double tr : {0.5, 0.9, 1.0, 1.3, 2.5}) {
      const double t = tr * tc;
      const Alpha v = eosalpha(type, c, t, tc, acrit);
      const double want = std::max(alphaof(type, tr, c), 1e-16);
      EXPECT_NEAR(v.a / (acrit * acrit), want, 1e-14 * want) << type << " " << tr;
      EXPECT_NEAR(v.sqrta, acrit * std::sqrt(want), 1e-13 * acrit) << type << " " << tr;
      const double h = 1e-4 * t;
      const Alpha up = eosalpha(type, c, t + h, tc, acrit), dn = eosalpha(type, c, t - h, tc, acrit);
      EXPECT_NEAR(v.dadt, (up.a - dn.a) / (2.0 * h), 1e-7 * (std::fabs(v.dadt) + 1e-3)) << type << " " << tr;
      EXPECT_NEAR(v.d2adt2, (up.dadt - dn.dadt) / (2.0 * h), 1e-6 * (std::fabs(v.d2adt2) + 1e-5)) << type << " " << tr;
    }
}

TEST(GbAlpha, PointsOfTheTypes) {
  const double tc = 300.0, c1[3] = {0.48, 0.0, 0.0}, c3[3] = {1.0, 0.0, 0.0};
  // Soave at Tr = 1: alpha 1 and d alpha/dT = -c0/Tc.
  const Alpha s = eosalpha(1, c1, tc, tc, 1.0);
  EXPECT_DOUBLE_EQ(s.a, 1.0);
  EXPECT_DOUBLE_EQ(s.dadt, -0.48 / tc);
  // Redlich-Kwong at Tr = 4.
  EXPECT_DOUBLE_EQ(eosalpha(12, c1, 4.0 * tc, tc, 1.0).a, 0.5);
  // Type 3 below the floor (1 + (1 - 3) = -1) and a type without a function.
  for (int type : {3, 13}) {
    const Alpha f = eosalpha(type, c3, 3.0 * tc, tc, 2.0);
    EXPECT_EQ(f.a, 4e-16) << type;
    EXPECT_EQ(f.sqrta, 2e-8) << type;
    EXPECT_EQ(f.dadt, 0.0) << type;
    EXPECT_EQ(f.d2adt2, 0.0) << type;
  }
}

TEST(GbAlpha, TabulatedTypeAtItsKnotsAndOutsideItsTable) {
  const double tc = 500.0, c[3] = {0.0, 0.0, 0.0};
  struct Point {
    double tr, alpha;
    bool flat;
  };
  for (const Point& p : {Point{0.41201, 1.0418, true}, Point{0.6939174, 0.8865, false}, Point{0.8673967, 0.9569, false},
                         Point{0.9758213, 1.0056, false}, Point{0.3, 1.0418, true}, Point{1.2, 1.002, true}}) {
    const Alpha v = eosalpha(20, c, p.tr * tc, tc, 1.0);
    EXPECT_NEAR(v.a, p.alpha, 1e-12) << p.tr;
    if (p.flat) {
      EXPECT_EQ(v.dadt, 0.0) << p.tr;
      EXPECT_EQ(v.d2adt2, 0.0) << p.tr;
    }
  }
  // The tabulated second derivatives are not quite those of a spline through
  // the tabulated values, so the slope jumps a little at a knot: the
  // derivatives are checked between knots.
  for (double tr : {0.45, 0.6, 0.7, 0.8, 0.9, 0.99}) {
    const double t = tr * tc, h = 1e-6 * tc;
    const Alpha v = eosalpha(20, c, t, tc, 1.0), up = eosalpha(20, c, t + h, tc, 1.0),
                dn = eosalpha(20, c, t - h, tc, 1.0);
    EXPECT_NEAR(v.dadt, (up.a - dn.a) / (2.0 * h), 1e-10) << tr;
    EXPECT_NEAR(v.d2adt2, (up.dadt - dn.dadt) / (2.0 * h), 1e-10) << tr;
  }
}

// The mixture block of EOSMIX at level 4 for sqrt(a_i) = sa(T), M = m(T).
struct Mix {
  Vec abar, dabar, amat, bbar, dbbar, bmat;
  kvalfug::EosMix block;
  explicit Mix(std::size_t n) : abar(n), dabar(n), amat(n * n), bbar(n), dbbar(n), bmat(n * n) {
    block = {.abar = abar, .dabardt = dabar, .amat = amat, .bbar = bbar, .dbbardt = dbbar, .bmat = bmat};
  }
};

TEST(GbMix, DoubleSumAndItsDerivatives) {
  // Three components: a_i(T) = A_i^2 (1 + c_i (1 - sqrt(T/Tc_i)))^2, M_p = 1 - (k0 + k1/T).
  const Vec acrit{20.0, 35.0, 50.0}, tc{200.0, 350.0, 500.0}, c{0.4, 0.6, 0.8}, b{0.03, 0.06, 0.1};
  const Vec k0{0.02, 0.05, -0.01}, k1{3.0, 0.0, 6.0};  // pairs (2,1), (3,1), (3,2)
  const Vec x{0.5, 0.3, 0.2};
  auto eval = [&](double t, int32_t level, Mix& m) {
    Vec params{c[0], 0, 0, c[1], 0, 0, c[2], 0, 0}, sq(3), a(3), da(3), d2a(3), mm(3), dm(3), d2m(3);
    const std::vector<int32_t> types{1, 1, 1};
    isoflash::EOSALPHA(acrit, params, types, 3, 3, 3, t, tc, sq, a, da, d2a);
    for (std::size_t p = 0; p < 3; ++p) {
      mm[p] = 1.0 - (k0[p] + k1[p] / t);
      dm[p] = k1[p] / (t * t);
      d2m[p] = -2.0 * k1[p] / (t * t * t);
    }
    isoflash::EOSMIX({.sqrta = sq, .dadt = da, .d2adt2 = d2a, .b = b}, {.k1 = mm, .dk1 = dm, .d2k1 = d2m}, level, 3,
                     x, m.block);
    return a;
  };
  const double t = 300.0;
  Mix m(3);
  const Vec a = eval(t, 4, m);
  auto mpair = [&](std::size_t i, std::size_t j) {
    if (i == j) return 1.0;
    const std::size_t hi = std::max(i, j), lo = std::min(i, j);
    const std::size_t p = hi * (hi - 1) / 2 + lo;
    return 1.0 - (k0[p] + k1[p] / t);
  };
  double amix = 0.0, bmix = 0.0;
  Vec s(3, 0.0);
  for (std::size_t i = 0; i < 3; ++i) {
    bmix += x[i] * b[i];
    for (std::size_t j = 0; j < 3; ++j) s[i] += x[j] * std::sqrt(a[i] * a[j]) * mpair(i, j);
    amix += x[i] * s[i];
  }
  EXPECT_NEAR(m.block.a, amix, 1e-12 * amix);
  EXPECT_NEAR(m.block.b, bmix, 1e-15);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(m.abar[i], 2.0 * s[i] - amix, 1e-12 * amix) << i;
    EXPECT_EQ(m.bbar[i], b[i]);
  }
  // Temperature derivatives against central differences.
  const double h = 1e-3;
  Mix up(3), dn(3);
  eval(t + h, 4, up);
  eval(t - h, 4, dn);
  EXPECT_NEAR(m.block.dadt, (up.block.a - dn.block.a) / (2.0 * h), 1e-7 * std::fabs(m.block.dadt));
  EXPECT_NEAR(m.block.d2adt2, (up.block.dadt - dn.block.dadt) / (2.0 * h), 1e-6 * std::fabs(m.block.d2adt2));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(m.dabar[i], (up.abar[i] - dn.abar[i]) / (2.0 * h), 1e-6 * std::fabs(m.dabar[i]) + 1e-9) << i;
  // One component: a_1 and b_1 whatever the pair factors.
  Mix one(1);
  const Vec a1{acrit[0]}, b1{b[0]}, z1{1.0}, big{7.0};
  isoflash::EOSMIX({.sqrta = a1, .dadt = {}, .d2adt2 = {}, .b = b1}, {.k1 = big, .dk1 = {}, .d2k1 = {}}, 1, 1, z1,
                   one.block);
  EXPECT_DOUBLE_EQ(one.block.a, acrit[0] * acrit[0]);
  EXPECT_DOUBLE_EQ(one.block.b, b[0]);
}

// EOSCUBIC on one component with attraction a and co-volume b.
struct Cubic {
  double z;
  double lnphi;
  int32_t status;
};
Cubic eoscubic(double a, double b, double t, double p, int32_t roottype, double m1, double m2) {
  Mix m(1);
  const Vec sa{std::sqrt(a)}, bv{b}, one{1.0}, x{1.0};
  isoflash::EOSMIX({.sqrta = sa, .dadt = {}, .d2adt2 = {}, .b = bv}, {.k1 = one, .dk1 = {}, .d2k1 = {}}, 1, 1, x,
                   m.block);
  kvalfug::CubicWork w(1);
  int32_t status = -1;
  isoflash::EOSCUBIC(
      m.block, {.phase = roottype, .level = 1, .nc = 1, .p = p, .pref = 101.325, .d1 = m1, .d2 = m2, .t = t}, w.out,
      status);
  return {w.out.z, w.lnphi[0], status};
}

TEST(GbCubic, ClosedFormCases) {
  const double r = Textbook::R, t = 300.0;
  // Van der Waals (m1 = m2 = 0): ln phi = b/(v - b) - ln(Z - B) - 2A/Z on each root.
  const double a = 400.0, b = 0.05;
  for (double p : {500.0, 3000.0})
    for (int32_t type : {1, 2}) {
      const Cubic c = eoscubic(a, b, t, p, type, 0.0, 0.0);
      ASSERT_EQ(c.status, 0);
      const double aa = a * p / (r * r * t * t), bb = b * p / (r * t), v = c.z * r * t / p;
      EXPECT_NEAR(((c.z - 1.0 - bb) * c.z + aa) * c.z - aa * bb, 0.0, 1e-12) << p;  // a root of the cubic
      EXPECT_NEAR(c.lnphi, b / (v - b) - std::log(c.z - bb) - 2.0 * aa / c.z, 1e-12) << p << " " << type;
    }
  // No attraction: Z = 1 + B for every form.
  const double s2 = std::sqrt(2.0);
  for (const auto& m : {std::pair{0.0, 0.0}, std::pair{0.0, -1.0}, std::pair{-1.0 - s2, -1.0 + s2}}) {
    const Cubic c = eoscubic(0.0, b, t, 5000.0, 2, m.first, m.second);
    EXPECT_NEAR(c.z, 1.0 + b * 5000.0 / (r * t), 1e-12);
  }
  // A vapour at 1e-7 kPa is the ideal gas; the liquid root of a fluid far
  // below its critical temperature is still solved.
  const double heavy = 4000.0;
  EXPECT_EQ(eoscubic(heavy, b, t, 1e-7, 1, 0.0, -1.0).z, 1.0);
  const double zl = eoscubic(heavy, b, t, 1e-7, 2, 0.0, -1.0).z;
  EXPECT_LT(zl, 1e-6);
  EXPECT_GT(zl, b * 1e-7 / (r * t));
  // Equal constants other than 0 and a constant at 1 or above: no usable form.
  EXPECT_EQ(eoscubic(a, b, t, 1000.0, 1, 0.5, 0.5).status, 1);
  EXPECT_EQ(eoscubic(a, b, t, 1000.0, 1, 1.0, -1.0).status, 1);
}

TEST(GbCubic, DeflationNearADoubleRootStaysReal) {
  // Cubics with roots r1 < r2 < r3 = r2 + 1e-9: where the search deflates
  // by a root, the quadratic's discriminant (1e-18) is lost in rounding and
  // may come out negative, which is taken as 0: the roots stay real numbers
  // next to the double root. The root search of EOSCUBIC.
  int deflated = 0;
  for (int k = 0; k < 2000; ++k) {
    const double r1 = 0.25 + 1e-4 * k, r2 = 0.6 + 1.3e-4 * k, r3 = r2 + 1e-9, bb = 0.2, top = bb + 1.0;
    const double c2 = -(r1 + r2 + r3), c1 = r1 * r2 + r1 * r3 + r2 * r3, c0 = -r1 * r2 * r3;
    const double ftop = ((top + c2) * top + c1) * top + c0;
    const double zv = kvalfug::eos_cubic_root(c2, c1, c0, bb, ftop, top, ftop, 1e-15, false, 1);
    const double zl = kvalfug::eos_cubic_root(c2, c1, c0, bb, ftop, top, ftop, 1e-15, false, 2);
    ASSERT_TRUE(std::isfinite(zv) && std::isfinite(zl)) << k;
    if (std::fabs(zv - r3) > 1e-6) continue;  // taken as one real root
    ++deflated;
    EXPECT_NEAR(zv, r3, 5e-8) << k;
    EXPECT_NEAR(zl, r1, 1e-12) << k;
  }
  EXPECT_GT(deflated, 500);
}

}  // namespace
