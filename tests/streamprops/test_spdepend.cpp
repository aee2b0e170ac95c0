// The correlations that build on other special properties of the method
// set, through SPROPGEN on a database of one cut of API gravity 30: its
// Conradson residue, smoke point, sulfur content and carbon-hydrogen
// ratio defined (set 1) or defined by a method that blending does not
// handle (set 2), or not defined (set 3).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "../propmethods/builtdb.h"
#include "descjson.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"
#include "streamfix.h"
#include "streamprops/spblend.h"
#include "streamprops/spdistcorr.h"

namespace {

using json = descjson::Value;

// The cut's API gravity, 141.5 / SG - 131.5 at SG 0.8762 (30.0 to 0.01).
const double kApi = 141.5 / 0.8762 - 131.5;

json prop(int n, int method, int basis, std::vector<double> values = {}) {
  return json{{"property", n}, {"method", method}, {"basis", basis}, {"r1", 0.0}, {"r2", 0.0}, {"values", values}};
}

class SpDepend : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    // SG 0.8762 is API 30.0 (141.5 / SG - 131.5).
    const json comps = json::array({{{"id", "CUT"}, {"mw", 250.0}, {"sg", 0.8762}, {"tb", 560.0}, {"tc", 740.0},
                                     {"pc", 1500.0}, {"omega", 0.7}}});
    auto correlated = [](int dependents) {
      json list = json::array({prop(40, 378, 1), prop(52, 373, 1), prop(48, 378, 1), prop(49, 378, 1),
                               prop(88, 373, 1), prop(59, 373, 1), prop(4, 376, 1)});
      if (dependents > 0) {
        const int m = dependents == 1 ? 372 : 373;  // 373: a method blending does not handle
        list.push_back(prop(39, m, 1, {1.459}));
        list.push_back(prop(7, m, 1, {25.0}));
        list.push_back(prop(5, m, 2, {2.0}));
        list.push_back(prop(41, m, 1, {7.0}));
      }
      return list;
    };
    const json codes{{"8", 301}};
    const json desc{{"name", "DEP"},
                    {"components", comps},
                    {"method_sets", json::array({{{"name", "DEFINED"}, {"codes", codes}, {"special_properties", correlated(1)}},
                                                 {{"name", "UNBLENDED"}, {"codes", codes}, {"special_properties", correlated(2)}},
                                                 {{"name", "NONE"}, {"codes", codes}, {"special_properties", correlated(0)}}})},
                    {"cases", json::array({{{"streams", json::array({{{"id", "OIL"},
                                                                      {"temperature", 300.0},
                                                                      {"pressure", 200.0},
                                                                      {"flow", 1.0},
                                                                      {"method_set", 1},
                                                                      {"composition", {{"CUT", 1.0}}}}})}}})}};
    openbuilt(desc.dump(), "dep");
  }
  static double gen(int32_t set, int32_t propno) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    double v = -7.0;
    streamprops::SPROPGEN(propno, std::vector<double>{1.0}, 1, v, 0.0);
    return v;
  }
};

// Sources: a Conradson residue of 1.459 is a Ramsbottom residue of 1 (the
// power law of the correlation); smoke point 25 mm gives luminometer number
// -12.03 + 3.009 x 25 - 0.0104 x 625 = 56.695; net heating value at API 30
// (API Technical Data Book, Procedure 14A1.3): 18184.4 Btu/lb, less the
// sulfur term G (1 - 0.01 S) + 40.5 S for S = 2 weight per cent, in kJ/kg
// (1 Btu/lb = 2.326 kJ/kg).
TEST_F(SpDepend, DefinedDependents) {
  EXPECT_NEAR(gen(1, 40), 1.0, 1e-12);
  EXPECT_NEAR(gen(1, 52), 56.695, 1e-9);
  EXPECT_NEAR(streamprops::netheat(30.0, 0.0, 0.0), 18184.4, 0.05);
  const double g = streamprops::netheat(kApi, 0.0, 0.0);
  EXPECT_NEAR(gen(1, 88), (g * 0.98 + 81.0) * 2.326, 0.2);
  EXPECT_NEAR(gen(3, 88), g * 2.326, 0.2);
  // Ring and aromatic indices lie within 0..100 and use the sulfur content.
  for (int32_t p : {48, 49}) {
    const double v = gen(1, p);
    EXPECT_GE(v, 0.0) << p;
    EXPECT_LE(v, 100.0) << p;
  }
}

// A dependent property that the set does not define, or defines by a
// method that blending does not handle, leaves the routine's preset 0 (it
// never feeds an undefined value into the correlation); the net heating
// value counts the sulfur as 0.
TEST_F(SpDepend, MissingDependentsLeaveThePreset) {
  for (int32_t set : {2, 3}) {
    for (int32_t p : {40, 52, 49}) EXPECT_EQ(gen(set, p), 0.0) << set << " " << p;
    EXPECT_NEAR(gen(set, 88), streamprops::netheat(kApi, 0.0, 0.0) * 2.326, 0.2) << set;
  }
}

}  // namespace

namespace {

// The keywords of the correlated properties through PADATR on the stream
// OIL of the one cut (set 1, curve method 2): its D86 points at 10 and 50 %
// are the power laws of its boiling point 560 K (D = (1.8 Tb / a)^(1/b) /
// 1.8; a, b = 0.5277, 1.090011 at 10 % and 0.89203, 1.017565 at 50 %), so
// the cetane index is the ASTM D976 equation at the density 0.8762 x
// 0.999014 g/cm3, the flash point the method-376 equation of the 10 %
// point (K in unit set 1), the Ramsbottom residue 1.
TEST_F(SpDepend, KeywordsThroughTheLibrary) {
  int nc = 0, ns = 0, nu = 0, st = 0;
  PAMISC(&nc, &ns, &nu, &st);
  const double d10 = std::pow(1.8 * 560.0 / 0.5277, 1.0 / 1.090011) / 1.8;
  const double d50 = std::pow(1.8 * 560.0 / 0.89203, 1.0 / 1.017565) / 1.8;
  const struct {
    const char* attr;
    double want, tol;
  } cases[] = {{"CetanIndex", streamprops::cetaneindex(0.8762 * 0.999014, d50 - 273.15), 1e-3},
               {"FlashPt", streamprops::flashpoint(376, std::array<double, 3>{0, 0, d10}), 1e-2},
               {"Ramsbottom", 1.0, 1e-5}};
  for (const auto& c : cases) {
    const auto r = streamtest::padatr("STREAM", c.attr, "OIL");
    EXPECT_EQ(r.ierr, 0) << c.attr;
    EXPECT_NEAR(r.v[0], c.want, c.tol) << c.attr;
  }
}

}  // namespace
