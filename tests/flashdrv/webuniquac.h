// Test support: water, ethanol and benzene under the published UNIQUAC
// parameters (the water/benzene pair of waterbenzene.h) with an ideal
// vapour, written out: the description of a database of water and benzene
// or of all three (set 1 without, set 2 with the liquid-liquid method; no
// free water) with one stream "F", the liquid's fugacities by the model,
// and a fixture that writes both databases once per program.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../kvalfug/uniquacref.h"
#include "uflfixture.h"
#include "waterbenzene.h"

namespace webtest {


using ufltest::Vec;
using json = eostest::json;

// Water (0), ethanol (1), benzene (2): the water/benzene pair as in
// waterbenzene.h, the other pairs UNIQUAC a_ij (K) of the same published
// water/ethanol/benzene example; DIPPR eq. 101 vapour pressures (kPa) of
// Perry Table 2-8.
inline const char* const kIds[3] = {"H2O", "ETOH", "BENZENE"};
inline const double kA3[3][3] = {{0.0, 526.02, wbtest::kA[0][1]}, {-318.06, 0.0, -91.532}, {wbtest::kA[1][0], 302.57, 0.0}};
inline const double kR3[3] = {wbtest::kRu[0], 2.1055, wbtest::kRu[1]}, kQ3[3] = {wbtest::kQu[0], 1.972, wbtest::kQu[1]};
inline const double kVp3[3][5] = {{73.649, -7258.2, -7.3037, 4.1653e-06, 2},
                           {73.304, -7122.3, -7.1424, 2.8853e-06, 2},
                           {83.107, -6486.2, -9.2194, 6.9844e-06, 2}};
// Ideal-gas Cp/R = a + b T + c T^2 + d T^3 + e T^4 (Poling, Prausnitz and
// O'Connell, 5th ed., Appendix A): water and benzene as in waterbenzene.h.
inline const double kCp3[3][5] = {{wbtest::kCp[0][0], wbtest::kCp[0][1], wbtest::kCp[0][2], wbtest::kCp[0][3], wbtest::kCp[0][4]},
                           {4.396, 0.000628, 5.546e-05, -7.024e-08, 2.685e-11},
                           {wbtest::kCp[1][0], wbtest::kCp[1][1], wbtest::kCp[1][2], wbtest::kCp[1][3], wbtest::kCp[1][4]}};
inline const double kTc3[3] = {647.3, 516.2, 562.1}, kPc3[3] = {22048.321, 6383.475, 4893.997};
inline const double kZc3[3] = {0.2294, 0.2484, 0.2712}, kOm3[3] = {0.344, 0.635, 0.212}, kMw3[3] = {18.015, 46.069, 78.114};

// The components of a database: water and benzene, or all three.
inline std::vector<int> members(bool ternary) { return ternary ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 2}; }

// UNIQUAC with an ideal vapour (107), set 1 without and set 2 with the
// liquid-liquid method; no free water; the liquid enthalpy by
// Peng-Robinson.
inline std::string description(bool ternary) {
  const std::vector<int> m = members(ternary);
  json comps = json::array(), pairs = json::object(), r = json::object(), q = json::object(), entries = json::array(),
       cp = json::array(), feed = json::object();
  for (int i : m) {
    comps.push_back({{"id", kIds[i]}, {"tc", kTc3[i]}, {"pc", kPc3[i]}, {"zc", kZc3[i]}, {"omega", kOm3[i]},
                     {"mw", kMw3[i]}});
    r[kIds[i]] = kR3[i];
    q[kIds[i]] = kQ3[i];
    entries.push_back({{"component", kIds[i]}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1},
                       {"factor", 0.001}, {"tmin", 200.0}, {"tmax", 560.0},
                       {"coefficients", {kVp3[i][0], kVp3[i][1], kVp3[i][2], kVp3[i][3], kVp3[i][4]}}});
    json coef = json::array({"zero@298.15", kCp3[i][0]});
    for (int k = 1; k < 5; ++k) coef.push_back(std::to_string(kCp3[i][k]) + "/" + std::to_string(k + 1));
    cp.push_back({{"component", kIds[i]}, {"form", 1}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", wbtest::kR},
                  {"tmin", 50.0}, {"tmax", 1000.0}, {"coefficients", coef}});
    feed[kIds[i]] = 1.0 / static_cast<double>(m.size());
    for (int j : m)
      if (j > i) pairs[std::string(kIds[i]) + "/" + kIds[j]] = {kA3[i][j], kA3[j][i]};
  }
  const json act{{"model", "UNIQUAC"}, {"pairs", pairs}, {"r", r}, {"q", q}};
  json sets = json::array();
  for (bool lle : {false, true}) {
    json codes{{"1", 403}, {"6", 102}, {"17", 107}}, options{{"1", 4}};
    if (lle) {
      codes["2"] = 403;
      options["2"] = 4;
    }
    sets.push_back({{"name", lle ? "UIDL" : "UID"},
                    {"codes", codes},
                    {"options", options},
                    {"method_data", json::array({{{"records", lle ? json{1, 2} : json{1}}, {"activity", act}},
                                                 {{"records", {6}}, {"eos", "PR"}}})}});
  }
  return json{{"name", "ACTV"},
              {"components", comps},
              {"method_sets", sets},
              {"correlations", json::array({{{"type", 1001}, {"set", 1}, {"entries", entries}},
                                            {{"type", 110}, {"set", 1}, {"entries", cp}}})},
              {"cases", json::array({{{"streams", json::array({{{"id", "F"}, {"method_set", 1}, {"temperature", 350.0},
                                                                {"pressure", 101.325}, {"flow", 1.0},
                                                                {"composition", feed}}})}}})}}
      .dump();
}

inline double psat(int i, double t) {
  const double* v = kVp3[i];
  return 0.001 * std::exp(v[0] + v[1] / t + v[2] * std::log(t) + v[3] * std::pow(t, v[4]));
}

// ln(x_i gamma_i Psat_i) of the liquid x (kPa), the model written out.
inline Vec lnfliq(bool ternary, const Vec& x, double t) {
  const std::vector<int> m = members(ternary);
  const std::size_t n = m.size();
  Vec r(n), q(n);
  for (std::size_t i = 0; i < n; ++i) {
    r[i] = kR3[m[i]];
    q[i] = kQ3[m[i]];
  }
  Vec g = uniquacref::lngamma(x, r.data(), q.data(),
                              [&](std::size_t i, std::size_t j) { return std::exp(-kA3[m[i]][m[j]] / t); });
  for (std::size_t i = 0; i < n; ++i) g[i] += std::log(x[i]) + std::log(psat(m[i], t));
  return g;
}

// The mole fractions of a product vector's amounts.
inline Vec fractions(const ufltest::Vector& v, std::size_t n) {
  Vec c(n);
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += c[i] = v[10 + i];
  for (double& e : c) e /= s;
  return c;
}

class Databases : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string dbs[2];
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("webuniquac");
    for (bool ternary : {false, true})
      dbs[ternary] = builtdb::write(description(ternary), (dir / (ternary ? "t" : "b")).string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  bool opened = false;
  void open(bool ternary) {
    if (opened) PACLOS();
    builtdb::open(dbs[ternary]);
    opened = true;
  }
  void TearDown() override {
    if (opened) PACLOS();
  }
};

}  // namespace webtest
