// Mixture averages of the component data on a built database: each mode
// against its defining sum evaluated here with the constants of the
// project's component file (molecular weights and critical constants from
// Poling, Prausnitz and O'Connell, 5th ed., Appendix A; relative densities
// 60 F/60 F from GPA Standard 2145-09), with and without the water.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flashdrv/compintattr.h"
#include "streamprops/mixgravity.h"

namespace {

using eostest::json;
using streamprops::MIXGRAVITY;

// Propane, n-pentane and water as data/components.tsv gives them.
struct Lib {
  double mw, sg, tb, tc, pc, zc, omega;
};
const Lib kLib[] = {{44.097, 0.50738, 231.02, 369.83, 4248.0, 0.276, 0.152},
                    {72.150, 0.63113, 309.22, 469.70, 3370.0, 0.270, 0.252},
                    {18.015, 1.00000, 373.15, 647.14, 22064.0, 0.229, 0.344}};

struct Out {
  double vx = -1, va = -1, ax = -1, aa = -1;
};
Out mix(int32_t mode, int32_t first, int32_t last, int32_t excluded, const std::vector<double>& n) {
  Out o;
  MIXGRAVITY(mode, first, last, excluded, n, o.vx, o.va, o.ax, o.aa);
  return o;
}

class MixGravity : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    const json desc{{"name", "MG"},
                    {"components", json::array({{{"id", "C3"}, {"library", "C3"}},
                                                {{"id", "NC5"}, {"library", "NC5"}},
                                                {{"id", "WATER"}, {"library", "H2O"}}})},
                    {"method_sets", json::array({{{"name", "IDEAL"}, {"incomplete", true}, {"codes", {{"8", 1}}}}})}};
    open(desc, "mg");
  }
};

class EosRouteTestNoTb : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    const json desc{{"name", "MT"},
                    {"components", json::array({{{"id", "C3"}, {"library", "C3"}},
                                                {{"id", "NC5"}, {"library", "NC5"}, {"tb", -1.5e35}}})},
                    {"method_sets", json::array({{{"name", "IDEAL"}, {"incomplete", true}, {"codes", {{"8", 1}}}}})}};
    open(desc, "mt");
  }
};

TEST_F(MixGravity, MoleAveragesWithAndWithoutTheExcludedComponent) {
  const std::vector<double> n = {0.6, 1.0, 0.4};  // amounts, water third
  auto avg = [&](auto col, bool withwater) {
    double s = 0.0, a = 0.0;
    for (int i = 0; i < (withwater ? 3 : 2); ++i) {
      s += n[i] * col(kLib[i]);
      a += n[i];
    }
    return s / a;
  };
  const struct {
    int32_t mode;
    double (*col)(const Lib&);
  } cases[] = {{1, [](const Lib& l) { return l.mw; }},    {101, [](const Lib& l) { return l.tc; }},
               {102, [](const Lib& l) { return l.pc; }},  {103, [](const Lib& l) { return l.zc; }},
               {104, [](const Lib& l) { return l.omega; }}, {105, [](const Lib& l) { return l.tb; }},
               {5, [](const Lib& l) { return l.mw / l.sg / 999.014; }}};
  for (const auto& c : cases) {
    const Out o = mix(c.mode, 1, 3, 3, n);
    EXPECT_NEAR(o.vx, avg(c.col, false), 1e-12 * std::fabs(o.vx)) << c.mode;
    EXPECT_NEAR(o.va, avg(c.col, true), 1e-12 * std::fabs(o.va)) << c.mode;
    EXPECT_NEAR(o.ax, 1.6, 1e-15) << c.mode;
    EXPECT_NEAR(o.aa, 2.0, 1e-15) << c.mode;
    // The excluded component outside the range counts as any other.
    const Out all = mix(c.mode, 1, 2, 3, n);
    EXPECT_EQ(all.vx, all.va) << c.mode;
    EXPECT_EQ(all.ax, all.aa) << c.mode;
    EXPECT_NEAR(all.va, avg(c.col, false), 1e-12 * std::fabs(all.va)) << c.mode;
  }
  // Negative amounts count as none in the averages.
  const Out clipped = mix(101, 1, 3, 0, {0.5, 0.5, -0.3});
  EXPECT_NEAR(clipped.va, 0.5 * (369.83 + 469.70), 1e-9);
  EXPECT_NEAR(clipped.aa, 1.0, 1e-15);
}

TEST_F(MixGravity, GravityDensityAndApiByIdealVolumeMixing) {
  const std::vector<double> n = {0.6, 1.0, 0.4};
  double m = 0.0, v = 0.0;
  for (int i = 0; i < 2; ++i) {
    m += n[i] * kLib[i].mw;
    v += n[i] * kLib[i].mw / kLib[i].sg;
  }
  const double sgx = m / v, sga = (m + 0.4 * 18.015) / (v + 0.4 * 18.015 / 1.0);
  const Out g = mix(2, 1, 3, 3, n);
  EXPECT_NEAR(g.vx, sgx, 1e-13);
  EXPECT_NEAR(g.va, sga, 1e-13);
  EXPECT_EQ(g.ax, 1.0);
  EXPECT_EQ(g.aa, 1.0);
  const Out d = mix(3, 1, 3, 3, n);
  EXPECT_NEAR(d.vx, sgx * 999.014, 1e-10);
  const Out api = mix(4, 1, 3, 3, n);
  EXPECT_NEAR(api.vx, 141.5 / sgx - 131.5, 1e-10);
  // Water alone: relative density 1, API gravity 10.
  EXPECT_NEAR(mix(4, 3, 3, 0, {0.0, 0.0, 2.0}).va, 10.0, 1e-12);
}

TEST_F(MixGravity, EmptyAndPlainSums) {
  const std::vector<double> zero = {0.0, 0.0, 0.0};
  for (int32_t mode : {1, 5, 101, 102, 103, 104, 105}) {
    const Out o = mix(mode, 1, 3, 3, zero);
    EXPECT_EQ(o.vx, 0.0) << mode;
    EXPECT_EQ(o.va, 0.0) << mode;
    EXPECT_EQ(o.ax, 0.0) << mode;
    EXPECT_EQ(o.aa, 0.0) << mode;
  }
  const Out g = mix(2, 1, 3, 3, zero);
  EXPECT_EQ(g.va, 0.0);
  EXPECT_EQ(g.vx, 0.0);
  EXPECT_EQ(g.aa, 1.0);
  // Mode 0: the plain total may be negative, the water-free amount not.
  const Out p = mix(0, 1, 3, 3, {-1.0, 0.5, 0.2});
  EXPECT_NEAR(p.aa, -0.3, 1e-15);
  EXPECT_EQ(p.ax, 0.0);
  EXPECT_EQ(p.vx, 1.0);
  EXPECT_EQ(p.va, 1.0);
}

// MIXGRAVLIST: the sums are not clipped, raw sums stay sums, and with the
// list flag the range names component numbers.
TEST_F(MixGravity, ListTwinSumsAndComponentNumbers) {
  const std::vector<double> n = {0.6, -0.2, 0.4};
  double vx = 0, va = 0, ax = 0, aa = 0, ab = -1;
  streamprops::MIXGRAVLIST(1, 1, 3, 3, n, vx, va, ax, aa, ab, 1, 0);
  const double raw = 0.6 * kLib[0].mw - 0.2 * kLib[1].mw + 0.4 * kLib[2].mw;
  EXPECT_NEAR(va, raw, 1e-12);
  EXPECT_NEAR(vx, raw - 0.4 * kLib[2].mw, 1e-12);
  EXPECT_EQ(ax, 1.0);
  EXPECT_EQ(aa, 1.0);
  EXPECT_EQ(ab, 1.0);
  streamprops::MIXGRAVLIST(101, 1, 3, 0, n, vx, va, ax, aa, ab, 0, 0);
  EXPECT_NEAR(aa, 0.8, 1e-15);
  EXPECT_NEAR(va, (0.6 * kLib[0].tc - 0.2 * kLib[1].tc + 0.4 * kLib[2].tc) / 0.8, 1e-9);
  // By component numbers: the range of the three numbers the problem gives
  // them takes all three, the water excluded by its internal position.
  int32_t lo = 1 << 30, hi = 0;
  for (int32_t p = 1; p <= 3; ++p) {
    lo = std::min(lo, flashdrv::COMPINTATTR(p, 1));
    hi = std::max(hi, flashdrv::COMPINTATTR(p, 1));
  }
  const std::vector<double> m = {0.6, 1.0, 0.4};
  streamprops::MIXGRAVLIST(1, lo, hi, 3, m, vx, va, ax, aa, ab, 0, 1);
  EXPECT_NEAR(va, (0.6 * kLib[0].mw + kLib[1].mw + 0.4 * kLib[2].mw) / 2.0, 1e-12);
  EXPECT_NEAR(vx, (0.6 * kLib[0].mw + kLib[1].mw) / 1.6, 1e-12);
  EXPECT_EQ(ab, 0.0);
}

// The bulk Watson factor: one component gives (1.8 Tb)^(1/3) / SG; a binary
// is the mass average written out here; the water excluded drops out.
TEST_F(MixGravity, PowerAverageWatsonFactor) {
  const auto k = [](const Lib& l) { return std::cbrt(1.8 * l.tb) / l.sg; };
  EXPECT_NEAR(streamprops::MIXPOWERAVG(1, 3, 3, std::vector<double>{0.0, 2.0, 0.0}), k(kLib[1]), 1e-12);
  const double w0 = 0.6 * kLib[0].mw, w1 = 1.0 * kLib[1].mw;
  const double bin = (w0 * k(kLib[0]) + w1 * k(kLib[1])) / (w0 + w1);
  EXPECT_NEAR(streamprops::MIXPOWERAVG(1, 3, 3, std::vector<double>{0.6, 1.0, 0.4}), bin, 1e-12);
  EXPECT_NEAR(streamprops::MIXPOWERAVG(1, 2, 0, std::vector<double>{0.6, 1.0, 0.4}), bin, 1e-12);
  EXPECT_EQ(streamprops::MIXPOWERAVG(1, 3, 3, std::vector<double>{0.0, 0.0, 0.4}), 0.0);
  EXPECT_EQ(streamprops::MIXPOWERAVG(1, 2, 0, std::vector<double>{0.0, 0.0, 0.4}), 0.0);
}

// A component present without a boiling point makes the factor missing;
// absent, it does not count.
TEST_F(EosRouteTestNoTb, PowerAverageMissingBoilingPoint) {
  EXPECT_EQ(streamprops::MIXPOWERAVG(1, 2, 0, std::vector<double>{0.5, 0.5}), -1.5e35);
  EXPECT_NEAR(streamprops::MIXPOWERAVG(1, 2, 0, std::vector<double>{1.0, 0.0}), std::cbrt(1.8 * kLib[0].tb) / kLib[0].sg,
              1e-12);
}

}  // namespace
