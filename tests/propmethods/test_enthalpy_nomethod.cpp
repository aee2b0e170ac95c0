// Ethanol-water under NRTL K-values with ideal-gas heat capacities but no
// liquid-enthalpy method and no heat of vaporization: the liquid enthalpy
// has no route that gives its latent heat and fails with status 11 and a
// line naming what is missing (it answered the ideal gas, no latent heat
// below the vapour, with status 0), as does a liquid-enthalpy code on a
// departure option it has no departure for; the vapour is the ideal gas,
// checked against the published heat capacities integrated here. The set with
// Peng-Robinson enthalpies answers as before, checked against the published
// equation of state written out here. Through VFLASH the re-flash fails.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../kvalfug/actcase.h"
#include "access/msgsink.h"
#include "builtdb.h"
#include "mevlon511.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/nodataline.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapenthalpy.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;
constexpr double kR = 8.314471, kT0 = 298.15, kMissing = -1.5e35;
constexpr int32_t kNotAvailable = 11;
enum Set { kNoMethod = 1, kPrEnthalpy, kIdealDeparture };

// Ideal-gas Cp/R = a + b T + c T^2 + d T^3 + e T^4 of ethanol and water
// (Poling, Prausnitz and O'Connell, 5th ed., Appendix A).
const double kCp[2][5] = {{4.396, 0.000628, 5.546e-05, -7.024e-08, 2.685e-11},
                          {4.395, -0.004186, 1.405e-05, -1.564e-08, 6.32e-12}};

// The ideal-gas enthalpy of x from 298.15 K, the Cp polynomial integrated.
double idealgas(const Vec& x, double t) {
  double h = 0.0;
  for (std::size_t i = 0; i < 2; ++i)
    for (int k = 0; k < 5; ++k) h += x[i] * kR * kCp[i][k] * (std::pow(t, k + 1) - std::pow(kT0, k + 1)) / (k + 1);
  return h;
}

// HR/RT of the Peng-Robinson liquid (smallest root, k_ij = 0) of x at t, p
// (Peng and Robinson 1976).
double prliquid(const Vec& x, double t, double p) {
  const double s2 = std::sqrt(2.0);
  double a[2], da[2], b[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const double w = acttest::kW[i], tc = acttest::kTc[i], pc = acttest::kPc[i];
    const double m = 0.37464 + 1.54226 * w - 0.26992 * w * w, ac = eostest::kPr.omegaa * kR * kR * tc * tc / pc;
    const double sa = 1.0 + m * (1.0 - std::sqrt(t / tc));
    a[i] = ac * sa * sa;
    da[i] = -ac * m * sa / std::sqrt(t * tc);
    b[i] = eostest::kPr.omegab * kR * tc / pc;
  }
  double am = 0.0, dam = 0.0, bm = 0.0;
  for (std::size_t i = 0; i < 2; ++i) {
    bm += x[i] * b[i];
    for (std::size_t j = 0; j < 2; ++j) {
      const double aij = std::sqrt(a[i] * a[j]);
      am += x[i] * x[j] * aij;
      dam += x[i] * x[j] * 0.5 * aij * (da[i] / a[i] + da[j] / a[j]);
    }
  }
  const double A = am * p / (kR * kR * t * t), B = bm * p / (kR * t);
  double z = B;  // from the left the smallest root is met from below
  for (int it = 0; it < 200; ++it) {
    const double f = z * z * z - (1 - B) * z * z + (A - 3 * B * B - 2 * B) * z - (A * B - B * B - B * B * B);
    const double df = 3 * z * z - 2 * (1 - B) * z + (A - 3 * B * B - 2 * B);
    z -= f / df;
  }
  return z - 1.0 - A / (2 * s2 * B) * (1.0 - t * dam / am) * std::log((z + (1 + s2) * B) / (z + (1 - s2) * B));
}

// Set 1: NRTL, an ideal vapour, nothing for the enthalpies; set 2 the same
// with Peng-Robinson enthalpies (positions 6 and 7); set 3 with the ideal
// liquid enthalpy (code 1) on its departure option, which code 1 has no
// departure for. A stream of set 1 for the re-flash.
json description() {
  json d = acttest::description();
  json pr = acttest::actset("NRTL-PR", 401, acttest::nrtl(), json::object(), 107);
  pr["codes"]["6"] = 102;
  pr["codes"]["7"] = 102;
  json prdata = acttest::prvapour();
  prdata["records"] = {6, 7};
  pr["method_data"].push_back(prdata);
  json ideal = acttest::actset("NRTL-ID3", 401, acttest::nrtl(), json::object(), 107);
  ideal["codes"]["6"] = 1;
  ideal["options"]["6"] = 3;
  d["method_sets"] = json::array({acttest::actset("NRTL", 401, acttest::nrtl(), json::object(), 107), pr, ideal});
  json cp = json::array();
  const char* ids[2] = {"ETOH", "H2O"};
  for (std::size_t i = 0; i < 2; ++i) {
    json coef = json::array({"zero@298.15"});
    for (int k = 0; k < 5; ++k) coef.push_back(kCp[i][k] / (k + 1));
    cp.push_back({{"component", ids[i]}, {"form", 1}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", kR},
                  {"tmin", 50.0}, {"tmax", 1000.0}, {"coefficients", coef}});
  }
  d["correlations"].push_back({{"type", 110}, {"set", 1}, {"entries", cp}});
  d["cases"] = json::array({{{"streams", json::array({{{"id", "FEED"}, {"method_set", kNoMethod},
                                                         {"temperature", 364.0}, {"pressure", 101.325},
                                                         {"flow", 1.0},
                                                         {"composition", {{"ETOH", 0.1}, {"H2O", 0.9}}}}})}}});
  return d;
}

// The message lines received, trailing blanks removed.
std::vector<std::string> sunk;
void sink(std::string_view line) { sunk.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1)); }
const std::string kLine = "METHOD SET 1: NO LIQUID ENTHALPY METHOD";
const std::string kLine3 = "METHOD SET 3: NO LIQUID ENTHALPY DEPARTURE FOR METHOD 1";

class NoEnthalpyMethod : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    openbuilt(description().dump(), "etw");
    sunk.clear();
    accessif::set_msgsink_observer(sink);
  }
  void TearDown() override {
    accessif::set_msgsink_observer(nullptr);
    builtdb::BuiltDbTest::TearDown();
  }
};

const Vec kX{0.3, 0.7};
constexpr double kT = 364.0, kP = 101.325;

TEST_F(NoEnthalpyMethod, LiquidEnthalpyFailsTheVapourIsTheIdealGas) {
  const struct {
    int32_t set;
    const std::string& line;
  } sets[] = {{kNoMethod, kLine}, {kIdealDeparture, kLine3}};
  for (const auto& c : sets) {
    for (int32_t opt : {0, 1, 11, 21}) {
      SCOPED_TRACE(testing::Message() << "set " << c.set << ", option " << opt);
      propmethods::selectset(c.set);
      propmethods::LiqEnthalpyOut o;
      int32_t pflag = 0;
      std::vector<double> hl(2, -7.0);
      sunk.clear();
      propmethods::NODATANEWREQUEST();
      propmethods::LIQENTHALPY(2, kT, kP, kX, opt, pflag, hl, o);
      EXPECT_EQ(o.status, kNotAvailable);
      EXPECT_EQ(o.h, kMissing);
      EXPECT_EQ(o.dhdt, kMissing);
      EXPECT_EQ(sunk, std::vector<std::string>{c.line});

      double t = kT, h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
      int32_t st = -1, partial = 0;
      propmethods::VAPENTHALPY(2, t, kP, kX, h, dh, hw, dhw, z, opt, st, partial, dep);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(h, idealgas(kX, kT), 1e-6 * std::fabs(idealgas(kX, kT)));
    }
  }
  // The entropies of the set: no correlations for their route, missing.
  propmethods::selectset(kNoMethod);
  double s = 0.0, ds = 0.0, z = 1.0;
  int32_t st = 0;
  propmethods::VAPENTROPY(2, kT, kP, kX, s, ds, z, 0, 0, st);
  EXPECT_EQ(s, kMissing);
  z = 0.05;
  propmethods::LIQENTROPY(2, kT, kP, kX, s, ds, z, 0, 0, std::vector<int32_t>(2, 0), st);
  EXPECT_EQ(s, kMissing);
}

TEST_F(NoEnthalpyMethod, SetWithLiquidEnthalpiesAnswersTheLatentHeat) {
  propmethods::selectset(kPrEnthalpy);
  propmethods::LiqEnthalpyOut o;
  int32_t pflag = 0;
  propmethods::LIQENTHALPY(2, kT, kP, kX, 1, pflag, {}, o);
  EXPECT_EQ(o.status, 0);
  const double expect = idealgas(kX, kT) + kR * kT * prliquid(kX, kT, kP);
  EXPECT_NEAR(o.h, expect, 1e-6 * std::fabs(expect));
  // About 40 MJ/kmol below the ideal gas: a latent heat.
  EXPECT_LT(o.h, idealgas(kX, kT) - 30000.0);
  EXPECT_TRUE(sunk.empty());
}

// The re-flash of the stream of the set without a liquid-enthalpy method
// fails (type 1 answered status 0), an enthalpy-specified one at once (type
// 2), each of their requests telling why.
TEST_F(NoEnthalpyMethod, VflashFailsWithoutTheLiquidEnthalpy) {
  for (const int type : {1, 2}) {
    SCOPED_TRACE(type);
    Vec comp{0.1, 0.9}, cv(2), cl(2), cw(2);
    const int debug = 0, ncomp = 2, iesti = 1, maxit = 50;
    const double t = kT, p = kP * 1000.0, zero = 0.0, tol = 1e-5;
    double tout = 0, pout = 0, h[3] = {}, s[3] = {}, f[3] = {};
    int ierr = 99;
    const std::string id = "FEED";
    sunk.clear();
    VFLASH(&debug, id.data(), static_cast<int>(id.size()), &t, &p, &zero, &zero, &zero, comp.data(), &type, &ncomp,
           &iesti, &zero, &zero, &maxit, &tol, &tout, &pout, &h[0], &h[1], &h[2], &s[0], &s[1], &s[2], &f[0], &f[1],
           &f[2], cv.data(), cl.data(), cw.data(), &ierr);
    EXPECT_LT(ierr, 0);
    if (type == 2) {
      EXPECT_EQ(ierr, -101);  // the flash failed
    }
    ASSERT_FALSE(sunk.empty());
    for (const std::string& l : sunk) EXPECT_EQ(l, kLine);
  }
}

}  // namespace
