// The vapour enthalpy of codes 1 and 5 and the liquid entropy on their
// correlation and departure routes, with free water and amounts that sum to
// 2: linear correlations whose sums, heat capacities and entropies from
// 5/9 K are written out here, and the water from the steam tables at the
// pressures the routes give it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtdb.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/wprop.h"

namespace {

using namespace propmethods;

constexpr double kR = 8.314471;

// Propane, pentane and water (free water, position 3); correlations a + b T
// of types 211 and 903 (the correlation route), 110 (the ideal gas of the
// departure route). Sets: 1 code 1 and 2 code 5 with option digit 0, 3
// code 1 and 4 code 5 with option digit 3 (vapour enthalpy); set 1 also the
// liquid entropy of code 1, option digit 0.
constexpr double k211[3][2] = {{1000.0, 50.0}, {2000.0, 80.0}, {500.0, 30.0}};
constexpr double k903[3][2] = {{-100.0, 1.0}, {300.0, -0.5}, {7.0, 0.25}};
constexpr double k110[3][2] = {{900.0, 60.0}, {1800.0, 90.0}, {400.0, 33.0}};

std::string entries(int type, const double (&c)[3][2]) {
  const char* ids[] = {"C3", "NC5", "WATER"};
  std::string s = R"({"type": )" + std::to_string(type) + R"(, "set": 1, "entries": [)";
  for (int i = 0; i < 3; ++i) {
    s += std::string(i > 0 ? ", " : "") + R"({"component": ")" + ids[i] + R"(", "form": 1, "unit": "K", "coefficients": [)" +
         std::to_string(c[i][0]) + ", " + std::to_string(c[i][1]) + "]}";
  }
  return s + "]}";
}

std::string description() {
  std::string sets;
  const struct {
    const char* name;
    int code, option;
  } s[] = {{"C1", 1, 0}, {"C5", 5, 0}, {"D1", 1, 3}, {"D5", 5, 3}};
  // The ideal K-values have no vapour pressures here (incomplete sets): no
  // K-value is asked.
  for (const auto& m : s) {
    sets += std::string(sets.empty() ? "" : ", ") + R"({"name": ")" + m.name +
            R"(", "incomplete": true, "codes": {"1": 1, "7": )" +
            std::to_string(m.code) + R"(, "10": 1}, "options": {"1": 100000, "7": )" + std::to_string(m.option) +
            R"(}, "set_options": {"1": 3, "3": 0, "4": 1}})";
  }
  return R"({"name": "CORR", "components": [{"id": "C3", "library": "C3"}, {"id": "NC5", "library": "NC5"},
             {"id": "WATER", "library": "H2O"}], "method_sets": [)" +
         sets + R"(], "correlations": [)" + entries(211, k211) + ", " + entries(903, k903) + ", " +
         entries(110, k110) + "]}";
}

class CorrelationRoutes : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    openbuilt(description(), "corr");
  }
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, set);
    ASSERT_EQ(THSETHEAD.fwpos, 3);
  }
};

// Amounts 0.4, 0.8 and 0.8 of water: a total of 2, a water-free fraction
// of 0.6 and a steam partial pressure of 0.4 P.
const std::vector<double> kAmounts = {0.4, 0.8, 0.8};
constexpr double kTotal = 2.0, kDry = 0.6;

TEST_F(CorrelationRoutes, VapourEnthalpyOfCodesOneAndFive) {
  const double t = 360.0, p = 100.0;  // below the critical temperature of propane
  // Option digit 0: the 211 and 903 terms of every component (water
  // included, no steam table), divided by the total. Option digit 3: the
  // ideal gas of the water-free components, no departure, plus the steam at
  // its partial pressure (on the enthalpy basis of the set's code), each
  // divided by the total.
  double hcorr = 0.0, dcorr = 0.0, hig = 0.0, cpig = 0.0;
  for (int i = 0; i < 3; ++i) {
    hcorr += kAmounts[i] * (k211[i][0] + k211[i][1] * t + k903[i][0] + k903[i][1] * t) / kTotal;
    dcorr += kAmounts[i] * (k211[i][1] + k903[i][1]) / kTotal;
    if (i == 2) continue;
    hig += kAmounts[i] * (k110[i][0] + k110[i][1] * t) / kTotal;
    cpig += kAmounts[i] * k110[i][1] / kTotal;
  }
  for (int32_t set = 1; set <= 4; ++set) {
    select(set);
    double hw = 0.0, dhw = 0.0;
    WPROP(kWpEnthalpy, 1, t, p, hw, dhw, kWpSteam, 0, 0, 6, kDry * p);
    const bool departure = set >= 3;
    const double want = departure ? hig + kAmounts[2] * hw / kTotal : hcorr;
    const double dwant = departure ? cpig + kAmounts[2] * dhw / kTotal : dcorr;
    double tt = t, h = 0.0, dh = 0.0, w = -1.0, dw = -1.0, z = 1.0, dep = -1.0;
    int32_t status = -1, partial = 0;
    VAPENTHALPY(3, tt, p, kAmounts, h, dh, w, dw, z, 1, status, partial, dep);
    EXPECT_NEAR(h, want, 1e-10 * std::abs(want)) << "set " << set;
    EXPECT_NEAR(dh, dwant, 1e-10 * std::abs(dwant)) << "set " << set;
    EXPECT_EQ(w, departure ? hw : 0.0) << "set " << set;
    EXPECT_EQ(dep, 0.0) << "set " << set;
  }
}

// The ideal solution of the liquid: the entropies b ln(T / (5/9 K)) of the
// 211 heat capacities of the water-free components over the total, less R
// times the water-free fraction times the mixing term of the mole fractions
// (water included), plus the liquid water of the steam tables over the total.
TEST_F(CorrelationRoutes, LiquidEntropyWithFreeWater) {
  select(1);
  for (const double t : {300.0, 360.0}) {
    const double p = 500.0;
    double sw = 0.0, unused = 0.0;
    WPROP(kWpEntropy, 1, t, p, sw, unused, kWpLiquid, 0, 0, 6, kDry * p);
    double s = 0.0, mix = 0.0;
    for (int i = 0; i < 3; ++i) {
      const double y = kAmounts[i] / kTotal;
      mix += y * std::log(y);
      if (i < 2) s += kAmounts[i] * k211[i][1] * std::log(t / (5.0 / 9.0)) / kTotal;
    }
    const double want = s - kR * kDry * mix + kAmounts[2] * sw / kTotal;
    double got = 0.0, dsdt = -1.0, z = 0.05;
    int32_t status = 0;
    LIQENTROPY(3, t, p, kAmounts, got, dsdt, z, 0, 0, std::vector<int32_t>(3, 0), status);
    EXPECT_NEAR(got, want, 1e-10 * std::abs(want)) << t;
    EXPECT_EQ(dsdt, 0.0);
  }
}

}  // namespace
