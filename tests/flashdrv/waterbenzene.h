// Test support: water and benzene, a partially miscible binary, under the
// published UNIQUAC parameters of tests/isoflash/test_vlle.cpp; the
// description of its database (set 1 UNIQUAC with a liquid-liquid method,
// set 2 the same with free water, set 3 free water without the
// liquid-liquid method; the liquid enthalpy by Peng-Robinson, the vapour
// the ideal gas) with one equimolar stream "FEED" at 298.15 K and 1 atm.
#pragma once

#include <string>

#include "descjson.h"

namespace wbtest {

using json = descjson::Value;

constexpr double kT = 298.15, kP = 101.325, kR = 8.314471;
// UNIQUAC a_ij (K), r and q of water (1) and benzene (2): Example 5.19 of
// the source of tests/isoflash/test_vlle.cpp.
const double kA[2][2] = {{0.0, 309.64}, {1325.1, 0.0}};
const double kRu[2] = {0.92, 3.1878}, kQu[2] = {1.40, 2.4};
// DIPPR eq. 101 vapour pressure coefficients (Perry Table 2-8).
const double kVp[2][5] = {{73.649, -7258.2, -7.3037, 4.1653e-06, 2}, {83.107, -6486.2, -9.2194, 6.9844e-06, 2}};
// Ideal-gas Cp/R = a + b T + c T^2 + d T^3 + e T^4 (Poling, Prausnitz and
// O'Connell, 5th ed., Appendix A).
const double kCp[2][5] = {{4.395, -0.004186, 1.405e-05, -1.564e-08, 6.32e-12},
                          {3.551, -0.006184, 0.00014365, -1.9807e-07, 8.234e-11}};
// Critical constants (Poling, Prausnitz and O'Connell, Appendix A).
const double kTc[2] = {647.3, 562.1}, kPc[2] = {22048.321, 4893.997}, kZc[2] = {0.2294, 0.2712};

// The database description.
inline json description() {
  auto vp = [](const char* id, int i) {
    return json{{"component", id}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", 0.001},
                {"tmin", 250.0}, {"tmax", 510.0},
                {"coefficients", {kVp[i][0], kVp[i][1], kVp[i][2], kVp[i][3], kVp[i][4]}}};
  };
  json comps = json::array({json{{"id", "H2O"}, {"tc", kTc[0]}, {"pc", kPc[0]}, {"zc", kZc[0]}, {"omega", 0.344},
                                 {"mw", 18.015}},
                            json{{"id", "BENZENE"}, {"tc", kTc[1]}, {"pc", kPc[1]}, {"zc", kZc[1]},
                                 {"omega", 0.212}, {"mw", 78.114}}});
  json act{{"model", "UNIQUAC"},
           {"pairs", {{"H2O/BENZENE", {kA[0][1], kA[1][0]}}}},
           {"r", {{"H2O", kRu[0]}, {"BENZENE", kRu[1]}}},
           {"q", {{"H2O", kQu[0]}, {"BENZENE", kQu[1]}}}};
  json sets = json::array();
  for (const char* name : {"UNIQUAC", "UNIQUAC-FW", "UNIQUAC-FW1"}) {
    json codes{{"1", 403}, {"2", 403}, {"6", 102}, {"8", 302}, {"17", 107}};
    if (std::string(name) == "UNIQUAC-FW1") codes.erase("2");  // free water, no liquid-liquid method
    json set{{"name", name},
             {"codes", codes},
             {"options", {{"1", std::string(name) == "UNIQUAC" ? 4 : 100004}, {"2", 4}}},
             {"method_data",
              json::array({json{{"records", {1, 2}}, {"activity", act}},
                           json{{"records", {8}},
                                {"liquid_density", {{"method", 302}, {"library", {"H2O", "BENZENE"}}}}},
                           json{{"records", {6}}, {"eos", "PR"}}})}};
    if (std::string(name) != "UNIQUAC") set["set_options"] = {{"1", 1}};  // water is component 1
    sets.push_back(set);
  }
  auto cp = [](const char* id, int i) {
    json coef = json::array({"zero@298.15", kCp[i][0]});
    for (int k = 1; k < 5; ++k) coef.push_back(std::to_string(kCp[i][k]) + "/" + std::to_string(k + 1));
    return json{{"component", id}, {"form", 1}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", kR},
                {"tmin", 50.0}, {"tmax", 1000.0}, {"coefficients", coef}};
  };
  json corr = json::array({json{{"type", 1001}, {"set", 1}, {"entries", {vp("H2O", 0), vp("BENZENE", 1)}}},
                           json{{"type", 110}, {"set", 1}, {"entries", {cp("H2O", 0), cp("BENZENE", 1)}}}});
  json cases = json::array({{{"streams", json::array({{{"id", "FEED"}, {"temperature", kT}, {"pressure", kP},
                                                         {"flow", 1.0},
                                                         {"composition", {{"H2O", 0.5}, {"BENZENE", 0.5}}}}})}}});
  return json{{"name", "WB"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr}, {"cases", cases}};
}

}  // namespace wbtest
