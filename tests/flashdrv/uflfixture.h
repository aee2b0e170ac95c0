// Test support for the stream-vector flash: databases of the two cubic
// reference binaries (tests/kvalfug/data/cubic_systems.json), each with a
// Peng-Robinson set (1) and a Soave-Redlich-Kwong set (2) under the Wilson
// K-value estimate (K option digit 2: the components carry no vapour
// pressure correlation), a set (3) of the add-on package's K-values, and the reference's ideal-gas heat capacities, and a case with one stream and a flash unit of set 2; feed vectors in unit set 5
// built from internal values; the reference T-P flashes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "access/uomconvert.h"
#include "flashdrv/uflsh.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "mevlon511.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"

namespace ufltest {

using Vec = std::vector<double>;
using Vector = std::array<float, flashdrv::kVectorWords>;

inline double toset5(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 1, 5); }
inline double fromset5(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 5, 1); }

// A feed of total rate kmol/h... in internal units: rate, T (K), P (kPa),
// enthalpy flow (kJ/h per the internal duty unit), mole fractions.
inline Vector feed(double rate, double t, double p, const Vec& z, double hflow = 0.0) {
  Vector v{};
  v[0] = static_cast<float>(toset5(rate, 31));
  v[1] = static_cast<float>(toset5(t, 1));
  v[2] = static_cast<float>(toset5(p, 4));
  v[3] = static_cast<float>(toset5(hflow, 26) * 1000.0);
  for (std::size_t i = 0; i < z.size(); ++i) v[10 + i] = static_cast<float>(v[0] * z[i]);
  return v;
}

// The products of one flash.
struct Products {
  Vector vap{}, liq{}, wat{};
  std::array<float, flashdrv::kVectorComps> k{};
  int32_t status = -1, inner = 0;
};

inline Products flash(const Vector& f, int32_t type, int32_t set) {
  Products r;
  flashdrv::uflshset(f.data(), r.vap.data(), r.liq.data(), r.wat.data(), r.k.data(), type, r.status, set, &r.inner);
  return r;
}

// A flash's status where an answer of one or two phases exists (answered)
// or none does: 0 there, a failure elsewhere. True where it answered.
inline bool answers(const Products& o, bool answered) {
  if (o.status != flashdrv::kUflOk) {
    EXPECT_EQ(o.status, flashdrv::kUflFailed);
    EXPECT_FALSE(answered);
    return false;
  }
  EXPECT_TRUE(answered);
  return true;
}

// The reference T-P flashes.
using Ref = cubicref::Flash;

inline const eostest::System* systems[] = {&eostest::kC2Nc7, &eostest::kCo2C3};

// The description of a binary's database.
inline eostest::json dbdescription(const eostest::System& s) {
  eostest::json d = eostest::description(s);
  const bool co2 = &s == &eostest::kCo2C3;
  d["method_sets"] = eostest::json::array();
  for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
    eostest::json m = eostest::methodset(s, *e, eostest::quadratic(*e), e->name);
    m["options"] = {{"1", 2}, {"10", 3}, {"11", 3}};  // entropies: ideal gas plus the departure
    d["method_sets"].push_back(m);
  }
  // Set 3: K-values of the add-on package (absent from this system).
  d["method_sets"].push_back({{"name", "PACKAGE"}, {"codes", {{"1", 601}}}});
  // The ideal-gas heat capacities Cp/R = a + b T + c T^2 + d T^3 + e T^4 of
  // the reference (cubic_systems.json), as enthalpies from 298.15 K.
  const double cp[2][2][5] = {{{4.178, -0.004427, 5.66e-05, -6.651e-08, 2.487e-11},
                               {9.634, 0.004156, 0.00015494, -2.0066e-07, 7.77e-11}},
                              {{3.259, 0.001356, 1.502e-05, -2.374e-08, 1.056e-11},
                               {3.847, 0.005131, 6.011e-05, -7.893e-08, 3.079e-11}}};
  eostest::json entries = eostest::json::array();
  for (int i = 0; i < 2; ++i) {
    const double* c = cp[co2 ? 1 : 0][i];
    eostest::json coef = eostest::json::array({"zero@298.15", c[0]});
    for (int k = 1; k < 5; ++k) {
      std::ostringstream term;
      term << std::setprecision(17) << c[k] << "/" << k + 1;
      coef.push_back(term.str());
    }
    entries.push_back({{"component", i == 0 ? s.id1 : s.id2}, {"form", 1}, {"unit", "K"}, {"log", 1}, {"basis", 1},
                       {"factor", 8.314471}, {"tmin", 50.0}, {"tmax", 1000.0}, {"coefficients", coef}});
  }
  d["correlations"] = eostest::json::array({{{"type", 110}, {"set", 1}, {"entries", entries}}});
  d["cases"] = eostest::json::array(
      {{{"streams", eostest::json::array({{{"id", "FEED"}, {"temperature", 300.0}, {"pressure", 1000.0}, {"flow", 1.0},
                                           {"composition", {{s.id1, 0.5}, {s.id2, 0.5}}}}})}}});
  // A flash unit whose data names set 2 in its first integer word.
  d["cases"][0]["units"] = eostest::json::array(
      {{{"id", "FL-1"}, {"type", 10001}, {"flags", 11},
        {"data", {{"integer", {{"1", {2}}}}, {"at", {{"R109", {{"4", 251.5}}}}}}}}});
  return d;
}

// A fixture: both databases written once per program; a test opens one.
class UflshTest : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::map<std::string, std::string> dbs;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsh");
    for (const eostest::System* s : systems) dbs[s->name] = 
        builtdb::write(dbdescription(*s).dump(), (dir / s->name).string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  bool opened = false;
  void open(const eostest::System& s) { open(s.name); }
  // A database of dbs by its name.
  void open(const std::string& name) {
    if (opened) PACLOS();
    builtdb::open(dbs[name]);
    opened = true;
  }
  void TearDown() override {
    if (opened) PACLOS();
  }
};

// ln phi of a phase composition by the loaded set, real roots only, no
// derivatives asked; z (when given) receives the phase's Z.
inline Vec lnphi(bool vapour, const Vec& c, double t, double p, double* z = nullptr) {
  const auto n = static_cast<int32_t>(c.size());
  Vec out(c.size());
  double zf = 0.0;
  int32_t st = 0, num = 0;
  const std::vector<int32_t> flags(c.size(), 1);
  propmethods::METHODDATA.iseudi = 1;
  if (vapour) {
    kvalfug::FVCALC(n, c, out, t, p, zf, 0, flags, 0, st, num);
  } else {
    kvalfug::FLCALC(n, c, out, t, p, zf, 0, flags, 0, st, num);
  }
  propmethods::METHODDATA.iseudi = 0;
  EXPECT_EQ(st, 0);
  if (z != nullptr) *z = zf;
  return out;
}

}  // namespace ufltest
