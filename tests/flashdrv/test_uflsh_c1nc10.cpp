// The stream-vector flash of methane/n-decane. At a given temperature and
// pressure close to the critical line: states where the general flash's K/R
// scheme stopped on its K-value test at a split whose phases' fugacities
// were 7e-4 to 6e-3 apart in ln f (found by a sweep of 0.25/0.75, 0.5/0.5
// and 0.9/0.1 from 300 to 620 K and 2,000 to 42,000 kPa under both
// equations). Each answers one phase, or a split with equal fugacities (the
// set's own ln phi on the returned compositions, real roots) and closed
// component balances. Bubble temperatures where no bubble point exists
// fail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "uflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

// Methane and n-decane: Tc (K), Pc (kPa) and acentric factor of the PSRK
// appendix (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157); k_ij
// 0.0411, the Peng-Robinson value of Knapp et al. (1982) (data/cubic_kij.tsv),
// taken for both equations. Set 1 Peng-Robinson, set 2 Soave-Redlich-Kwong,
// each with the Wilson K-values as its estimate.
json description() {
  json comps = json::array();
  comps.push_back({{"id", "C1"}, {"tc", 190.6}, {"pc", 4600.155}, {"omega", 0.008}, {"mw", 16.043}});
  comps.push_back({{"id", "NC10"}, {"tc", 617.9}, {"pc", 2099.454}, {"omega", 0.49}, {"mw", 142.286}});
  json sets = json::array();
  for (const char* eos : {"PR", "SRK"})
    sets.push_back({{"name", eos},
                    {"codes", {{"1", std::string(eos) == "PR" ? 102 : 101}}},
                    {"options", {{"1", 2}}},
                    {"method_data", json::array({json{{"records", {1}}, {"eos", eos}, {"kij", {{"C1/NC10", 0.0411}}}}})}});
  return {{"name", "C1NC10"}, {"components", comps}, {"method_sets", sets}};
}

class MethaneDecaneTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflnearcrit");
    dbs["C1NC10"] = builtdb::write(description().dump(), (dir / "c1nc10").string());
  }
};

// A state: the set, the methane fraction, T (K), P (kPa), and the ln f
// apart of the split answered before (for the record).
struct State {
  int32_t set;
  double z1, t, p, apart;
};
const State kStates[] = {
    {1, 0.5, 596.0, 9000.0, 2.47e-3}, {2, 0.5, 592.0, 8500.0, 2.24e-3}, {2, 0.5, 604.0, 9000.0, 1.44e-3},
    {2, 0.5, 612.0, 9500.0, 7.68e-4}, {1, 0.25, 596.0, 5000.0, 7.30e-4}, {1, 0.9, 344.0, 37500.0, 6.19e-3},
    {2, 0.9, 356.0, 41500.0, 4.68e-3}, {1, 0.9, 340.0, 40000.0, 4.58e-3}, {1, 0.9, 348.0, 41000.0, 4.31e-3},
};

TEST_F(MethaneDecaneTest, AnswersOnePhaseOrASplitOfEqualFugacities) {
  builtdb::open(dbs["C1NC10"]);
  opened = true;
  for (const State& s : kStates) {
    SCOPED_TRACE(std::string(s.set == 1 ? "PR" : "SRK") + " z1 " + std::to_string(s.z1) + " T " +
                 std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vec z{s.z1, 1.0 - s.z1};
    const Vector f = feed(1.0, s.t, s.p, z);
    const Products o = flash(f, 1, s.set);
    ASSERT_EQ(o.status, 0);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i], f[10 + i], 2e-6 * f[0]) << i;
    if (!(o.vap[0] > 0.0f && o.liq[0] > 0.0f)) continue;
    const Vec y{o.vap[10] / o.vap[0], o.vap[11] / o.vap[0]}, x{o.liq[10] / o.liq[0], o.liq[11] / o.liq[0]};
    const Vec lv = lnphi(true, y, s.t, s.p), ll = lnphi(false, x, s.t, s.p);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 1e-4) << i;
  }
}

// Bubble temperatures of 0.9/0.1 under Peng-Robinson from a missing start
// at 520 and 2450 kPa: the search met an incipient vapour of nearly pure
// methane with equal fugacities at 135.5 and 169.5 K and answered it, while
// the liquid feed is itself unstable there (a vapour trial below its
// tangent plane, computed here with the set's ln phi); no bubble
// temperature exists at these pressures. The requests fail.
TEST_F(MethaneDecaneTest, NoBubbleTemperatureWhereTheLiquidSplits) {
  builtdb::open(dbs["C1NC10"]);
  opened = true;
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
