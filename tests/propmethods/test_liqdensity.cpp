// The liquid densities of streams of a built database with free water: the
// combinations of hydrocarbon liquid and free water against the equations
// evaluated here with IAPWS-95 liquid water, water alone, no liquid and a
// code without a route.
#include <gtest/gtest.h>

#include <vector>

#include "datamgr/workarray.h"
#include "eosroutefix.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/srcurrent.h"
#include "waterref.h"

namespace {

using eostest::json;
using propmethods::kDensMissing;

constexpr double R = 8.314471;

struct Result {
  double rhohc = 0, rhol = 0, rhohw = 0, fdry = 0, ftot = 0, fl = 0;
  int32_t status = -1;
};
Result liqdensity(int32_t stream) {
  Result r;
  propmethods::LIQDENSITY(stream, r.rhohc, r.rhol, r.rhohw, r.fdry, r.ftot, r.fl, r.status);
  return r;
}
double streamword(int k) { return datamgr::dw(int64_t{simdb::srcurrent(1).real[0]} + k); }

class LiquidDensity : public eostest::EosRouteTest {};

TEST_F(LiquidDensity, HydrocarbonLiquidAndFreeWater) {
  json sets = json::array();
  for (const auto& [name, code] : {std::pair{"COSTALD", 303}, std::pair{"NONE", 950}}) {
    sets.push_back({{"name", name},
                    {"incomplete", true},  // no vapour pressures: no K-values asked
                    {"codes", {{"1", 1}, {"8", code}}},
                    {"options", {{"1", 100000}}},
                    {"set_options", {{"1", 3}, {"3", 0}, {"4", 1}}},
                    {"method_data", json::array({{{"records", {8}},
                                                  {"liquid_density", {{"method", 303}, {"library", {"C3", "NC5", "H2O"}}}}}})}});
  }
  auto stream = [](const char* id, double fw, double fl, std::vector<double> x) {
    return json{{"id", id},      {"temperature", 298.15}, {"pressure", 1000.0}, {"water_fraction", fw},
                {"liquid_fraction", fl}, {"liquid", x},   {"flow", 1.0}};
  };
  json desc{{"name", "LW"},
            {"components", json::array({{{"id", "C3"}, {"library", "C3"}},
                                        {{"id", "NC5"}, {"library", "NC5"}},
                                        {{"id", "WATER"}, {"library", "H2O"}}})},
            {"method_sets", sets},
            {"cases", json::array({{{"streams", json::array({stream("DRY", 0.3, 0.7, {0.4, 0.6, 0.0}),
                                                             stream("WET", 0.2, 0.8, {0.36, 0.54, 0.1}),
                                                             stream("WATER", 1.0, 0.0, {0.0, 0.0, 0.0}),
                                                             stream("NONE", 0.0, 0.0, {0.4, 0.6, 0.0})})}}})}};
  open(desc, "lw");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 3);
  // IAPWS-95 liquid water at 298.15 K and 1 MPa.
  double rhow = 0.0;
  for (const auto& r : watertest::waterref().states) {
    if (r.phase == propmethods::kWpLiquid && r.t == 298.15 && r.p == 1000.0) rhow = 1.0 / (r.v * watertest::kMw);
  }
  ASSERT_GT(rhow, 0.0);
  // The hydrocarbon liquid alone.
  double rhohc = 0.0;
  int32_t st = -1;
  propmethods::LIQMOLDENS(3, 298.15, 1000.0, std::vector<double>{0.4, 0.6, 0.0}, rhohc, st);
  ASSERT_EQ(st, 0);

  // Fw = 0.3, Fl = 0.7 and no dissolved water.
  const Result dry = liqdensity(1);
  EXPECT_EQ(dry.status, 0);
  EXPECT_NEAR(dry.rhohc, rhohc, 1e-12 * rhohc);
  EXPECT_NEAR(dry.rhol, 1.0 / (0.3 / rhow + 0.7 / rhohc), 5e-4 * dry.rhol);
  EXPECT_EQ(dry.rhohw, dry.rhohc);
  EXPECT_NEAR(streamword(10), 1000.0 / (R * 298.15 * dry.rhol), 1e-12);
  EXPECT_NEAR(dry.ftot, 1.0, 1e-15);
  EXPECT_EQ(dry.fl, 0.7);
  EXPECT_NEAR(dry.fdry, 0.7, 1e-15);

  // Fw = 0.2 and Fl = 0.8 with 10 % dissolved water: the hydrocarbon liquid
  // of the same water-free composition, its water as liquid water.
  const Result wet = liqdensity(2);
  EXPECT_EQ(wet.status, 0);
  EXPECT_NEAR(wet.rhohc, rhohc, 1e-12 * rhohc);
  const double av = 0.9 * 0.8 / rhohc, bw = 0.8 * 0.1;
  EXPECT_NEAR(wet.rhol, 1.0 / ((0.2 + bw) / rhow + av), 5e-4 * wet.rhol);
  EXPECT_NEAR(wet.rhohw, 0.8 / (bw / rhow + av), 5e-4 * wet.rhohw);
  EXPECT_NEAR(wet.fdry, 0.9 * 0.8, 1e-15);

  // Water alone: the steam-table liquid; the hydrocarbon liquid stays missing.
  const Result water = liqdensity(3);
  EXPECT_EQ(water.status, 0);
  EXPECT_NEAR(water.rhol, rhow, 5e-4 * rhow);
  EXPECT_EQ(water.rhohc, kDensMissing);
  EXPECT_EQ(water.ftot, 1.0);

  // No liquid.
  const Result none = liqdensity(4);
  EXPECT_EQ(none.status, 3);
  EXPECT_EQ(none.rhol, kDensMissing);
  EXPECT_EQ(none.ftot, 0.0);

  // A code without a liquid-density route.
  propmethods::THSETSELECT(a, b, c, d, 2);
  const Result noroute = liqdensity(1);
  EXPECT_EQ(noroute.status, 2);
  EXPECT_EQ(noroute.rhol, kDensMissing);
  EXPECT_EQ(noroute.ftot, 1.0);
  // The stream keeps the compressibility factor of the density formed before.
  EXPECT_NEAR(streamword(10), 1000.0 / (R * 298.15 * dry.rhol), 1e-12);
}

}  // namespace
