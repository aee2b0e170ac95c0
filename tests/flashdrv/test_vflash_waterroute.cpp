// The re-flash of water alone at a given enthalpy and entropy under a set
// whose water-property word names the fundamental-equation steam route:
// the flash meets the liquid water's enthalpy and entropy of IAPWS-95
// (tests/propmethods/waterref.tsv) at the table's temperature.
#include <gtest/gtest.h>

#include "../propmethods/waterref.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

// The sample gas plant with set option word 4 at 1: every water property of
// the set from the fundamental equation.
class WaterRoute : public VflashTest {
 protected:
  static void SetUpTestSuite() {
    home = std::filesystem::current_path();
    dir = builtdb::temp_folder("vflwater");
    eostest::json d = gasplant();
    d["method_sets"][0]["set_options"]["4"] = 1;
    dbs["GASPLANT"] = builtdb::write(d.dump(), (dir / "gasplant").string());
    std::filesystem::current_path(dir);
  }
};

// IAPWS-95 liquid water (kJ/kg and kJ/(kg K) in the table) at T, P.
const watertest::StateRow& liquid(double t, double p) {
  for (const auto& r : watertest::waterref().states)
    if (r.phase == propmethods::kWpLiquid && r.t == t && r.p == p) return r;
  throw std::runtime_error("no reference row");
}

TEST_F(WaterRoute, WaterAloneMeetsTheSteamTableEnthalpyAndEntropy) {
  open("GASPLANT");
  Vec water(13, 0.0);
  water[3] = 1.0;
  // The fundamental route keeps within 0.05 % of IAPWS-95 in these states
  // (0.012 K of temperature at the liquid's Cp/T); the saturated-liquid
  // polynomials of the correlation route miss its entropy by 0.2 to 0.3 K.
  const struct {
    double t, p;
  } states[] = {{298.15, 100.0}, {298.15, 5000.0}, {323.15, 1000.0}, {348.15, 5000.0}};
  for (const auto& c : states) {
    const watertest::StateRow& ref = liquid(c.t, c.p);
    const double h = ref.h * watertest::kMw * 1000.0, s = ref.s * watertest::kMw * 1000.0;  // J/kmol, J/(kmol K)
    for (double dt : {20.0, -20.0}) {
      SCOPED_TRACE(std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa from " + std::to_string(dt));
      const Vf isen = vflash({.id = "WELL-01", .type = 9, .t = c.t + dt, .p = c.p, .s = s, .z = water});
      ASSERT_EQ(isen.ierr, 0);
      EXPECT_NEAR(isen.t, c.t, 0.03);
      EXPECT_NEAR(isen.f[2], 1.0, 1e-12);
      // The answer's water entropy is the specification.
      EXPECT_NEAR(isen.s[2], s, 1e-4 * s);
      const Vf adia = vflash({.id = "WELL-01", .type = 3, .t = c.t + dt, .p = c.p, .h = h, .z = water});
      ASSERT_EQ(adia.ierr, 0);
      EXPECT_NEAR(adia.t, c.t, 0.03);
      EXPECT_NEAR(adia.h[2], h, 1e-4 * h);
    }
  }
}

}  // namespace
