// Vapour enthalpy by the pair-parameter (110), corresponding-states mixture
// (204), virial (115), dimerisation (123) and hard-sphere-chain (125 to 128)
// codes on sets the builder writes for methane, propane and n-butane: the
// ideal-gas limit at low pressure and dH/dT against a central difference.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "builtdb.h"
#include "descjson.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcache.h"

namespace {

using json = descjson::Value;


// Perturbed-chain parameters (no published set): eps/k (K), diameter (A),
// segments; dimerisation log10 K(1/kPa) = a + b/T for every pair.
const std::vector<double> kEps{180.0, 230.0, 245.0}, kSigA{3.7, 3.6, 3.7}, kSeg{1.0, 1.9, 2.3};
const std::vector<double> kDimA{-7.0, -7.5, -7.5, -7.0, -7.5, -7.0}, kDimB{1500, 1400, 1400, 1500, 1400, 1500};

const int kCodes[] = {110, 204, 115, 123, 125, 126, 127, 128};

json description() {
  const json keys = {"C1", "C3", "NC4"};
  json sets = json::array();
  for (int code : kCodes) {
    json m{{"code", code}};
    if (code == 123) {
      m["a"] = kDimA;
      m["b"] = kDimB;
    } else if (code == 126 || code == 128) {
      m["a"] = kEps;
      m["b"] = kSigA;
      m["eta"] = kSeg;
    } else {
      m["keys"] = keys;
    }
    sets.push_back({{"name", "V" + std::to_string(code)},
                    {"codes", {{"7", code}}},
                    {"method_data", json::array({{{"records", {7}}, {"method", m}}})}});
  }
  json comps = json::array();
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}});
  return {{"name", "VROUTES"},
          {"components", comps},
          {"method_sets", sets},
          {"correlations", json::array({{{"set", 1}, {"types", {110}}, {"library", true}}})}};
}

class VapEnthalpyRoutes : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    openbuilt(description().dump(), "db");
  }
  static double vaph(double t, double p, const std::vector<double>& x, int32_t option, double& dh) {
    double h = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
    int32_t status = -1, partial = 0;
    propmethods::VAPENTHALPY(3, t, p, x, h, dh, hw, dhw, z, option, status, partial, dep);
    EXPECT_EQ(status, 0);
    return h;
  }
};

TEST_F(VapEnthalpyRoutes, IdealGasLimitAndDerivative) {
  const std::vector<double> x{0.6, 0.3, 0.1};
  const double t = 340.0;
  for (std::size_t s = 0; s < std::size(kCodes); ++s) {
    const int code = kCodes[s];
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, static_cast<int32_t>(s + 1));
    double dh = 0.0, unused = 0.0;
    const double hlow = vaph(t, 1e-5, x, 1, dh);
    propmethods::XPCACHE(1, t, 101.325);
    double hig = 0.0, cpig = 0.0;
    for (int32_t i = 1; i <= 3; ++i) {
      hig += x[static_cast<std::size_t>(i - 1)] * propmethods::thvec(propmethods::kThIdealGasH, i);
      cpig += x[static_cast<std::size_t>(i - 1)] * propmethods::thvec(propmethods::kThIdealGasCp, i);
    }
    EXPECT_NEAR(hlow, hig, 1e-3) << code;
    EXPECT_NEAR(dh, cpig, 1e-3 * cpig) << code;
    const double p = 2000.0;
    const double h = vaph(t, p, x, 1, dh);
    EXPECT_LT(h, hig) << code;
    const double fd = (vaph(t + 0.01, p, x, 0, unused) - vaph(t - 0.01, p, x, 0, unused)) / 0.02;
    // The corresponding-states mixture differences over 1 K itself; the
    // dimerisation kernel's heat capacity comes from its own differences.
    const double tol = code == 204 ? 1e-3 : code == 123 ? 1e-4 : 1e-5;
    EXPECT_NEAR(dh, fd, tol * std::fabs(fd)) << code;
  }
}

}  // namespace
