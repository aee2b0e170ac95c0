// Plain bubble points (ln K spread 0.3 to 1) that the search missed from
// its own start estimate and found from a start given near them: the
// request is answered from a missing start too, with the point's phases
// of equal fugacity by the published equation (cubicpoint.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

// Methane, propane and n-butane under Peng-Robinson with the constants and
// interaction parameters the failing request was met with: Tc 190.555,
// 369.8, 425.2 K; Pc 4,598.837, 4,245.5, 3,799.7 kPa; acentric factors
// 0.01131, 0.152, 0.193; k_ij 0.01 C1-C3, 0.015 C1-NC4, 0 C3-NC4.
const char* const kKeys[3] = {"C1", "C3", "NC4"};
const Vec kTc{190.555, 369.8, 425.2}, kPc{4598.837, 4245.5, 3799.7}, kW{0.01131, 0.152, 0.193};
const std::vector<Vec> kKij{{0.0, 0.01, 0.015}, {0.01, 0.0, 0.0}, {0.015, 0.0, 0.0}};

json ternary() {
  json comps = json::array();
  for (std::size_t i = 0; i < 3; ++i)
    comps.push_back({{"id", kKeys[i]}, {"library", kKeys[i]}, {"tc", kTc[i]}, {"pc", kPc[i]}, {"omega", kW[i]}});
  json data{{"records", {1, 6, 7, 9, 10, 11}}, {"eos", "PR"}, {"code", 102},
            {"omega_a", eostest::kPr.omegaa}, {"omega_b", eostest::kPr.omegab},
            {"kij", {{"C1/C3", 0.01}, {"C1/NC4", 0.015}, {"C3/NC4", 0.0}}}};
  json set{{"name", "PR"},
           {"codes", {{"1", 102}, {"6", 102}, {"7", 102}, {"9", 102}, {"10", 102}, {"11", 102}}},
           {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
           {"method_data", json::array({data})}};
  return {{"name", "C1C3NC4"},
          {"components", comps},
          {"method_sets", json::array({set})},
          {"correlations", json::array({json{{"set", 1}, {"types", {110}}, {"library", true}}})}};
}

// A natural gas of the components of data/components.tsv under SRK with
// the published interaction parameters of data/cubic_kij.tsv.
const char* const kGasKeys[] = {"N2", "CO2", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6", "NC8"};
json naturalgas() {
  json comps = json::array();
  for (const char* k : kGasKeys) comps.push_back({{"id", k}, {"library", k}});
  json set{{"name", "SRK"},
           {"codes", {{"1", 101}}},
           {"options", {{"1", 2}}},
           {"method_data", json::array({json{{"records", {1}}, {"eos", "SRK"}, {"kij", "library"}}})}};
  return {{"name", "GAS"}, {"components", comps}, {"method_sets", json::array({set})}};
}

class SecondStartTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflstart");
    dbs["C1C3NC4"] = builtdb::write(ternary().dump(), (dir / "c1c3nc4").string());
    dbs["GAS"] = builtdb::write(naturalgas().dump(), (dir / "gas").string());
  }
};

// The bubble pressure of 0.6/0.25/0.15 at 288.3101 K (10,526.08 kPa from a
// start of 9,500 kPa), from a missing start, from 101.325 kPa and from
// 9,500 kPa: one answer, a liquid feed and a vapour of equal fugacities.
TEST_F(SecondStartTest, BubblePressureFromAMissingStart) {
  open("C1C3NC4");
  const Vec z{0.6, 0.25, 0.15};
  const double t = 288.3101;
  const cubicpoint::Cubic eos{kTc, kPc, kW, kKij, true};
  std::vector<double> found;
  for (const double start : {-1.5e35, 101.325, 9500.0}) {
    SCOPED_TRACE("start " + std::to_string(start));
    const Products o = flash(feed(1.0, t, start, z), 6, 1);
    ASSERT_EQ(o.status, 0);
    const double p = fromset5(o.liq[2], 4);
    Vec y(3);
    double s = 0.0;
    for (std::size_t i = 0; i < 3; ++i) s += y[i] = z[i] * o.k[i];
    EXPECT_NEAR(s, 1.0, 1e-4);
    for (double& v : y) v /= s;
    EXPECT_LE(eos.lnfgap(z, y, t, p), 1e-4) << "P " << p;
    EXPECT_GT(std::log(o.k[0] / o.k[2]), 0.3);  // a plain point, not the trivial solution
    found.push_back(p);
  }
  for (const double p : found) EXPECT_NEAR(p, found.back(), 1e-4 * found.back());
}

// The natural gas 0.01/0.02/0.84/0.06/0.03/0.008/0.012/0.005/0.005/0.006/
// 0.004 at 7,200 kPa: its bubble temperature from a missing start and
// from 300, 214 and 200 K is one answer (within the search's tolerance).
TEST_F(SecondStartTest, NaturalGasBubbleTemperatureFromAnyStart) {
  open("GAS");
  const Vec z{0.01, 0.02, 0.84, 0.06, 0.03, 0.008, 0.012, 0.005, 0.005, 0.006, 0.004};
  std::vector<double> found;
  for (const double start : {-1.5e35, 300.0, 214.0, 200.0}) {
    SCOPED_TRACE("start " + std::to_string(start));
    const Products o = flash(feed(1.0, start, 7200.0, z), 7, 1);
    EXPECT_EQ(o.status, 0);
    if (o.status == 0) found.push_back(fromset5(o.liq[1], 1));
  }
  for (const double t : found) EXPECT_NEAR(t, found.front(), 1e-5 * t);
}

}  // namespace
