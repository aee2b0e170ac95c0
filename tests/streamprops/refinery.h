// A refinery fixture for the special properties: four pseudo-components
// (the first two of equal molecular weight and gravity) and three method
// sets. Set 1 "REF" defines per-component sulfur, viscosity constants,
// octane numbers and group fractions and a spread of methods; set 2 "HALF"
// the same octane data with the third component's group fractions halved;
// set 3 "BARE" only the research octane number without group data and no
// user properties. One liquid stream "CUT" of all four components.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../propmethods/builtdb.h"
#include "descjson.h"
#include "propmethods/methsets.h"
#include "streamprops/srprop.h"

namespace refinery {

using json = descjson::Value;

struct Comp {
  double mw, sg, tb, tc, pc, omega;
};
inline const Comp kComps[4] = {{100.0, 0.70, 370.0, 540.0, 2700.0, 0.35},
                               {100.0, 0.70, 370.0, 540.0, 2700.0, 0.35},
                               {250.0, 0.85, 560.0, 740.0, 1500.0, 0.70},
                               {400.0, 0.90, 700.0, 850.0, 1100.0, 1.00}};

// Constants of ln ln(v + 0.7) = A + B ln T (T in K) of an oil of viscosity v1
// at t1 and v2 at t2 (mm2/s, above 2 where the plain relation holds): the
// published base-10 form log10 log10(v + 0.7) = A10 - B10 log10 T solved for
// the two points, converted by A = ln(ln 10) + A10 ln 10, B = -B10.
inline std::pair<double, double> d341(double v1, double t1, double v2, double t2) {
  const double y1 = std::log10(std::log10(v1 + 0.7)), y2 = std::log10(std::log10(v2 + 0.7));
  const double b10 = (y1 - y2) / (std::log10(t2) - std::log10(t1));
  const double a10 = y1 + b10 * std::log10(t1);
  return {std::log(std::log(10.0)) + a10 * std::log(10.0), -b10};
}

// Viscosities (mm2/s) of the components with data at 40 C and 100 C; the
// second component has none (A = B = 0).
inline const double kV40[4] = {3.0, 0.0, 100.0, 460.0};
inline const double kV100[4] = {2.2, 0.0, 11.0, 30.0};

// Component octane values of the research and motor numbers.
inline const std::vector<double> kRon{90.0, 100.0, 85.0, 100.0};
inline const std::vector<double> kMon{90.0, 100.0, 80.0, 100.0};

// The problem's two reference temperatures of the kinematic viscosity (K).
inline constexpr double kKinViscT1 = 323.15, kKinViscT2 = 353.15;

inline json prop(int n, int method, int basis, std::vector<double> values = {}, double r1 = 0.0, double r2 = 0.0) {
  return json{{"property", n}, {"method", method}, {"basis", basis}, {"r1", r1}, {"r2", r2}, {"values", values}};
}

// The group fractions of the octane interaction: olefins (21), aromatics
// (14), paraffins (20); the third component's row sums to 2 (scale 1) or 1.
inline void groups(json& list, double scale) {
  list.push_back(prop(21, 372, 3, {1.0, 0.0, 0.2 * scale, 0.0}));
  list.push_back(prop(14, 372, 3, {0.0, 1.0, 0.6 * scale, 0.0}));
  list.push_back(prop(20, 372, 3, {0.0, 0.0, 1.2 * scale, 0.0}));
}

inline json description() {
  json comps = json::array();
  for (int i = 0; i < 4; ++i) {
    const Comp& c = kComps[i];
    comps.push_back({{"id", "P" + std::to_string(i + 1)}, {"mw", c.mw}, {"sg", c.sg}, {"tb", c.tb}, {"tc", c.tc},
                     {"pc", c.pc}, {"omega", c.omega}});
  }
  std::vector<double> a(4, 0.0), b(4, 0.0);
  for (int i : {0, 2, 3}) {
    const auto [ai, bi] = d341(kV40[i], 313.15, kV100[i], 373.15);
    a[static_cast<std::size_t>(i)] = ai;
    b[static_cast<std::size_t>(i)] = bi;
  }
  json kvis = prop(1, 373, 3, a);
  kvis["second"] = b;
  kvis["constants"] = {313.15, 373.15};  // passed along with the property, not its reference temperatures
  json ref = json::array({kvis});
  for (int p : {35, 36, 50, 51}) ref.push_back(prop(p, 378, 3));
  ref.push_back(prop(5, 372, 2, {0.1, 0.2, 1.5, 3.0}));
  ref.push_back(prop(42, 371, 1, {10.0, 20.0, 30.0, 40.0}, 2.0, 0.5));
  ref.push_back(prop(39, 374, 3, {1.0, 2.0, 3.0, 4.0}, 1.5, 0.0));
  ref.push_back(prop(62, 372, 3, {1.0, 2.0, 3.0, 4.0}));
  ref.push_back(prop(2, 374, 3, {10000.0, 10000.0, 10000.0, 10000.0}, 0.05));
  ref.push_back(prop(3, 379, 1, {0.5, 0.5, 0.2, 0.2}));
  ref.push_back(prop(7, 385, 1, {1.0, 1.0, 1.0, 1.0}));
  ref.push_back(prop(6, 378, 1, {50.0, 50.0, 50.0, 50.0}));
  ref.push_back(prop(52, 376, 1, {1.0, 1.0, 1.0, 1.0}));
  ref.push_back(prop(4, 372, 1, {300.0, 300.0, 300.0, 300.0}));
  ref.push_back(prop(59, 373, 1));
  ref.push_back(prop(38, 378, 1, {1.0, 1.0, 1.0, 1.0}));
  ref.push_back(prop(37, 378, 1, {1.0, 2.0, 3.0, 4.0}));
  json vana = prop(26, 375, 1, {1.0, 1.0, 1.0, 1.0});
  vana["ints"] = {1, 2};
  vana["extra"] = {0.5};
  ref.push_back(vana);
  json wax = prop(43, 372, 1);
  wax["no_data"] = true;
  ref.push_back(wax);
  ref.push_back(prop(44, 390, 1, {1.0, 1.0, 1.0, 1.0}));
  ref.push_back(prop(45, 373, 3, kRon));
  ref.push_back(prop(46, 373, 3, kMon));
  groups(ref, 1.0);
  json user = json::array();
  json u1 = prop(1, 375, 1, {0.0, 0.0, 0.0, 0.0});
  u1["ints"] = {2};
  user.push_back(u1);
  user.push_back(prop(2, 372, 1, {1.0, 2.0, 3.0, 4.0}));
  user.push_back(prop(3, 999, 1, {1.0, 2.0, 3.0, 4.0}));
  json half = json::array({prop(45, 373, 3, kRon), prop(46, 373, 3, kMon)});
  groups(half, 0.5);
  json bare = json::array({prop(45, 373, 3, kRon)});
  const json codes{{"8", 301}, {"12", 8}};
  // One liquid stream of the four components.
  const json x{{"P1", 0.1}, {"P2", 0.2}, {"P3", 0.3}, {"P4", 0.4}};
  const json cut{{"id", "CUT"},           {"method_set", 1},     {"temperature", 330.0},  {"pressure", 500.0},
                 {"flow", 100.0},         {"vapour_fraction", 0.0}, {"liquid_fraction", 1.0}, {"water_fraction", 0.0},
                 {"solid_fraction", 0.0}, {"composition", x},    {"liquid", x}};
  // The problem's reference temperatures of the kinematic viscosity: 50 C and 80 C.
  const json problem{{"probreals", {{std::to_string(streamprops::kPdKinViscTemp1), kKinViscT1},
                                     {std::to_string(streamprops::kPdKinViscTemp2), kKinViscT2}}}};
  return json{{"name", "REFINERY"},
              {"components", comps},
              {"problem", problem},
              {"cases", json::array({{{"name", "BASECASE"}, {"streams", json::array({cut})}}})},
              {"method_sets", json::array({{{"name", "REF"}, {"codes", codes}, {"special_properties", ref},
                                            {"user_properties", user}},
                                           {{"name", "HALF"}, {"codes", codes}, {"special_properties", half}},
                                           {{"name", "BARE"}, {"codes", codes}, {"special_properties", bare}}})}};
}

class RefineryTest : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    openbuilt(description().dump(), "ref");
    select(1);
  }
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
  }
};

}  // namespace refinery
