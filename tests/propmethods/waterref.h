// Water and steam reference values of IAPWS-95 (waterref.tsv, written once
// by tools/waterref/genwater.py) and a small caller of WPROP for the tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "propmethods/wprop.h"

namespace watertest {

struct SatRow {
  double a, b, slope;  // psat: T K, P kPa; tsat: P kPa, T K, d(ln Psat)/dT 1/K
};

struct StateRow {
  int phase;  // propmethods::kWpSteam or kWpLiquid
  double t, p, v, h, s, cp;  // K, kPa, m3/kg, kJ/kg, kJ/(kg K), kJ/(kg K)
};

// Steam asked for at pask above its vapour pressure, and the vapour at the
// routine's (Antoine) vapour pressure p, where it takes the enthalpy and
// entropy of such steam.
struct CappedRow {
  double t, pask, p, v, h, s, cp;
};

struct WaterRef {
  std::vector<SatRow> psat, tsat;
  std::vector<StateRow> states;
  std::vector<CappedRow> capped;
};

inline const WaterRef& waterref() {
  static const WaterRef ref = [] {
    WaterRef r;
    std::ifstream in(std::string(MEVLON_SOURCE_DIR) + "/tests/propmethods/waterref.tsv");
    EXPECT_TRUE(in.good());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream f(line);
      std::string kind;
      f >> kind;
      if (kind == "psat" || kind == "tsat") {
        SatRow s{};
        f >> s.a >> s.b;
        if (kind == "tsat") f >> s.slope;
        (kind == "psat" ? r.psat : r.tsat).push_back(s);
      } else if (kind == "capped") {
        CappedRow c{};
        f >> c.t >> c.pask >> c.p >> c.v >> c.h >> c.s >> c.cp;
        r.capped.push_back(c);
      } else {
        StateRow s{};
        s.phase = kind == "steam" ? propmethods::kWpSteam : propmethods::kWpLiquid;
        f >> s.t >> s.p >> s.v >> s.h >> s.s >> s.cp;
        r.states.push_back(s);
      }
    }
    return r;
  }();
  return ref;
}

// The molar mass WPROP converts with.
inline constexpr double kMw = 18.015;

struct Wp {
  double value, deriv;
};

// WPROP without trace, on unit 6, with the given method words and reference pressure.
inline Wp wprop(int32_t iprop, int32_t w4, double t, double p, int32_t phase, int32_t w3 = 0, double pref = 0.0) {
  Wp r{-1.0, -1.0};
  propmethods::WPROP(iprop, w4, t, p, r.value, r.deriv, phase, w3, 0, 6, pref);
  return r;
}

}  // namespace watertest
