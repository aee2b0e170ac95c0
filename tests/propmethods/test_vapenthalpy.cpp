// Vapour enthalpy by method code on method sets the builder writes: the
// cubic codes against the independent reference values, the temperature
// derivative, the ideal-gas limit, free water from the steam tables and the
// Chao-Seader route with petroleum-fraction components.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eosroutefix.h"
#include "propmethods/cshcomp.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"

namespace {

using eostest::json;
constexpr double kR = 8.314471;

// Sets: 1 PR, 2 SRK, 3 PR with free water (component 3), 4 corresponding
// states 217, 5 Chao-Seader 202, 6 Lee-Kesler 211, 7 corresponding states 215,
// 8 PR by code 122 (numerical temperature derivative), 9 the correlations
// (code 1).
json description() {
  // The exact critical constants of the equations, as the reference has them.
  auto cubic = [](const char* name, const eostest::Eos& e, bool water, int code = 0) {
    if (code == 0) code = eostest::quadratic(e);
    json s{{"name", name},
           {"codes", {{"7", code}}},
           {"method_data", json::array({json{{"records", {7}},
                                             {"eos", e.name},
                                             {"code", code},
                                             {"omega_a", e.omegaa},
                                             {"omega_b", e.omegab},
                                             {"kij", {{"CO2/PROPANE", 0.13}}}}})}};
    if (water) {
      s["options"] = {{"1", 100000}};
      s["set_options"] = {{"1", 3}};
    }
    return s;
  };
  auto method = [](const char* name, int code, json m) {
    m["code"] = code;
    return json{{"name", name},
                {"codes", {{"7", code}}},
                {"method_data", json::array({json{{"records", {7}}, {"method", m}}})}};
  };
  json sets = json::array({cubic("PR", eostest::kPr, false), cubic("SRK", eostest::kSrk, false),
                           cubic("PR-WATER", eostest::kPr, true),
                           method("CS217", 217, json::object()),
                           method("CS202", 202, {{"a", {7.12, 6.40, 23.4}}, {"b", {0.044, 0.084, 0.018}}}),
                           method("LK211", 211, json::object()), method("CS215", 215, json::object()),
                           cubic("PR-122", eostest::kPr, false, 122),
                           {{"name", "CORR"}, {"codes", {{"7", 1}}}}});
  json comps = json::array({{{"id", "CO2"}, {"library", "CO2"}, {"tc", 304.12}, {"pc", 7374.0}, {"omega", 0.225}},
                            {{"id", "PROPANE"}, {"library", "C3"}, {"tc", 369.83}, {"pc", 4248.0}, {"omega", 0.152}},
                            {{"id", "WATER"}, {"library", "H2O"}}});
  return json{{"name", "VAPH"},
              {"components", comps},
              {"method_sets", sets},
              {"correlations", json::array({{{"set", 1}, {"types", {110, 211, 903}}, {"library", true}}})}};
}

struct Result {
  double h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
  int32_t partial = 0;
};

Result vaph(double t, double p, const std::vector<double>& x, int32_t option = 1) {
  Result r;
  int32_t status = -1;
  propmethods::VAPENTHALPY(static_cast<int32_t>(x.size()), t, p, x, r.h, r.dh, r.hw, r.dhw, r.z, option, status,
                           r.partial, r.dep);
  EXPECT_EQ(status, 0);
  return r;
}

// Ideal-gas enthalpy and heat capacity of x (cached by the last call at t).
std::pair<double, double> idealgas(double t, const std::vector<double>& x) {
  propmethods::XPCACHE(1, t, 101.325);
  double h = 0.0, c = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    h += x[i] * propmethods::thvec(propmethods::kThIdealGasH, static_cast<int32_t>(i + 1));
    c += x[i] * propmethods::thvec(propmethods::kThIdealGasCp, static_cast<int32_t>(i + 1));
  }
  return {h, c};
}

class VapEnthalpyTest : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    open(description(), "vaph");
  }
};

TEST_F(VapEnthalpyTest, CubicCodesAreIdealGasPlusReferenceResidual) {
  int checked = 0;
  for (const eostest::Row& row : eostest::reference_rows()) {
    if (row.system != "CO2-C3" || row.root != 'V') continue;
    select(row.eos == "PR" ? 1 : 2);
    const std::vector<double> x{row.x[0], row.x[1], 0.0};
    const Result r = vaph(row.t, row.p, x, 0);
    const double hig = idealgas(row.t, x).first;
    const double want = hig + row.hr * kR * row.t;
    EXPECT_LT(eostest::rel(r.h, want), 1e-8) << row.eos << " T " << row.t << " P " << row.p;
    EXPECT_NEAR(r.dep, row.hr, 1e-8 * std::fabs(row.hr));
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST_F(VapEnthalpyTest, DerivativeMatchesCentralDifferenceForEveryCode) {
  const std::vector<double> x{0.3, 0.7, 0.0};
  for (int32_t set : {1, 2, 4, 5, 6, 7, 8}) {
    select(set);
    const double t = 330.0, p = 800.0, dt = 1e-3;
    const Result r = vaph(t, p, x);
    const double fd = (vaph(t + dt, p, x, 0).h - vaph(t - dt, p, x, 0).h) / (2.0 * dt);
    // The tabulated departures are piecewise bilinear: a looser bound there.
    // Code 122 differences forward over 1e-4 T.
    const double tol = set == 4 || set == 5 || set == 7 || set == 8 ? 1e-4 : 1e-6;
    EXPECT_NEAR(r.dh, fd, tol * std::fabs(fd)) << "set " << set;
  }
}

TEST_F(VapEnthalpyTest, LowPressureGivesTheIdealGasForEveryDepartureCode) {
  const std::vector<double> x{0.5, 0.5, 0.0};
  const double t = 350.0;
  for (int32_t set : {1, 2, 4, 6, 7, 8}) {
    select(set);
    const Result r = vaph(t, 1e-3, x);
    const auto [hig, cpig] = idealgas(t, x);
    EXPECT_NEAR(r.h, hig, 1e-6 * std::fabs(hig) + 1e-3) << "set " << set;
    EXPECT_NEAR(r.dh, cpig, 1e-5 * cpig) << "set " << set;
  }
}

// The library components of this database carry no library number: the
// Chao-Seader route takes them as petroleum fractions, whose vapour is the
// Watson-Nelson liquid to the boiling point, Kistiakowsky's latent heat and
// the Watson-factor vapour heat capacity (evaluated here from the published
// formulas; constants of data/components.tsv).
TEST_F(VapEnthalpyTest, ChaoSeaderRouteAtLowPressureIsThePetroleumFractionVapour) {
  struct Comp {
    double mw, sg, tb;
  };
  const Comp comps[] = {{44.010, 0.81802, 194.67}, {44.097, 0.50738, 231.02}};
  const double kwrows[8][4] = {{10.0, -1.667e-07, 0.00056333, 0.22},  {10.5, -1.431e-07, 0.00057417, 0.244},
                               {11.0, -1.583e-07, 0.00063167, 0.258}, {11.5, -1.694e-07, 0.00066667, 0.279},
                               {11.8, -1.53e-07, 0.00064886, 0.298},  {12.0, -1.556e-07, 0.000635, 0.322},
                               {12.5, -1.583e-07, 0.00062, 0.356},    {13.0, -1.653e-07, 0.00062917, 0.364}};
  const double t = 320.0;
  const std::vector<double> x{0.25, 0.75, 0.0};
  double want = 0.0;
  for (int i = 0; i < 2; ++i) {
    const Comp& c = comps[i];
    const double kw = std::cbrt(1.8 * c.tb) / c.sg, fb = 1.8 * c.tb - 459.67, f = 1.8 * t - 459.67;
    const double a = 0.0004075 - 0.000153 * c.sg, b = 0.6811 - 0.308 * c.sg, cc = (0.055 * kw + 0.35) * c.mw;
    double h = ((fb + 32.0) * a + b) * (fb - 32.0) * cc / 1.8 + c.tb * (8.75 + 1.98721 * std::log(c.tb));
    int j = 7;
    for (int r = 1; r < 8; ++r)
      if (kwrows[r][0] > kw) {
        j = r;
        break;
      }
    auto integral = [&](const double* r) {
      return (f - fb) * (r[1] * (fb * fb + fb * f + f * f) / 3.0 + r[2] * (fb + f) / 2.0 + r[3]);
    };
    const double w = (kw - kwrows[j - 1][0]) / (kwrows[j][0] - kwrows[j - 1][0]);
    h += c.mw * (integral(kwrows[j - 1]) + w * (integral(kwrows[j]) - integral(kwrows[j - 1]))) / 1.8;
    want += x[i] * 4.1868 * h;
  }
  select(5);
  const Result r = vaph(t, 1e-3, x);
  EXPECT_NEAR(r.h, want, 1e-9 * std::fabs(want));
}

TEST_F(VapEnthalpyTest, FreeWaterComesFromTheSteamTables) {
  const double t = 420.0, p = 300.0;
  select(1);
  const Result dry = vaph(t, 0.8 * p, {0.5, 0.5, 0.0});
  select(3);
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 3);
  const Result wet = vaph(t, p, {0.4, 0.4, 0.2});
  double hw = 0.0, dhw = 0.0;
  propmethods::WPROP(propmethods::kWpEnthalpy, propmethods::THSETHEAD.setopt[2], t, p, hw, dhw,
                     propmethods::kWpSteam, propmethods::THSETHEAD.setopt[1], 0, 6, 0.8 * p);
  EXPECT_DOUBLE_EQ(wet.hw, hw);
  EXPECT_DOUBLE_EQ(wet.dhw, dhw);
  EXPECT_NEAR(wet.h, 0.8 * dry.h + 0.2 * hw, 1e-9 * std::fabs(wet.h));
  EXPECT_NEAR(wet.dh, 0.8 * dry.dh + 0.2 * dhw, 1e-8 * std::fabs(wet.dh));
  // A trace of water calls no steam table.
  const Result trace = vaph(t, p, {0.5, 0.5, 1e-11});
  EXPECT_EQ(trace.hw, 0.0);
}

TEST_F(VapEnthalpyTest, Code122RestoresTemperatureAndRefusesPartials) {
  select(8);
  const std::vector<double> x{0.3, 0.7, 0.0};
  double t = 310.0, h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
  int32_t status = 0, partial = 0;
  propmethods::VAPENTHALPY(3, t, 1500.0, x, h, dh, hw, dhw, z, 21, status, partial, dep);
  EXPECT_EQ(t, 310.0);
  EXPECT_EQ(partial, 1);
  select(1);
  EXPECT_NEAR(h, vaph(310.0, 1500.0, x, 0).h, 1e-9 * std::fabs(h));
}

// Code 1: the sum of the correlations 211 and 903; above a component's
// critical temperature its enthalpy grows linearly with the heat capacity
// of type 211 at its normal boiling point, without the 903 term.
TEST_F(VapEnthalpyTest, CorrelationRouteAndItsExtrapolation) {
  select(9);
  auto one = [](int32_t type, int32_t comp, double t, int32_t deriv) {
    std::vector<double> v(1), d(1);
    propmethods::XPCALC(type, propmethods::XPSETNUMBER(type), 1, comp, 1, 0, t, 101.325, v, d);
    return deriv == 0 ? v[0] : d[0];
  };
  const double t = 290.0;
  const Result r = vaph(t, 500.0, {0.3, 0.7, 0.0});
  const double want = 0.3 * (one(211, 1, t, 0) + one(903, 1, t, 0)) + 0.7 * (one(211, 2, t, 0) + one(903, 2, t, 0));
  EXPECT_NEAR(r.h, want, 1e-9 * std::fabs(want));
  EXPECT_NEAR(r.dh, 0.3 * (one(211, 1, t, 1) + one(903, 1, t, 1)) + 0.7 * (one(211, 2, t, 1) + one(903, 2, t, 1)),
              1e-9 * std::fabs(r.dh));
  // Carbon dioxide above 304.12 K.
  const double tc = 304.12, tb = 194.67;
  const Result hot = vaph(350.0, 500.0, {1.0, 0.0, 0.0});
  EXPECT_NEAR(hot.h, one(211, 1, tc, 0) + (350.0 - tc) * one(211, 1, tb, 1), 1e-9 * std::fabs(hot.h));
  EXPECT_NEAR(hot.dh, one(211, 1, tb, 1), 1e-12);
}

TEST_F(VapEnthalpyTest, PartialMolarEnthalpiesSumToTheEnthalpy) {
  select(1);
  const std::vector<double> x{0.3, 0.7, 0.0};
  const Result r = vaph(300.0, 2000.0, x, 21);
  ASSERT_EQ(r.partial, 0);
  const double sum = x[0] * propmethods::VAPHWORK.hv[0] + x[1] * propmethods::VAPHWORK.hv[1];
  EXPECT_NEAR(sum, r.h, 1e-9 * std::fabs(r.h));
}

}  // namespace
