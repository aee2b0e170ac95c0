// Test support for the equation-of-state route: databases written by the
// builder with one cubic method set per (equation, method code) for the two
// reference binaries (tests/kvalfug/data/cubic_systems.json), opened through
// the exports; the route run on the block of a set; the reference rows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../kvalfug/cubicref.h"
#include "builtdb.h"
#include "descjson.h"
#include "mevlon511.h"
#include "propmethods/eosroute.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"

namespace eostest {

using json = descjson::Value;

using builtdb::source;

// Exact critical constants of the two equations (cubic_systems.json).
struct Eos {
  const char* name;
  double omegaa, omegab;
};
inline const Eos kSrk{"SRK", 0.4274802335403413, 0.0866403499649577};
inline const Eos kPr{"PR", 0.45723552892138225, 0.07779607390388849};

// The codes whose sets the databases hold for an equation: the quadratic
// rule under the equation's own codes (101 Soave-Redlich-Kwong; 102 and 124
// Peng-Robinson), every other rule with both equations.
inline const std::vector<int> kPrCodes = {102, 108, 111, 114, 116, 117, 121, 122, 124, 502, 510};
inline const std::vector<int> kSrkCodes = {101, 108, 111, 114, 116, 117, 121, 122, 502, 510};
inline bool is_srk(const Eos& e) { return std::string(e.name) == "SRK"; }
inline const std::vector<int>& codes(const Eos& e) { return is_srk(e) ? kSrkCodes : kPrCodes; }

// The quadratic-rule code of an equation: 101 or 102.
inline int quadratic(const Eos& e) { return is_srk(e) ? 101 : 102; }

struct System {
  std::string name, id1, id2;
  double tc[2], pc[2], w[2], kij;
};
inline const System kC2Nc7{"C2-NC7", "ETHANE", "HEPTANE", {305.32, 540.2}, {4872.0, 2740.0}, {0.099, 0.35}, 0.01};
inline const System kCo2C3{"CO2-C3", "CO2", "PROPANE", {304.12, 369.83}, {7374.0, 4248.0}, {0.225, 0.152}, 0.13};

// Set number of an (equation, code) of codes(e): the PR sets in the order of
// kPrCodes, then the SRK sets.
inline int32_t setnumber(const Eos& e, int code) {
  const std::vector<int>& list = codes(e);
  const auto at = std::find(list.begin(), list.end(), code);
  EXPECT_NE(at, list.end()) << e.name << " has no set of code " << code;
  return 1 + static_cast<int32_t>(at - list.begin()) + (is_srk(e) ? static_cast<int32_t>(kPrCodes.size()) : 0);
}

inline json methodset(const System& s, const Eos& e, int code, const std::string& name, bool designated = false) {
  json data{{"records", {1, 6, 7, 9, 10, 11}}, {"eos", e.name},       {"code", code},
            {"omega_a", e.omegaa},              {"omega_b", e.omegab}, {"kij", {{s.id1 + "/" + s.id2, s.kij}}}};
  if (designated) data["designated"] = {s.id2};
  return json{{"name", name},
              {"codes", {{"1", code}, {"6", code}, {"7", code}, {"9", code}, {"10", code}, {"11", code}}},
              {"method_data", json::array({data})}};
}

// The PR set of code 122 whose second component is designated.
inline const int32_t kAssocSet = static_cast<int32_t>(kPrCodes.size() + kSrkCodes.size()) + 1;

inline json description(const System& s) {
  json sets = json::array();
  for (const Eos* e : {&kPr, &kSrk})
    for (int code : codes(*e)) sets.push_back(methodset(s, *e, code, std::string(e->name) + "-" + std::to_string(code)));
  sets.push_back(methodset(s, kPr, 122, "PR-122-ASSOC", true));  // set kAssocSet
  json comps = json::array();
  for (int i = 0; i < 2; ++i)
    comps.push_back(
        {{"id", i == 0 ? s.id1 : s.id2}, {"tc", s.tc[i]}, {"pc", s.pc[i]}, {"omega", s.w[i]}, {"mw", 50.0}});
  return json{{"name", "EOS"}, {"components", comps}, {"method_sets", sets}};
}

// Output storage of one route call.
struct Out {
  std::vector<double> lnphi, dt, dp, dn, dh, dz;
  kvalfug::CubicOut out;
  explicit Out(std::size_t n) : lnphi(n), dt(n), dp(n), dn(n * n), dh(n), dz(n) {
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    out.dlnphidp = dp;
    out.dlnphidn = dn;
    out.dhrdn = dh;
    out.dzdn = dz;
  }
  Out(const Out&) = delete;
};

class EosRouteTest : public builtdb::BuiltDbTest {
 protected:
  // Writes the database of a description and opens it.
  void open(const json& desc, const std::string& sub) { openbuilt(desc.dump(), sub); }

  // Selects a set and loads its vapour-enthalpy block (position 7).
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    propmethods::MDVAPH();
    propmethods::METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
    propmethods::METHODDATA.iseudi = 1;
  }

  static int32_t route(int code, int phase, int level, double t, double p, const std::vector<double>& y, Out& o,
                       propmethods::EosCaller caller = propmethods::EosCaller::Dispatcher) {
    int32_t status = -1;
    propmethods::EOSROUTE({.code = code, .phase = phase, .level = level, .nc = static_cast<int32_t>(y.size()), .t = t,
                           .p = p, .y = y, .request = 0, .caller = caller},
                          o.out, status);
    return status;
  }

  // d ln phi/dP and n d ln phi_i/dn_j of the result o of the binary y
  // against central differences of the route at level 1: P changed by a
  // relative 1e-6, one mole number by 1e-6 with the composition renormalised.
  static void expect_pn_derivatives(int code, int phase, double t, double p, const std::vector<double>& y,
                                    const Out& o) {
    Out up(2), dn(2);
    route(code, phase, 1, t, p * (1 + 1e-6), y, up);
    route(code, phase, 1, t, p * (1 - 1e-6), y, dn);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.dp[i], (up.lnphi[i] - dn.lnphi[i]) / (2e-6 * p), 1e-8);
    for (int j = 0; j < 2; ++j) {
      const double e = 1e-6;
      std::vector<double> np = y, nm = y;
      np[static_cast<std::size_t>(j)] += e;
      nm[static_cast<std::size_t>(j)] -= e;
      const double sp = np[0] + np[1], sm = nm[0] + nm[1];
      for (double& v : np) v /= sp;
      for (double& v : nm) v /= sm;
      route(code, phase, 1, t, p, np, up);
      route(code, phase, 1, t, p, nm, dn);
      for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(o.dn[static_cast<std::size_t>(2 * j + i)], (up.lnphi[i] - dn.lnphi[i]) / (2 * e), 1e-6) << i << j;
    }
  }
};

// A row of the reference values (cubic_phase_props.csv).
using Row = cubicref::Row;
inline std::vector<Row> reference_rows() { return cubicref::rows(); }

inline double rel(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

}  // namespace eostest
