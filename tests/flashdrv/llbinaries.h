// Test support: cold binaries whose liquid splits in two under the cubic
// equations, and their databases with sets that have a liquid-liquid method.
#pragma once

#include <string>

#include "vflfixture.h"

namespace llbinaries {

// Tc (K), Pc (kPa), acentric factor and k_ij of the binaries.
inline const eostest::System kN2C3{"N2-C3", "NITROGEN", "PROPANE", {126.161, 369.8}, {3394.4, 4245.5}, {0.04, 0.152}, 0.0878};
inline const eostest::System kC2Co2{"C2-CO2", "ETHANE", "CO2", {305.4, 304.2}, {4883.9, 7376.5}, {0.098, 0.225}, 0.13};
inline const eostest::System kC1H2s{"C1-H2S", "METHANE", "H2S", {190.555, 373.1}, {4598.84, 8963.0}, {0.01131, 0.100}, 0.08};

// A binary's database: sets 1 and 2 of vflfixture.h (Peng-Robinson and
// Soave-Redlich-Kwong), set 3 the package's, sets 4 and 5 the first two
// with their method as the liquid-liquid one.
inline eostest::json description(const eostest::System& s) {
  eostest::json d = vfltest::binary(s);
  for (int k = 0; k < 2; ++k) {
    eostest::json m = d["method_sets"][k];
    const int code = m["codes"]["1"].get<int>();
    m["name"] = std::string(k == 0 ? "PR" : "SRK") + "-LL";
    m["codes"]["2"] = code;
    m["method_data"][0]["records"].push_back(2);
    d["method_sets"].push_back(m);
  }
  return d;
}

}  // namespace llbinaries
