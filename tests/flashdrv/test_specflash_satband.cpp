// Enthalpy, entropy and vapour-fraction flashes whose target lies at a
// feed's own saturation point or inside its two-phase band: feeds with a
// trace of 1e-9 at 0.99 of the major component's critical temperature,
// plain binaries (methanol / water and ethanol / water under NRTL,
// n-pentane / n-hexane under Peng-Robinson) at the saturated liquid's and
// vapour's own enthalpy, and carbon dioxide with 0.1 % nitrogen near its
// critical point. The targets are the library's own saturated phases (its
// bubble and dew points); the band's ends and each answer's equilibrium
// come from the published equations written out in the test (bandmodel.h):
// each answer lies inside the band (two phases in equilibrium, stable, the
// target met) or, at an end of the jump, is the saturated phase there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bandmodel.h"
#include "cubicpoint.h"
#include "nrtlbinary.h"

namespace {

using namespace bandmodel;

// Tc (K), Pc (kPa), omega and k_ij of the requests (the sets' ideal-gas
// heat capacities are the reference ethane's and n-heptane's).
const eostest::System kC1N2{"C1-N2", "C1", "N2", {190.555, 126.161}, {4598.837, 3394.4}, {0.01131, 0.040}, 0.0289};
const eostest::System kH2sCo2{"H2S-CO2", "H2S", "CO2", {373.1, 304.2}, {8963.0, 7376.5}, {0.100, 0.225}, 0.0967};
const eostest::System kCo2N2{"CO2-N2", "CO2", "N2", {304.2, 126.161}, {7376.5, 3394.4}, {0.225, 0.040}, -0.0122};
// n-pentane and n-hexane: the constants of the component library (gasplantpr.h), k_ij 0.
const eostest::System kC5C6{"C5-C6", "NC5", "NC6", {469.70, 507.60}, {3370.0, 3025.0}, {0.252, 0.300}, 0.0};

// Methanol / water and ethanol / water: NRTL with A in cal/mol (DECHEMA
// I/1a, p. 61 and the ethanol / water set), vapour pressures of Perry's
// Handbook, 8th ed., Table 2-8 (data/mwnrtl.json, data/ewnrtl.json).
const nrtlbinary::Binary kMethanolWater{{{0.0, -189.0469}, {792.8020, 0.0}},
                                        0.2999,
                                        {{82.718, -6904.5, -8.8622, 7.4664e-06, 2}, {73.649, -7258.2, -7.3037, 4.1653e-06, 2}}};
const nrtlbinary::Binary kEthanolWater{{{0.0, -57.9601}, {1241.7396, 0.0}},
                                       0.2937,
                                       {{73.304, -7122.3, -7.1424, 2.8853e-06, 2}, {73.649, -7258.2, -7.3037, 4.1653e-06, 2}}};

class SatBandTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    for (const eostest::System* s : {&kC1N2, &kH2sCo2, &kCo2N2, &kC5C6})
      dbs[s->name] = builtdb::write(vfltest::binary(*s).dump(), (dir / s->name).string());
    for (const char* name : {"mwnrtl", "ewnrtl"}) {
      std::ifstream in(builtdb::source(std::string("tests/flashdrv/data/") + name + ".json"));
      dbs[name] = builtdb::write(eostest::json::parse(in).dump(), (dir / name).string());
    }
  }
};

// One request: feed z on a stream at `fixed` (T in K for types 2 and 8,
// which solve P; P in kPa for the others), the target at `frac` of the jump
// between the library's own liquid at the bubble point and vapour at the
// dew point (type 12: the vapour fraction `frac`, between its own limits,
// or with `below` above 0 the caller's: the liquid's enthalpy `below` K
// under the bubble point and the vapour's 10 K over the dew point); guess:
// where the test's search for the band starts.
struct Row {
  const char* stream;
  Vec z;
  int type;
  double fixed, frac, guess;
  double below = 0.0;
};

// mayfail: a failure answers too (a feed whose band the flashes cannot
// resolve); an answer must still lie inside the band.
void run(const Model& m, double lnftol, const Row& r, bool mayfail) {
  const bool pressure = r.type == 2 || r.type == 8, entropy = isentropic(r.type);
  const double bub = saturation(m, r.z, true, !pressure, r.fixed, r.guess);
  const double dew = saturation(m, r.z, false, !pressure, r.fixed, bub);
  ASSERT_TRUE(std::isfinite(bub) && std::isfinite(dew));
  const double lo = std::min(bub, dew), hi = std::max(bub, dew), slack = 1e-6 * hi;
  SCOPED_TRACE("band " + std::to_string(bub) + " .. " + std::to_string(dew));
  VfIn base;
  base.id = r.stream;
  base.z = r.z;
  (pressure ? base.t : base.p) = r.fixed;
  (pressure ? base.p : base.t) = kMissing;
  const auto tp = [&](double t, double p) {
    VfIn in = base;
    in.type = 1;
    in.t = t, in.p = p;
    return vfltest::vflash(in);
  };
  // The library's own saturated liquid and vapour; where its bubble or dew
  // point fails (near the critical point), the phase a millionth beyond
  // the band's end.
  const auto saturated = [&](bool bubble) {
    VfIn s = base;
    s.type = pressure ? (bubble ? 6 : 4) : (bubble ? 7 : 5);
    const Vf o = vfltest::vflash(s);
    if (o.ierr == m.answered) return o;
    const double v = (bubble ? bub : dew) * (1.0 + ((bubble ? 1.0 : -1.0) * (pressure ? 1e-6 : -1e-6)));
    return pressure ? tp(r.fixed, v) : tp(v, r.fixed);
  };
  const Vf liq = saturated(true), vap = saturated(false);
  ASSERT_EQ(liq.ierr, m.answered);
  ASSERT_EQ(vap.ierr, m.answered);
  const double hlo = total(liq, entropy), hhi = total(vap, entropy), target = hlo + r.frac * (hhi - hlo);
  // An enthalpy's scale: at least 50 times the vapour's heat capacity (two
  // isothermal flashes 1 K apart above the dew point).
  const double scale = entropy ? 0.0 : 50.0 * (total(tp(vap.t + 2.0, vap.p), false) - total(tp(vap.t + 1.0, vap.p), false));
  VfIn in = base;
  in.type = r.type;
  (entropy ? in.s : in.h) = target;
  if (r.type == 12) {
    in.vfrac = r.frac;
    in.tol = 1e-4;
    in.maxit = 100;
    in.iesti = r.below > 0.0 ? 1 : 0;
    in.hmin = total(tp(liq.t - r.below, liq.p), false);
    in.hmax = total(tp(vap.t + 10.0, vap.p), false);
  }
  const Vf o = vfltest::vflash(in);
  if (mayfail && o.ierr != m.answered) {
    EXPECT_LT(o.ierr, 0);
    return;
  }
  ASSERT_EQ(o.ierr, m.answered);
  const double at = pressure ? o.p : o.t;
  if (o.f[0] == 0.0 || o.f[1] == 0.0) {
    // One phase, at an end of the jump only: the saturated phase (or one
    // that meets the target on its own side of the band's end), the feed
    // itself, stable.
    ASSERT_TRUE(r.frac == 0.0 || r.frac == 1.0) << "one phase at " << at;
    const int k = o.f[0] == 0.0 ? 1 : 0;
    EXPECT_NEAR(o.f[k], 1.0, 5e-7);
    const double edge = k == 1 ? bub : dew;
    // The liquid lies at or below its bubble temperature (at or above its
    // bubble pressure), the vapour the other way.
    EXPECT_GE(((k == 1) == pressure ? 1.0 : -1.0) * (at - edge), -slack) << "across the band's end " << edge;
    for (std::size_t i = 0; i < r.z.size(); ++i) EXPECT_NEAR(o.c[k][i], r.z[i], 1e-12 + 1e-5 * r.z[i]);
    const Vec lnf = k == 1 ? m.lnfliq(o.c[k], o.t, o.p) : m.lnfvap(o.c[k], o.t, o.p);
    EXPECT_GE(mintpd(m, lnf, o.t, o.p), -1e-5) << "unstable";
  } else {
    equilibrium(m, lnftol, r.z, o);
    EXPECT_GE(at, lo - slack) << "below the band";
    EXPECT_LE(at, hi + slack) << "above the band";
  }
  if (r.type == 12) {
    EXPECT_NEAR(o.f[0], r.frac, in.tol);
  } else {
    EXPECT_NEAR(total(o, entropy), target, 2e-5 * std::max(std::fabs(target), scale));
  }
}

void runrows(const Model& m, double lnftol, std::initializer_list<Row> rows, bool mayfail = false) {
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stream) + " z1 " + std::to_string(r.z[0]) + " type " + std::to_string(r.type) +
                 " at " + std::to_string(r.fixed) + " frac " + std::to_string(r.frac));
    run(m, lnftol, r, mayfail);
  }
}

const Vec kTrace{1.0 - 1e-9, 1e-9};

// Methane with 1e-9 nitrogen (SRK), hydrogen sulfide with 1e-9 carbon
// dioxide (PR) at 0.99 of their critical temperatures, and carbon dioxide
// with 0.1 % nitrogen (SRK) at 301.158 K: the flashes answered two phases a
// quarter to half a kelvin below the saturation temperature, or 0.6 to
// 0.9 % above the saturation pressure. Their answers lie inside the band;
// solving T the nearly pure feeds answer, solving P they may fail.
TEST_F(SatBandTest, NearlyPureFeedsNearTheirCriticalPoint) {
  open(kC1N2.name);
  const Model c1 = cubicmodel(cubicpoint::binary(kC1N2, false));
  runrows(c1, 1e-5,
          {{"FEEDSRK", kTrace, 3, 4347.374, 0.5, 188.6}, {"FEEDSRK", kTrace, 3, 4347.374, 0.05, 188.6},
           {"FEEDSRK", kTrace, 3, 4347.374, 0.95, 188.6}, {"FEEDSRK", kTrace, 9, 4347.374, 0.5, 188.6},
           {"FEEDSRK", kTrace, 12, 4347.374, 0.5, 188.6}});
  runrows(c1, 1e-5, {{"FEEDSRK", kTrace, 2, 188.6495, 0.5, 4347.0}, {"FEEDSRK", kTrace, 8, 188.6495, 0.5, 4347.0}},
          true);
  open(kH2sCo2.name);
  const Model h2s = cubicmodel(cubicpoint::binary(kH2sCo2));
  runrows(h2s, 1e-5,
          {{"FEEDPR", kTrace, 3, 8426.5944, 0.5, 369.4}, {"FEEDPR", kTrace, 9, 8426.5944, 0.5, 369.4},
           {"FEEDPR", kTrace, 12, 8426.5944, 0.5, 369.4}});
  runrows(h2s, 1e-5, {{"FEEDPR", kTrace, 2, 369.369, 0.5, 8426.0}}, true);
  open(kCo2N2.name);
  runrows(cubicmodel(cubicpoint::binary(kCo2N2, false)), 1e-5,
          {{"FEEDSRK", {0.999, 0.001}, 2, 301.158, 0.5, 6930.0}, {"FEEDSRK", {0.999, 0.001}, 8, 301.158, 0.5, 6930.0},
           {"FEEDSRK", {0.999, 0.001}, 3, 6927.0, 0.5, 301.0}},
          true);
}

// The same feeds at 0.98 of the critical temperature (methane with 1e-9
// nitrogen at 186.744 K, 4,105.50 kPa; hydrogen sulfide with 1e-9 carbon
// dioxide at 365.638 K, 7,914.09 kPa) and with 0.1 % of the trace near
// the dew point: the flashes answered a split 4e-4 to 9e-4 K above the
// saturation temperature or 0.06 kPa below the saturation pressure, its
// trace's fugacities 2e-3 to 4e-3 apart in ln f, met on the pseudo root of
// the K-value routes. Each answers inside the band.
TEST_F(SatBandTest, NearlyPureFeedsSplitOnRealRoots) {
  const Vec tenth{0.999, 0.001};
  open(kC1N2.name);
  runrows(cubicmodel(cubicpoint::binary(kC1N2, false)), 1e-5,
          {{"FEEDSRK", kTrace, 3, 4105.5036, 0.5, 186.74}, {"FEEDSRK", kTrace, 9, 4105.5036, 0.05, 186.74},
           {"FEEDSRK", kTrace, 12, 4105.5036, 0.95, 186.74}, {"FEEDSRK", kTrace, 2, 186.7439, 0.5, 4105.5},
           {"FEEDSRK", kTrace, 8, 186.7439, 0.95, 4105.5}, {"FEEDSRK", tenth, 9, 4115.7449, 0.99, 186.77}});
  open(kH2sCo2.name);
  runrows(cubicmodel(cubicpoint::binary(kH2sCo2)), 1e-5,
          {{"FEEDPR", kTrace, 3, 7914.0912, 0.5, 365.64}, {"FEEDPR", kTrace, 2, 365.638, 0.5, 7914.0},
           {"FEEDPR", kTrace, 12, 7914.0912, 0.25, 365.64}, {"FEEDPR", tenth, 3, 7930.7788, 0.99, 365.68}});
}

// Targets at the feed's own saturated liquid's or vapour's enthalpy: the
// answer is the saturation point itself. A vapour-fraction search starts
// from those two enthalpies.
TEST_F(SatBandTest, TargetsAtTheSaturatedPhases) {
  open("mwnrtl");
  const Model mw = nrtlmodel(kMethanolWater);
  runrows(mw, 1e-4,
          {{"FEED", {0.5, 0.5}, 3, 101.325, 0.0, 345.0}, {"FEED", {0.5, 0.5}, 3, 101.325, 1.0, 345.0},
           {"FEED", {0.2, 0.8}, 3, 101.325, 0.0, 355.0}, {"FEED", {0.2, 0.8}, 3, 101.325, 1.0, 355.0},
           {"FEED", {0.8, 0.2}, 3, 101.325, 0.0, 340.0}, {"FEED", {0.8, 0.2}, 3, 101.325, 1.0, 340.0},
           {"FEED", {0.5, 0.5}, 3, 30.0, 0.0, 310.0}, {"FEED", {0.5, 0.5}, 3, 30.0, 1.0, 310.0},
           {"FEED", {0.5, 0.5}, 12, 101.325, 0.5, 345.0}});
  open("ewnrtl");
  runrows(nrtlmodel(kEthanolWater), 1e-4,
          {{"FEED", {0.2, 0.8}, 12, 101.325, 0.5, 355.0}, {"FEED", {0.2, 0.8}, 12, 101.325, 0.1, 355.0},
           {"FEED", {0.2, 0.8}, 12, 101.325, 0.9, 355.0}, {"FEED", {0.2, 0.8}, 3, 101.325, 0.0, 355.0},
           {"FEED", {0.2, 0.8}, 3, 101.325, 1.0, 355.0}});
  open(kC5C6.name);
  runrows(cubicmodel(cubicpoint::binary(kC5C6)), 1e-5,
          {{"FEEDPR", {0.5, 0.5}, 3, 1.4245, 1.0, 240.0}, {"FEEDPR", {0.5, 0.5}, 3, 403.4285, 0.0, 372.0},
           {"FEEDPR", {0.5, 0.5}, 12, 1.4245, 0.3, 240.0}, {"FEEDPR", {0.5, 0.5}, 12, 403.4285, 0.3, 372.0},
           {"FEEDPR", {0.5, 0.5}, 9, 1.4245, 1.0, 240.0}, {"FEEDPR", {0.5, 0.5}, 9, 403.4285, 0.0, 372.0}});
}

// Carbon dioxide with 0.1 % nitrogen (SRK) at 0.96 to 0.98 of its critical
// temperature, at the dew vapour's enthalpy and entropy; and a
// vapour-fraction search at half the critical temperature between the
// caller's limits, the lower one the liquid's enthalpy 90 K below the
// bubble point.
TEST_F(SatBandTest, CarbonDioxideWithNitrogenAtTheDewPoint) {
  open(kCo2N2.name);
  const Vec z{0.999, 0.001};
  const Model m = cubicmodel(cubicpoint::binary(kCo2N2, false));
  for (const auto& [t, guess] : {std::pair{292.032, 5700.0}, {295.074, 6050.0}, {298.116, 6450.0}}) {
    const double pdew = saturation(m, z, false, false, t, saturation(m, z, true, false, t, guess));
    runrows(m, 1e-5,
            {{"FEEDSRK", z, 2, t, 1.0, guess}, {"FEEDSRK", z, 8, t, 1.0, guess}, {"FEEDSRK", z, 3, pdew, 1.0, t},
             {"FEEDSRK", z, 9, pdew, 1.0, t}});
  }
  const double pbub = saturation(m, z, true, false, 152.1, 100.0);
  runrows(m, 1e-5, {{"FEEDSRK", z, 12, pbub, 0.5, 152.1, 90.0}});
}

// Isothermal flashes of carbon dioxide with 0.1 % nitrogen (SRK) at 0.96
// to 0.98 of its critical temperature at the library's own dew pressure
// and a millionth below it: the vapour's K-values leave a split of a
// percent of liquid whose amounts, settled, put the feed just outside its
// band (the flashes failed). The answer is the vapour, stable, or a split
// in equilibrium, on the cubic.
TEST_F(SatBandTest, IsothermalFlashAtTheDewPoint) {
  open(kCo2N2.name);
  const Vec z{0.999, 0.001};
  const Model m = cubicmodel(cubicpoint::binary(kCo2N2, false));
  for (const double t : {292.032, 295.074, 298.116}) {
    VfIn dew;
    dew.id = "FEEDSRK";
    dew.z = z;
    dew.type = 4;
    dew.t = t;
    dew.p = kMissing;
    const Vf d = vfltest::vflash(dew);
    ASSERT_EQ(d.ierr, 0);
    // The cubic's dew pressure, the vapour's side of the band's end.
    const double pdew = saturation(m, z, false, false, t, d.p);
    for (const double p : {d.p, d.p * (1.0 - 1e-6)}) {
      SCOPED_TRACE("T " + std::to_string(t) + " P " + std::to_string(p));
      VfIn in = dew;
      in.type = 1;
      in.p = p;
      const Vf o = vfltest::vflash(in);
      ASSERT_EQ(o.ierr, 0);
      if (o.f[1] > 0.0) {
        equilibrium(m, 1e-5, z, o);
        continue;
      }
      EXPECT_EQ(o.f[0], 1.0);
      EXPECT_LE(o.p, pdew * (1.0 + 1e-6)) << "vapour above its dew pressure " << pdew;
      for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(o.c[0][i], z[i], 1e-12 + 1e-5 * z[i]);
      EXPECT_GE(mintpd(m, m.lnfvap(o.c[0], o.t, o.p), o.t, o.p), -1e-5) << "unstable";
    }
  }
}

}  // namespace
