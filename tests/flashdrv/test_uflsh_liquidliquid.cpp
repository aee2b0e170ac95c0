// Cold binaries whose liquid splits in two under the cubic equations:
// nitrogen/propane (k_ij 0.0878), ethane/carbon dioxide (0.13) and
// methane/hydrogen sulfide (0.08), under Peng-Robinson (set 1) and
// Soave-Redlich-Kwong (set 2), and the same with the vapour-liquid method
// as their liquid-liquid one (sets 4 and 5). The T-P flash answered a
// "vapour" nearly pure in the light component above its vapour pressure
// beside a liquid, or one liquid, where the stable state is two liquids;
// bubble and dew points were answered where the feed itself splits. Every
// answer of status 0 is checked on the published equation written out in
// cubicpoint.h (each phase on its root of lower Gibbs energy): the
// components balance, the phases' fugacities are equal, and no trial phase
// lies below the answer's tangent plane (tangentpoint.h, and the binary's
// grid of trials); a saturation point's feed is stable at the point and
// its incipient phase has its fugacities and is of its own kind. Rows the
// sets without a liquid-liquid method cannot answer must fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "llbinaries.h"
#include "tangentpoint.h"

namespace {

using namespace ufltest;

using llbinaries::kC1H2s;
using llbinaries::kC2Co2;
using llbinaries::kN2C3;
const eostest::System* const kSystems[] = {&kN2C3, &kC2Co2, &kC1H2s};

// Each binary's database (llbinaries.h).
class LiquidLiquidTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflll");
    for (const eostest::System* s : kSystems)
      dbs[s->name] = builtdb::write(llbinaries::description(*s).dump(), (dir / s->name).string());
  }
  static bool pr(int32_t set) { return set == 1 || set == 4; }
};

// T-P flashes: the binary, its first component's fraction, T (K), P (kPa),
// whether the stable state holds two liquids there (the sets without a
// liquid-liquid method then fail), and whether the sets with one (4, 5)
// are held to their answer: the first two, the cases found by hand. The
// others come from a sweep of 60 to 190 K and 50 to 6000 kPa, where the
// library answered with status 0 an answer that fails the checks; the
// ethane/carbon dioxide rows, where it answered one liquid, from a sweep of
// 150 to 300 K and 20 to 8000 kPa. Near 184 K the two liquids of sets 4
// and 5 were answered with their ln f 2e-4 to 1.7e-3 apart (the split's
// passes stopped on a small change of the compositions while they still
// crept towards each other); the rows of set 5 alone are two of those.
// The rows at 300 K are one vapour beside one liquid that set 4 answered
// with ln f up to 1.9e-4 apart (the three-phase flash took the general
// scheme's split, stopped on its K test, where no second liquid formed).
// The last four lie just above the methane/hydrogen sulfide three-phase
// pressure, where the stable state is a hydrogen sulfide-rich liquid
// beside a dense methane-rich one (about 0.1 and 0.9 methane): sets 1 and
// 2 answered a "vapour" of 0.98 methane beside the first, found by a scan
// of 165 to 190.5 K and 1,800 to 4,600 kPa.
struct TpRow {
  const eostest::System* s;
  double z0, t, p;
  bool twoliquids;
  int32_t only = 0;  // the one set the row is flashed under (0: every set)
};
const TpRow kTpRows[] = {
    {&kN2C3, 0.5, 90.0, 637.68, true},       {&kC1H2s, 0.3, 150.0, 1946.81, true},
    {&kN2C3, 0.7, 80.0, 200.0, false},
    {&kN2C3, 0.5, 110.0, 2000.0, false},     {&kC1H2s, 0.1, 120.0, 600.0, false},
    {&kC1H2s, 0.05, 130.0, 600.0, false},    {&kC1H2s, 0.9, 140.0, 600.0, false},
    {&kC2Co2, 0.3, 184.1715, 416.105, true}, {&kC2Co2, 0.5, 180.0, 1000.0, true},
    {&kC2Co2, 0.3, 183.5, 416.105, true, 5}, {&kC2Co2, 0.3, 185.25, 416.105, true, 5},
    {&kN2C3, 0.1, 300.0, 5000.0, false},     {&kN2C3, 0.5, 300.0, 5000.0, false},
    {&kC1H2s, 0.3, 175.0, 2600.0, true},     {&kC1H2s, 0.3, 185.0, 3600.0, true},
    {&kC1H2s, 0.3, 187.5, 3868.14, true},    {&kC1H2s, 0.5, 189.5, 4000.0, true},
};

// The phases of a type 1 answer with their amounts, normalised.
struct Phase {
  double amount;
  Vec c;
};

TEST_F(LiquidLiquidTest, TpAnswerIsStableOrFails) {
  for (const TpRow& r : kTpRows) {
    open(*r.s);
    const Vec z{r.z0, 1.0 - r.z0};
    for (int32_t set : {1, 2, 4, 5}) {
      if (r.only != 0 && set != r.only) continue;
      SCOPED_TRACE(r.s->name + " z1 " + std::to_string(r.z0) + " T " + std::to_string(r.t) + " P " +
                   std::to_string(r.p) + " set " + std::to_string(set));
      const cubicpoint::Cubic eq = cubicpoint::binary(*r.s, pr(set));
      const Vector f = feed(1.0, r.t, r.p, z);
      const Products o = flash(f, 1, set);
      // The sets with a liquid-liquid method answer every row.
      if (set > 2) {
        EXPECT_EQ(o.status, flashdrv::kUflOk);
      }
      if (o.status != flashdrv::kUflOk) {
        EXPECT_EQ(o.status, flashdrv::kUflFailed);
        continue;
      }
      EXPECT_FALSE(r.twoliquids && set <= 2) << "two liquids answered without a liquid-liquid method";
      std::vector<Phase> phases;
      for (const Vector* v : {&o.vap, &o.liq, &o.wat})
        if ((*v)[0] > 0.0f) phases.push_back({(*v)[0], {(*v)[10] / (*v)[0], (*v)[11] / (*v)[0]}});
      ASSERT_FALSE(phases.empty());
      for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-6 * f[0]) << i;
      const Vec l0 = eq.lnphi(phases[0].c, r.t, r.p);
      for (const Phase& ph : phases) {
        const Vec l = eq.lnphi(ph.c, r.t, r.p);
        for (std::size_t i = 0; i < 2; ++i)
          EXPECT_NEAR(std::log(ph.c[i]) + l[i], std::log(phases[0].c[i]) + l0[i], 1e-4) << i;
      }
      EXPECT_GT(tangentpoint::leastdistance(eq, phases[0].c, r.t, r.p), -1e-4);
      EXPECT_GT(eq.mintpd(phases[0].c, r.t, r.p), -1e-4);
    }
  }
}

// Bubble (6, 7) and dew (4, 5) points under the sets without a
// liquid-liquid method: the binary, the set, its first component's
// fraction, the type, the given T (K, types 4 and 6) or P (kPa, 5 and 7),
// and the T or P the library answered where the feed splits (0: a true
// point that stands). The first two are the cases found by hand, the
// others from a sweep of 70 to 180 K and 10 to 3000 kPa; the last three,
// dew pressures of ethane/carbon dioxide whose vapour feed holds another
// liquid than the incipient one, from a sweep of 70 to 240 K. A point that
// stands has its incipient phase of its own kind: denser than the feed at
// a dew point, lighter at a bubble point (Z on each phase's root of lower
// Gibbs energy). The last row, a dew pressure searched from 6,000 kPa,
// answered the upper boundary of the two-phase region at 275 K (25,825.5
// kPa, an incipient phase of 0.79 nitrogen, Z 0.979 against the feed's
// 0.853), where the feed is the denser phase: a bubble-type point.
struct SatRow {
  const eostest::System* s;
  int32_t set;
  double z0;
  int32_t type;
  double given, splitat;
  double start = -1.5e35;  // the start of the solved variable (missing: none)
};
const SatRow kSatRows[] = {
    {&kN2C3, 1, 0.1, 7, 118.34, 73.2339},   {&kC2Co2, 2, 0.7, 7, 48.544, 165.0676},
    {&kN2C3, 2, 0.3, 6, 80.0, 433.522},     {&kC2Co2, 1, 0.9, 6, 110.0, 0.149},
    {&kC1H2s, 1, 0.1, 7, 1000.0, 129.6634}, {&kC1H2s, 2, 0.1, 6, 100.0, 287.503},
    {&kN2C3, 1, 0.1, 6, 120.0, 0.0},        {&kN2C3, 2, 0.3, 5, 300.0, 0.0},
    {&kC2Co2, 1, 0.1, 7, 1000.0, 0.0},      {&kC2Co2, 2, 0.3, 4, 140.0, 0.0},
    {&kC1H2s, 1, 0.5, 5, 1000.0, 0.0},      {&kC1H2s, 2, 0.3, 4, 160.0, 0.0},
    {&kC2Co2, 1, 0.5, 4, 170.0, 70.7991},   {&kC2Co2, 2, 0.8, 4, 100.0, 0.0123},
    {&kC2Co2, 1, 0.7, 4, 120.0, 0.5367},    {&kN2C3, 2, 0.5, 4, 275.0, 0.0, 6000.0},
};

TEST_F(LiquidLiquidTest, SaturationPointStandsOnlyOnAStableFeed) {
  for (const SatRow& r : kSatRows) {
    open(*r.s);
    const bool bypressure = r.type % 2 == 0, dew = r.type <= 5;
    const Vec z{r.z0, 1.0 - r.z0};
    SCOPED_TRACE(r.s->name + " set " + std::to_string(r.set) + " z1 " + std::to_string(r.z0) + " type " +
                 std::to_string(r.type) + " at " + std::to_string(r.given));
    const cubicpoint::Cubic eq = cubicpoint::binary(*r.s, pr(r.set));
    if (r.splitat > 0.0) {
      const double t = bypressure ? r.given : r.splitat, p = bypressure ? r.splitat : r.given;
      EXPECT_LT(eq.mintpd(z, t, p), -1e-3) << "the feed at the point once answered";
    }
    const Products u =
        flash(feed(1.0, bypressure ? r.given : r.start, bypressure ? r.start : r.given, z), r.type, r.set);
    if (r.splitat > 0.0) {
      EXPECT_EQ(u.status, flashdrv::kUflFailed);
      continue;
    }
    ASSERT_EQ(u.status, flashdrv::kUflOk);
    const double t = fromset5(u.vap[1], 1), p = fromset5(u.vap[2], 4);
    const Vec w = cubicpoint::incipient(z, u.k, dew);
    EXPECT_LE(eq.lnfgap(z, w, t, p), 1e-4) << "T " << t << " P " << p;
    EXPECT_GE(eq.mintpd(z, t, p), -1e-5) << "the feed splits at T " << t << " P " << p;
    double zfeed = 0.0, zinc = 0.0;
    eq.lnphi(z, t, p, 0, zfeed);
    eq.lnphi(w, t, p, 0, zinc);
    EXPECT_TRUE(dew ? zinc < zfeed : zinc > zfeed) << "Z of the feed " << zfeed << ", of the incipient phase " << zinc
                                                   << " at T " << t << " P " << p;
  }
}

}  // namespace