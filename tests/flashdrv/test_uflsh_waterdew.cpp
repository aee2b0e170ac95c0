// Water dew points of the stream-vector flash (types 10 and 11, and the dew
// points 4 and 5 of the gas, which are the same here) for a wet
// methane over free water: in the ideal-gas limit the water dew point lies
// where the water's partial pressure y_w P equals its vapour pressure, so
// T_dew = Ts(y_w P) and P_dew = ps(T) / y_w, checked against the IAPWS-IF97
// verification values (IAPWS R7-97(2012), Tables 35 and 36).
#include <gtest/gtest.h>

#include "uflfixture.h"

namespace {

using namespace ufltest;

// Methane and water with a Peng-Robinson set that treats water (component 2,
// set option 1) as free water
// (K-values by the Wilson estimate route digit, the components carrying no
// vapour-pressure correlation), and ideal-gas heat capacities for the
// enthalpies of the products (Poling, Prausnitz and O'Connell 2001,
// Appendix A: Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4).
std::string description() {
  const auto cp = [](const char* id, const char* c) {
    return std::string(R"({"component": ")") + id +
           R"(", "form": 1, "unit": "K", "log": 1, "basis": 1, "factor": 8.314471, "tmin": 50.0,
               "tmax": 1000.0, "coefficients": )" + c + "}";
  };
  return R"({"name": "WD", "components": [{"id": "C1", "library": "C1"}, {"id": "WATER", "library": "H2O"}],
             "correlations": [{"type": 110, "set": 1, "entries": [)" +
         cp("C1", R"(["zero@298.15", 4.568, "-8.975e-3/2", "3.631e-5/3", "-3.407e-8/4", "1.091e-11/5"])") + ", " +
         cp("WATER", R"(["zero@298.15", 4.395, "-4.186e-3/2", "1.405e-5/3", "-1.564e-8/4", "6.32e-12/5"])") + R"(]}],
             "method_sets": [{"name": "PR-FW", "codes": {"1": 102}, "options": {"1": 100102},
                              "set_options": {"1": 2}, "method_data": [{"records": [1], "eos": "PR"}]},
                             {"name": "PR-FW-EST", "codes": {"1": 102}, "options": {"1": 120102},
                              "set_options": {"1": 2}, "method_data": [{"records": [1], "eos": "PR"}]}],
             "cases": [{"streams": [{"id": "FEED", "temperature": 300.0, "pressure": 200.0, "flow": 1.0,
                                     "composition": {"C1": 0.5, "WATER": 0.5}}]}]})";
}

class WaterDew : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflwd");
    db = builtdb::write(description(), (dir / "wd").string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override { builtdb::open(db); }
  void TearDown() override { PACLOS(); }
};

TEST_F(WaterDew, DewPointsOfWetMethaneAgreeWithTheWaterSaturationLine) {
  struct Case {
    int32_t type;   // 11 the temperature at P, 10 the pressure at T
    double yw;      // water mole fraction of the gas
    double t, p;    // the start (K, kPa)
    double answer;  // K or kPa
  };
  // IF97: Ts(0.1 MPa) = 372.755919 K; ps(300 K) = 3.53658941 kPa.
  const Case cases[] = {
      {11, 0.5, 390.0, 200.0, 372.755919},
      {11, 0.05, 390.0, 2000.0, 372.755919},
      {10, 0.01, 300.0, 300.0, 3.53658941 / 0.01},
      {10, 0.002, 300.0, 1500.0, 3.53658941 / 0.002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " yw=" + std::to_string(c.yw));
    const Vector f = feed(1.0, c.t, c.p, {1.0 - c.yw, c.yw});
    const Products o = flash(f, c.type, 1);
    ASSERT_EQ(o.status, 0);
    // The water dew-point function is met to 1e-5 in (ps - y_w P) 3.6e-5 /
    // (dps/dT), that is to 0.28 K, on the library's water vapour pressure
    // (the correlation route of the set), which lies 0.8 to 0.9 % below
    // IF97 between 300 and 375 K (0.25 K near 373 K): 0.55 K in all. In
    // pressure near 300 K (d ln ps/dT = 0.059/K): 1.65 % and 0.9 %.
    if (c.type == 11) {
      EXPECT_NEAR(fromset5(o.vap[1], 1), c.answer, 0.55);
    } else {
      EXPECT_NEAR(fromset5(o.vap[2], 4), c.answer, 0.026 * c.answer);
    }
    // At the dew point the gas is all vapour: no free water, no liquid.
    EXPECT_NEAR(fromset5(o.vap[0], 31), 1.0, 1e-6);
    EXPECT_EQ(o.wat[0], 0.0f);
  }
}

TEST_F(WaterDew, DewPressureOfNearlyPureWaterIsThatOfPureWater) {
  // 99.995 % water at 372.755919 K: the dew-point pressure is found on pure
  // water, 100 kPa by IF97 (0.9 % below by the set's correlation, within
  // 1.5 %), and the products keep the feed's own composition.
  const Vector f = feed(1.0, 372.755919, 80.0, {0.00005, 0.99995});
  const Products o = flash(f, 4, 1);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(fromset5(o.vap[2], 4), 100.0, 1.5);
  EXPECT_FLOAT_EQ(o.vap[10] / o.vap[0], f[10] / f[0]);
}

TEST_F(WaterDew, DewPointOfTheWetGasIsItsWaterDewPoint) {
  // Methane does not condense here: the dew point of the gas (types 5 and
  // 4, by the general search over the free-water flash) is where its water
  // condenses, the same line as above. Set 2 (K-value flag 2) starts the
  // search where the gas's water is saturated and needs fewer isothermal
  // flashes for it.
  struct Case {
    int32_t type;
    double t, p, answer;
  };
  for (const Case& c : {Case{5, 390.0, 1000.0, 372.755919}, Case{4, 372.755919, 800.0, 1000.0}}) {
    for (int32_t set : {1, 2}) {
      SCOPED_TRACE(std::to_string(c.type) + " set " + std::to_string(set));
      const Vector f = feed(1.0, c.t, c.p, {0.9, 0.1});
      const Products o = flash(f, c.type, set);
      ASSERT_EQ(o.status, 0);
      if (set == 2) {
        EXPECT_LT(o.inner, flash(f, c.type, 1).inner);
      }
      if (c.type == 5) {
        EXPECT_NEAR(fromset5(o.vap[1], 1), c.answer, 0.55);
      } else {
        EXPECT_NEAR(fromset5(o.vap[2], 4), c.answer, 0.026 * c.answer);
      }
      EXPECT_NEAR(fromset5(o.vap[0], 31), 1.0, 1e-6);
    }
  }
}

}  // namespace
