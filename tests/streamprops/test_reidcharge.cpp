// The air and water charges of the standard Reid tests, read from their
// trace lines, on a built database of n-pentane, air and water
// (Peng-Robinson K-values, COSTALD liquid): "D5191" charges 4 VFED /
// 37495.14 moles of air and no water and corrects the pressure found,
// RVP = 0.965 (RVP + 14.6959) - 0.548; "D323" with a water component
// charges 0.001 VFED / 0.01817295 moles of water and 3.999 VFED / 25.51395
// of air. VFED is the sample's liquid volume after the last air-saturation
// pass (its wet liquid volume over its liquid fraction).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "access/rptwrite.h"
#include "reportlines.h"
#include "simdb/runswitches.h"
#include "streamprops/rvpsim.h"
#include "streamprops/spetvp.h"
#include "streamprops/spropblocks.h"

namespace {

using eostest::json;
using reporttest::has;
using reporttest::value;
using Lines = std::vector<std::string>;

class ReidCharge : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    // Id, library entry (and number), vapour pressure of Perry's Chemical
    // Engineers' Handbook, 8th ed., Table 2-8: ln P[Pa] = C1 + C2/T + C3 ln T
    // + C4 T^C5.
    struct Comp {
      const char *id, *library;
      int number;
      double c[5];
    };
    const Comp comps[] = {{"NC5", "NC5", 0, {78.741, -5420.3, -8.8253, 9.6171e-06, 2.0}},
                          {"AIR", "N2", 16020010, {58.282, -1084.1, -8.3144, 0.044127, 1.0}},
                          {"H2O", "H2O", 0, {73.649, -7258.2, -7.3037, 4.1653e-06, 2.0}}};
    json list = json::array(), entries = json::array(), library = json::array();
    for (const Comp& c : comps) {
      json e{{"id", c.id}, {"library", c.library}};
      if (c.number != 0) e["number"] = c.number;
      list.push_back(e);
      library.push_back(c.library);
      entries.push_back({{"component", c.id}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1},
                         {"factor", 0.001}, {"tmin", 200.0}, {"tmax", 600.0},
                         {"coefficients", {c.c[0], c.c[1], c.c[2], c.c[3], c.c[4]}}});
    }
    const json set{{"name", "PR"},
                   {"codes", {{"1", 102}, {"8", 303}, {"9", 1}}},
                   {"method_data", json::array({{{"records", {1}}, {"eos", "PR"}},
                                                {{"records", {8}},
                                                 {"liquid_density", {{"method", 303}, {"library", library}}}}})}};
    const json stream{{"id", "FEED"}, {"temperature", 300.0}, {"pressure", 200.0},
                      {"composition", {{"NC5", 1.0}}}, {"flow", 1.0}};
    open({{"name", "RVPW"},
          {"correlations", json::array({{{"type", 1001}, {"set", 1}, {"entries", entries}}})},
          {"components", list},
          {"method_sets", json::array({set})},
          {"cases", json::array({{{"streams", json::array({stream})}}})}},
         "rvpw");
  }
  // The trace lines of one standard test of pure n-pentane at trace level
  // 2, and its result.
  Lines run(int32_t method, double& rvp, int32_t& ier) {
    const std::vector<double> z{1.0, 0.0, 0.0};
    std::vector<double> y(3), k(3);
    double tvp = 0.0;
    ier = 0;
    streamprops::SPETVP(1, 1, 3, streamprops::kRvpT100, z, y, k, ier, tvp);
    EXPECT_EQ(ier, 0);
    accessif::RPTWRITE("MARK");
    simdb::runswitch(streamprops::kSpTraceWord) = 2;
    streamprops::SPERV2(method, 1, 1, 3, z, tvp, ier, rvp);
    simdb::runswitch(streamprops::kSpTraceWord) = 0;
    PACLOS();
    opened = false;
    return reporttest::reportlines(dir / "rvpw");
  }
};

// The last line holding text, or lines.end().
Lines::const_iterator last(const Lines& lines, const std::string& text) {
  auto found = lines.end();
  for (auto l = lines.begin(); l != lines.end(); ++l)
    if (has(*l, text)) found = l;
  return found;
}

// The sample's liquid volume before the charge: the last pass's wet liquid
// volume over the liquid fraction of its flash.
double vfed(const Lines& lines) {
  const auto vol = last(lines, "VLWET ="), flash = last(lines, "AIR SATURATION FLASH - LFRAC=");
  EXPECT_NE(vol, lines.end());
  EXPECT_NE(flash, lines.end());
  if (vol == lines.end() || flash == lines.end()) return std::nan("");
  return value(*vol, "VLWET =") / value(*flash, "LFRAC=");
}

TEST_F(ReidCharge, D5191ChargesLittleAirAndCorrectsThePressure) {
  double rvp = 0.0;
  int32_t ier = -1;
  const Lines lines = run(6, rvp, ier);
  ASSERT_EQ(ier, 0);
  const double v = vfed(lines), rair = 4.0 * v / 37495.14;
  const auto sums = last(lines, "IAIR=");
  ASSERT_NE(sums, lines.end());
  EXPECT_EQ(value(*sums, "IAIR="), 2);
  EXPECT_EQ(value(*sums, "IWTR="), 0);
  EXPECT_EQ(value(*sums, "RWTR="), 0.0);
  EXPECT_NEAR(value(*sums, "RAIR="), rair, 1e-5 * rair);
  EXPECT_NEAR(value(*sums, "TRATE="), 1.0 + rair, 1e-5);
  const auto uncorrected = last(lines, "UNCORRECTED RVP(PSIA=");
  ASSERT_NE(uncorrected, lines.end());
  const double p = value(*uncorrected, "UNCORRECTED RVP(PSIA=");
  EXPECT_NEAR(rvp, 0.965 * p - 0.548, 1e-6 * p);
}

TEST_F(ReidCharge, D323WithAWaterComponentChargesWaterAndAir) {
  double rvp = 0.0;
  int32_t ier = -1;
  const Lines lines = run(4, rvp, ier);
  ASSERT_EQ(ier, 0);
  const double v = vfed(lines), rair = 3.999 * v / 25.51395, rwtr = 0.001 * v / 0.01817295;
  const auto sums = last(lines, "IAIR=");
  ASSERT_NE(sums, lines.end());
  EXPECT_EQ(value(*sums, "IAIR="), 2);
  EXPECT_EQ(value(*sums, "IWTR="), 3);
  EXPECT_NEAR(value(*sums, "RAIR="), rair, 1e-5 * rair);
  EXPECT_NEAR(value(*sums, "RWTR="), rwtr, 1e-5 * rwtr);
  EXPECT_NEAR(value(*sums, "TRATE="), 1.0 + rair + rwtr, 1e-5);
  EXPECT_EQ(last(lines, "UNCORRECTED RVP"), lines.end());
  // Pure n-pentane: close to its vapour pressure at 100 F (GPA Standard
  // 2145-09: 15.57 psia).
  EXPECT_NEAR(rvp, 15.57, 0.05 * 15.57);
}

}  // namespace
