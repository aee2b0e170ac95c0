// Enthalpy, entropy and vapour-fraction flashes of nearly pure feeds and
// of a narrow-boiling pair, whose targets lie inside the jump of the
// property between the bubble and the dew point (a band of a tenth of a
// kelvin or less, where the enthalpy rises by the whole latent heat). The
// targets are set from the export's own bubble and dew points; each answer
// is checked on the published cubic equation written out in the test
// (cubicpoint.h): equal fugacities of its two phases, each phase stable
// (no trial phase below its tangent plane), the component balance, and the
// held enthalpy, entropy or vapour fraction met by its phase amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;

constexpr double kMissing = -1.5e35;

// The gas plant's components by position: N2, CO2, H2S, H2O, C1, C2, C3,
// IC4, NC4, ...
constexpr std::size_t kCo2 = 1, kC1 = 4, kC2 = 5, kC3 = 6, kIc4 = 7, kNc4 = 8;

// Isobutane and n-butane of the component library under Peng-Robinson
// (set 1, the library's k_ij) and Soave-Redlich-Kwong (set 2, all k_ij 0),
// with a stream of each set.
eostest::json butanes() {
  eostest::json comps = eostest::json::array({{{"id", "IC4"}, {"library", "IC4"}}, {{"id", "NC4"}, {"library", "NC4"}}});
  eostest::json sets = eostest::json::array(), streams = eostest::json::array();
  for (const char* eos : {"PR", "SRK"}) {
    const int code = std::string(eos) == "PR" ? 102 : 101;
    eostest::json data{{"records", {1, 6, 7, 9, 10, 11}}, {"eos", eos}, {"kij", "library"}};
    sets.push_back({{"name", eos},
                    {"codes", {{"1", code}, {"6", code}, {"7", code}, {"9", code}, {"10", code}, {"11", code}}},
                    {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
                    {"method_data", eostest::json::array({data})}});
    streams.push_back({{"id", eos}, {"method_set", static_cast<int>(sets.size())}, {"temperature", 350.0},
                       {"pressure", 1500.0}, {"flow", 1.0}, {"composition", {{"IC4", 0.5}, {"NC4", 0.5}}}});
  }
  return {{"name", "BUTANES"},
          {"components", comps},
          {"method_sets", sets},
          {"correlations", eostest::json::array({eostest::json{{"set", 1}, {"types", {110}}, {"library", true}}})},
          {"cases", eostest::json::array({eostest::json{{"streams", streams}}})}};
}

class NarrowBandTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs["BUTANES"] = builtdb::write(butanes().dump(), (dir / "butanes").string());
  }
};

bool isentropic(int type) { return type == 8 || type == 9; }
double enthalpy(const Vf& o) { return o.f[0] * o.h[0] + o.f[1] * o.h[1] + o.f[2] * o.h[2]; }
double entropy(const Vf& o) { return o.f[0] * o.s[0] + o.f[1] * o.s[1] + o.f[2] * o.s[2]; }

// The phase compositions of an answer over the components at keys.
Vec phase(const Vf& o, int k, const std::vector<std::size_t>& keys) {
  Vec c;
  for (std::size_t i : keys) c.push_back(o.c[k][i]);
  return c;
}

// An answer that is two phases in equilibrium on the equation: equal
// fugacities (within 1e-5 in ln f), each phase stable, the component
// balance of the feed z.
void equilibrium(const cubicpoint::Cubic& eos, const std::vector<std::size_t>& keys, const Vec& z, const Vf& o) {
  ASSERT_EQ(o.ierr, 0);
  ASSERT_GT(o.f[0], 0.0);
  ASSERT_GT(o.f[1], 0.0);
  EXPECT_EQ(o.f[2], 0.0);
  const Vec y = phase(o, 0, keys), x = phase(o, 1, keys);
  EXPECT_LE(eos.lnfgap(x, y, o.t, o.p), 1e-5) << "T " << o.t << " P " << o.p;
  EXPECT_GE(eos.mintpd(x, o.t, o.p), -1e-5) << "liquid unstable";
  EXPECT_GE(eos.mintpd(y, o.t, o.p), -1e-5) << "vapour unstable";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_NEAR(o.f[0] * y[i] + o.f[1] * x[i], z[keys[i]], 1e-12 + 1e-5 * z[keys[i]]) << "component " << keys[i];
  }
}

// One request: a binary feed (major, minor at fraction trace) on a stream's
// set at a pressure (types solving T) or temperature (types solving P);
// the target at `frac` of the jump between the bubble and the dew point.
struct Row {
  const char* db;
  const char* stream;
  std::size_t major, minor;
  double trace;
  bool pr;
  double fixed;  // P (kPa) for types 3, 9, 12; T (K) for types 2, 8
  int type;
  double frac;
};

void run(const Row& r, std::size_t ncomp) {
  // The butanes' database holds isobutane and n-butane in that order.
  const bool gasplant = std::string(r.db) == "GASPLANT";
  const std::vector<std::size_t> keys = gasplant ? std::vector<std::size_t>{r.major, r.minor} : std::vector<std::size_t>{0, 1};
  const cubicpoint::Cubic eos = gasplant ? gasplantpr::cubic({r.major, r.minor}) : gasplantpr::cubic({kIc4, kNc4}, r.pr);
  const bool pressure = r.type == 2 || r.type == 8;
  VfIn base;
  base.id = r.stream;
  base.z.assign(ncomp, 0.0);
  base.z[r.major] = 1.0 - r.trace;
  base.z[r.minor] = r.trace;
  if (pressure) {
    base.t = r.fixed;
    base.p = kMissing;
  } else {
    base.p = r.fixed;
    base.t = kMissing;
  }
  VfIn b = base, d = base;
  b.type = pressure ? 6 : 7;
  d.type = pressure ? 4 : 5;
  const Vf bub = vfltest::vflash(b), dew = vfltest::vflash(d);
  ASSERT_EQ(bub.ierr, 0);
  ASSERT_EQ(dew.ierr, 0);
  // The vapour's heat capacity from two isothermal flashes 1 K apart above the dew point.
  double scale = 0.0;
  if (!isentropic(r.type)) {
    VfIn tp = base;
    tp.type = 1;
    tp.t = dew.t + 1.0;
    tp.p = dew.p;
    const double h1 = enthalpy(vfltest::vflash(tp));
    tp.t += 1.0;
    scale = 50.0 * (enthalpy(vfltest::vflash(tp)) - h1);
  }
  VfIn in = base;
  in.type = r.type;
  const double lo = isentropic(r.type) ? entropy(bub) : enthalpy(bub), hi = isentropic(r.type) ? entropy(dew) : enthalpy(dew);
  const double target = lo + r.frac * (hi - lo);
  (isentropic(r.type) ? in.s : in.h) = target;
  if (r.type == 12) {
    in.iesti = 0;
    in.vfrac = r.frac;
    in.tol = 1e-4;
    in.maxit = 100;
  }
  // From a missing start and from the bubble point.
  for (const double start : {kMissing, pressure ? bub.p : bub.t}) {
    SCOPED_TRACE(std::string(pressure ? "from P " : "from T ") + std::to_string(start));
    (pressure ? in.p : in.t) = start;
    const Vf o = vfltest::vflash(in);
    if (r.type == 12 && r.frac == 0.0 && o.ierr == 0 && o.f[0] == 0.0) {
      // All liquid: the feed itself, stable, with the bubble point's
      // enthalpy (the search's lower limit) to the flash's own test.
      EXPECT_NEAR(o.f[1], 1.0, 1e-12);
      EXPECT_GE(eos.mintpd(phase(o, 1, keys), o.t, o.p), -1e-5) << "liquid unstable";
      EXPECT_NEAR(enthalpy(o), enthalpy(bub), 2e-5 * std::max(std::fabs(enthalpy(bub)), scale));
      continue;
    }
    equilibrium(eos, keys, in.z, o);
    if (r.type == 12) {
      EXPECT_NEAR(o.f[0], r.frac, in.tol);
    } else {
      // The flash's own test: 1e-5 (doubled for two phases) of the target,
      // an enthalpy's scale at least 50 times the vapour's heat capacity.
      EXPECT_NEAR(isentropic(r.type) ? entropy(o) : enthalpy(o), target, 2e-5 * std::max(std::fabs(target), scale));
    }
  }
}

// Propane with traces of ethane or n-butane and carbon dioxide with a trace
// of methane on the gas plant's Peng-Robinson set (the set of its stream
// WELL-01): at 500 kPa propane with 0.1 % ethane boils from 274.83 to
// 274.91 K, at 7.7 kPa from 184.82 to 184.98 K; carbon dioxide with 1e-4
// methane at 88.155 kPa within 0.01 K of 182.68 K; and isobutane with
// 0.1 % of n-butane, n-butane with 0.1 % of isobutane under
// Soave-Redlich-Kwong.
TEST_F(NarrowBandTest, NearlyPureFeedsInsideTheirLatentHeat) {
  const Row rows[] = {
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 3, 0.05},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 3, 0.5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 7.7083, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 9, 0.5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 274.86, 2, 0.75},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 274.86, 8, 0.25},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 12, 0.5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 500.0, 3, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 500.0, 3, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 1500.0, 9, 0.95},
      {"GASPLANT", "WELL-01", kCo2, kC1, 1e-4, true, 88.155, 3, 0.5},
      {"BUTANES", "SRK", 0, 1, 1e-3, false, 500.0, 3, 0.5},
      {"BUTANES", "SRK", 1, 0, 1e-3, false, 340.0, 2, 0.25},
  };
  std::string db;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.db) + " type " + std::to_string(r.type) + " minor " + std::to_string(r.minor) +
                 " x " + std::to_string(r.trace) + " at " + std::to_string(r.fixed) + " frac " +
                 std::to_string(r.frac));
    if (db != r.db) open(db = r.db);
    run(r, db == "GASPLANT" ? 13 : 2);
  }
}

// The rows on the gas plant's set.
void gasplantrows(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " minor " + std::to_string(r.minor) + " x " +
                 std::to_string(r.trace) + " at " + std::to_string(r.fixed) + " frac " + std::to_string(r.frac));
    run(r, 13);
  }
}

// Propane with 1e-6 of ethane or n-butane near the ends of the jump (a
// band of 1.6e-4 K with 1e-6 ethane at 500 kPa, where a plain isothermal
// flash finds one phase), by enthalpy and by entropy, solving T and P;
// propane with 0.1 % ethane at 50 and 1,000 kPa, and its vapour fraction 0
// with the bubble and dew points as the search's limits.
TEST_F(NarrowBandTest, NearlyPureFeedsNearTheEndsOfTheJump) {
  open("GASPLANT");
  gasplantrows({
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 500.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 150.0, 9, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 221.9, 8, 0.95},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-6, true, 500.0, 3, 0.05},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-6, true, 258.9, 2, 0.05},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 1000.0, 3, 0.05},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 1000.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 50.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 12, 0.0},
  });
}

// Propane with 0.1 % n-butane by entropy, solving T and P, from half to
// 0.95 of propane's critical temperature: each answer meets its entropy to
// the flash's own test.
TEST_F(NarrowBandTest, PropaneWithButaneByEntropy) {
  open("GASPLANT");
  gasplantrows({
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 7.66, 9, 0.05},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 150.6, 9, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 2114.0, 9, 0.95},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 203.4, 8, 0.95},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 295.9, 8, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 351.3, 8, 0.05},
  });
}

// Isobutane and n-butane 0.5/0.5, whose bubble and dew points lie within a
// kelvin, under both equations, at pressures where they boil from 326 K
// to 404 K.
TEST_F(NarrowBandTest, NarrowBoilingPairInsideItsBand) {
  open("BUTANES");
  const Row rows[] = {
      {"BUTANES", "SRK", 0, 1, 0.5, false, 1900.0, 3, 0.5},  {"BUTANES", "SRK", 0, 1, 0.5, false, 3300.0, 3, 0.25},
      {"BUTANES", "SRK", 0, 1, 0.5, false, 2500.0, 9, 0.75}, {"BUTANES", "SRK", 0, 1, 0.5, false, 385.0, 2, 0.5},
      {"BUTANES", "SRK", 0, 1, 0.5, false, 1900.0, 12, 0.5}, {"BUTANES", "PR", 0, 1, 0.5, true, 800.0, 3, 0.5},
      {"BUTANES", "PR", 0, 1, 0.5, true, 800.0, 9, 0.05},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stream) + " type " + std::to_string(r.type) + " at " + std::to_string(r.fixed) +
                 " frac " + std::to_string(r.frac));
    run(r, 2);
  }
}

}  // namespace
