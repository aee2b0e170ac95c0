// The stream-vector flash at a given temperature and pressure close to a
// critical line, or next to a dew point: states where the general flash's
// K/R scheme stopped on its K-value test at a split whose phases'
// fugacities were 7e-4 to 6e-3 apart in ln f, many of them beside a stable
// one phase. Found by sweeps under both equations: methane/n-decane
// 0.25/0.75, 0.5/0.5 and 0.9/0.1 from 300 to 620 K and 2,000 to 42,000 kPa;
// the reference binaries ethane/n-heptane and carbon dioxide/propane at
// their two feeds (tests/kvalfug/data/cubic_systems.json) from 300 to 560 K
// and 220 to 372 K; an eleven-component natural gas from 200 to 300 K and
// 4,000 to 16,000 kPa. The two-phase flash (flash algorithm option 2,
// run-control word 41) stopped on its own K test at splits up to 1e-3 apart
// in ln f in the same sweeps, 365 of 4428 splits above 1e-4. The same
// sweeps on a grid shifted by half a step gave further states whose
// general-flash splits passed the check 1e-4 to 3.4e-3 apart. Each answers
// one phase, or a split with equal fugacities (the set's own ln phi on the
// returned compositions, real roots) and closed component balances. Bubble
// temperatures where no bubble point exists fail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simdb/runswitches.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

constexpr int kAlgorithmWord = 41;  // the isothermal flash's algorithm option

// Set 1 Peng-Robinson, set 2 Soave-Redlich-Kwong, each with the Wilson
// K-values as its estimate and the interaction parameters kij.
json cubicsets(const json& kij) {
  json sets = json::array();
  for (const char* eos : {"PR", "SRK"})
    sets.push_back({{"name", eos},
                    {"codes", {{"1", std::string(eos) == "PR" ? 102 : 101}}},
                    {"options", {{"1", 2}}},
                    {"method_data", json::array({json{{"records", {1}}, {"eos", eos}, {"kij", kij}}})}});
  return sets;
}

// Methane and n-decane: Tc (K), Pc (kPa) and acentric factor of the PSRK
// appendix (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157); k_ij
// 0.0411, the Peng-Robinson value of Knapp et al. (1982) (data/cubic_kij.tsv),
// taken for both equations.
json methanedecane() {
  json comps = json::array();
  comps.push_back({{"id", "C1"}, {"tc", 190.6}, {"pc", 4600.155}, {"omega", 0.008}, {"mw", 16.043}});
  comps.push_back({{"id", "NC10"}, {"tc", 617.9}, {"pc", 2099.454}, {"omega", 0.49}, {"mw", 142.286}});
  return {{"name", "C1NC10"}, {"components", comps}, {"method_sets", cubicsets({{"C1/NC10", 0.0411}})}};
}

// A natural gas of the components of data/components.tsv with the
// published interaction parameters of data/cubic_kij.tsv.
const char* const kGasKeys[] = {"N2", "CO2", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6", "NC8"};
const Vec kGas{0.01, 0.02, 0.84, 0.06, 0.03, 0.008, 0.012, 0.005, 0.005, 0.006, 0.004};
json naturalgas() {
  json comps = json::array();
  for (const char* k : kGasKeys) comps.push_back({{"id", k}, {"library", k}});
  return {{"name", "GAS"}, {"components", comps}, {"method_sets", cubicsets("library")}};
}

// The databases of the fixture (the reference binaries with their sets 1
// PR and 2 SRK), methane/n-decane and the natural gas.
class SplitCheckTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    UflshTest::SetUpTestSuite();
    dbs["C1NC10"] = builtdb::write(methanedecane().dump(), (dir / "c1nc10").string());
    dbs["GAS"] = builtdb::write(naturalgas().dump(), (dir / "gas").string());
  }
  void openkey(const std::string& key) {
    if (opened) PACLOS();
    builtdb::open(dbs[key]);
    opened = true;
  }
};

// A state: the database, the set, the feed, T (K), P (kPa), the ln f
// apart of the split answered before (for the record) and the flash
// algorithm option.
struct State {
  const char* db;
  int32_t set;
  Vec z;
  double t, p, apart;
  int32_t option = 0;
};
const State kStates[] = {
    {"C1NC10", 1, {0.5, 0.5}, 596.0, 9000.0, 2.47e-3},    {"C1NC10", 2, {0.5, 0.5}, 592.0, 8500.0, 2.24e-3},
    {"C1NC10", 2, {0.5, 0.5}, 604.0, 9000.0, 1.44e-3},    {"C1NC10", 2, {0.5, 0.5}, 612.0, 9500.0, 7.68e-4},
    {"C1NC10", 1, {0.25, 0.75}, 596.0, 5000.0, 7.30e-4},  {"C1NC10", 1, {0.9, 0.1}, 344.0, 37500.0, 6.19e-3},
    {"C1NC10", 2, {0.9, 0.1}, 356.0, 41500.0, 4.68e-3},   {"C1NC10", 1, {0.9, 0.1}, 340.0, 40000.0, 4.58e-3},
    {"C1NC10", 1, {0.9, 0.1}, 348.0, 41000.0, 4.31e-3},   {"C2-NC7", 1, {0.6, 0.4}, 472.0, 7750.0, 2.30e-3},
    {"C2-NC7", 2, {0.6, 0.4}, 472.0, 7500.0, 2.28e-3},    {"C2-NC7", 1, {0.2, 0.8}, 528.0, 4000.0, 1.76e-3},
    {"CO2-C3", 2, {0.5, 0.5}, 361.0, 8900.0, 1.39e-3},    {"CO2-C3", 1, {0.5, 0.5}, 335.0, 6400.0, 1.13e-3},
    {"GAS", 1, kGas, 244.0, 11750.0, 6.18e-3},            {"GAS", 1, kGas, 248.0, 12500.0, 5.95e-3},
    {"GAS", 2, kGas, 244.0, 11750.0, 5.13e-3},            {"GAS", 2, kGas, 280.0, 13500.0, 2.13e-3},
    {"C1NC10", 1, {0.5, 0.5}, 564.0, 11000.0, 4.10e-4, 2},   {"C1NC10", 2, {0.5, 0.5}, 570.0, 11000.0, 4.67e-4, 2},
    {"C1NC10", 1, {0.25, 0.75}, 602.0, 4500.0, 3.18e-4, 2},  {"C1NC10", 2, {0.25, 0.75}, 604.0, 4500.0, 3.85e-4, 2},
    {"C1NC10", 1, {0.9, 0.1}, 380.0, 35500.0, 9.90e-4, 2},   {"C1NC10", 2, {0.9, 0.1}, 352.0, 39000.0, 9.93e-4, 2},
    {"C2-NC7", 1, {0.6, 0.4}, 454.0, 7750.0, 3.26e-4, 2},    {"C2-NC7", 2, {0.6, 0.4}, 462.0, 7625.0, 3.40e-4, 2},
    {"C2-NC7", 1, {0.2, 0.8}, 526.0, 3800.0, 3.07e-4, 2},    {"C2-NC7", 2, {0.2, 0.8}, 524.0, 4000.0, 2.86e-4, 2},
    {"GAS", 1, kGas, 244.0, 11000.0, 9.79e-4, 2},            {"GAS", 2, kGas, 248.0, 11500.0, 9.90e-4, 2},
    // Splits that the check took as they stood: reached after many relaxed
    // passes, whose last K change (4e-6 to 2e-5) was no measure of the
    // remaining error; one (PR ethane/n-heptane at 436 K) within 1e-4 on
    // compositions whose sums were 9e-6 apart but not once each is scaled to
    // 1; and one (option 2) left 2.4e-4 apart after the substitution passes
    // that were to settle it.
    {"C2-NC7", 1, {0.6, 0.4}, 442.0, 7625.0, 4.13e-4},       {"C2-NC7", 2, {0.6, 0.4}, 446.0, 7625.0, 3.56e-4},
    {"C2-NC7", 1, {0.6, 0.4}, 436.0, 7500.0, 1.08e-4},       {"C1NC10", 1, {0.9, 0.1}, 304.0, 34500.0, 3.49e-4},
    {"C1NC10", 2, {0.9, 0.1}, 306.0, 34250.0, 5.64e-4},      {"C1NC10", 2, {0.9, 0.1}, 308.0, 36500.0, 3.38e-4},
    {"C1NC10", 2, {0.5, 0.5}, 558.0, 11500.0, 2.47e-4},      {"GAS", 1, kGas, 226.0, 8875.0, 3.40e-3},
    {"GAS", 2, kGas, 250.0, 11125.0, 4.51e-4},               {"GAS", 2, kGas, 238.0, 10625.0, 2.39e-4, 2},
    // Option 2 splits the general flash answered after the two-phase flash
    // failed, stopping at its second K/R iteration: the check predicted the
    // next K change from the first pass's step, measured from empty stores,
    // and took them as they stood.
    {"C1NC10", 2, {0.9, 0.1}, 340.0, 40000.0, 2.43e-4, 2},   {"C1NC10", 2, {0.9, 0.1}, 370.0, 38750.0, 3.30e-4, 2},
    {"C1NC10", 1, {0.9, 0.1}, 338.0, 38250.0, 2.60e-4, 2},
};

TEST_F(SplitCheckTest, AnswersOnePhaseOrASplitOfEqualFugacities) {
  std::string current;
  for (const State& s : kStates) {
    SCOPED_TRACE(std::string(s.db) + (s.set == 1 ? " PR" : " SRK") + " z1 " + std::to_string(s.z[0]) + " T " +
                 std::to_string(s.t) + " P " + std::to_string(s.p) + " option " + std::to_string(s.option));
    if (current != s.db) openkey(current = s.db);
    const std::size_t n = s.z.size();
    const Vector f = feed(1.0, s.t, s.p, s.z);
    simdb::runswitch(kAlgorithmWord) = s.option;
    const Products o = flash(f, 1, s.set);
    simdb::runswitch(kAlgorithmWord) = 0;
    ASSERT_EQ(o.status, 0);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i], f[10 + i], 2e-6 * f[0]) << i;
    if (!(o.vap[0] > 0.0f && o.liq[0] > 0.0f)) continue;
    Vec y(n), x(n);
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = o.vap[10 + i] / o.vap[0];
      x[i] = o.liq[10 + i] / o.liq[0];
    }
    const Vec lv = lnphi(true, y, s.t, s.p), ll = lnphi(false, x, s.t, s.p);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 1e-4) << i;
  }
}

// Bubble temperatures of 0.9/0.1 under Peng-Robinson from a missing start
// at 520 and 2450 kPa: the search met an incipient vapour of nearly pure
// methane with equal fugacities at 135.5 and 169.5 K and answered it, while
// the liquid feed is itself unstable there (a vapour trial below its
// tangent plane, computed here with the set's ln phi); no bubble
// temperature exists at these pressures. The requests fail.
TEST_F(SplitCheckTest, NoBubbleTemperatureWhereTheLiquidSplits) {
  openkey("C1NC10");
  const Vec z{0.9, 0.1};
  const struct {
    double p, t;  // the pressure, and the temperature answered before
  } cases[] = {{520.0, 135.5}, {2450.0, 169.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + " kPa");
    // The liquid feed at the old answer: successive substitution of a
    // vapour trial w from pure methane, ln W_i = ln z_i + ln phi_i^L(z) -
    // ln phi_i^V(w); its modified distance 1 - sum W.
    int32_t a = 0, b = 0, d = 0, e = 0;
    propmethods::THSETSELECT(a, b, d, e, 1);
    const Vec lz = lnphi(false, z, c.t, c.p);
    Vec w{0.999, 0.001}, big(2);
    for (int pass = 0; pass < 200; ++pass) {
      const Vec lw = lnphi(true, w, c.t, c.p);
      for (std::size_t i = 0; i < 2; ++i) big[i] = std::exp(std::log(z[i]) + lz[i] - lw[i]);
      for (std::size_t i = 0; i < 2; ++i) w[i] = big[i] / (big[0] + big[1]);
    }
    EXPECT_LT(1.0 - big[0] - big[1], -1e-4);
    Vector f = feed(1.0, 300.0, c.p, z);
    f[1] = -1.5e35f;  // no start temperature
    const Products o = flash(f, 7, 1);
    EXPECT_EQ(o.status, 1) << fromset5(o.liq[1], 1);
  }
}

}  // namespace
