// The kind of a bubble or dew point's incipient phase: a dew point's is
// the denser phase, a bubble point's the lighter, and a point whose
// incipient phase lies plainly on the other side of the feed is the other
// saturation point, refused. Denser in moles is not denser: at high
// pressure a gas of methane above a liquid of methane and n-decane holds
// more moles in a volume (its Z is the lower) and is far the lighter by
// mass. Such bubble and dew points must answer; the nitrogen/propane upper
// boundaries, whose incipient phase is the other kind by either measure,
// stay refused. Each answer is checked on the published equation written
// out in cubicpoint.h: equal fugacities of the feed and the incipient
// phase within 1e-4 in ln f, no trial phase below the feed's tangent
// plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "condensate.h"
#include "cubicpoint.h"
#include "satpointcheck.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

constexpr double kMissing = -1.5e35;

// Methane and n-decane under Peng-Robinson, k_ij 0.04; nitrogen and
// propane under Soave-Redlich-Kwong, k_ij 0.0878 (the binaries of
// llbinaries.h). Tc (K), Pc (kPa), acentric factor; molecular weights
// from the IUPAC 2013 conventional atomic weights (CH4 16.043, C10H22
// 142.286, N2 28.014, C3H8 44.097).
const eostest::System kC1Nc10{"C1-NC10", "METHANE", "DECANE", {190.555, 617.6}, {4598.837, 2107.6}, {0.01131, 0.490},
                              0.04};
const eostest::System kN2C3{"N2-C3", "NITROGEN", "PROPANE", {126.161, 369.8}, {3394.4, 4245.5}, {0.04, 0.152}, 0.0878};
struct Weights {
  const eostest::System* s;
  double mw[2];
};
// n-pentane and n-hexane of data/components.tsv, no k_ij.
const eostest::System kNc5Nc6{"NC5-NC6", "PENTANE", "HEXANE", {469.70, 507.60}, {3370.0, 3025.0}, {0.252, 0.300}, 0.0};
const Weights kWeights[] = {
    {&kC1Nc10, {16.043, 142.286}}, {&kN2C3, {28.014, 44.097}}, {&kNc5Nc6, {72.150, 86.177}}};

class SatKindTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsatkind");
    for (const Weights& w : kWeights) {
      eostest::json d = vfltest::binary(*w.s);
      for (std::size_t i = 0; i < 2; ++i) d["components"][i]["mw"] = w.mw[i];
      dbs[w.s->name] = builtdb::write(d.dump(), (dir / w.s->name).string());
    }
    dbs["CONDENSATE"] = builtdb::write(condensate::description().dump(), (dir / "condensate").string());
  }
};

// A request: the binary, its set (1 Peng-Robinson, 2 Soave-Redlich-Kwong),
// the first component's fraction, the type (4 dew P, 5 dew T, 6 bubble P,
// 7 bubble T), the given T (K) or P (kPa), the start of the solved
// variable (missing: none), and the point (0: none may be answered).
struct Row {
  const eostest::System* s;
  int32_t set;
  double z0;
  int32_t type;
  double given, start, point;
};
// Methane/n-decane: bubble pressures at 300 K (incipient vapour Z 0.801
// against the liquid's 0.935 at 0.6) and 350 K, and a dew temperature at
// 25,000 kPa, below the critical pressure (some 37 MPa at 300 K), which
// were refused as points of the other kind. Nitrogen/propane 0.5/0.5: the
// dew pressure at 275 K searched from 6,000 kPa once answered the upper
// boundary, 25,825.5 kPa, whose first phase is the lighter one (0.79
// nitrogen); the bubble pressures at 150 and 170 K end on upper boundaries
// whose first phase, of 0.9 nitrogen, is the denser one in moles and by
// mass. At 190 to 230 K that phase is the denser in moles only (by 21 % at
// 190 K) and lighter by mass: there the feed splits at every pressure below
// the point (down to 500 kPa), into that phase as the T-P flash's vapour
// and a liquid, and is one liquid above it: the only bubble pressure.
// Methane/n-decane 0.9/0.1 at 32,000 kPa: a gas that splits as it cools
// has a dew temperature (423.44 K) and no bubble temperature; the search's
// last resort found one at the same boundary where the plain flash beside
// it names the feed a vapour.
const Row kRows[] = {
    {&kC1Nc10, 1, 0.6, 6, 300.0, kMissing, 20403.80}, {&kC1Nc10, 1, 0.6, 6, 300.0, 15000.0, 20403.80},
    {&kC1Nc10, 1, 0.7, 6, 300.0, kMissing, 26877.9},  {&kC1Nc10, 1, 0.6, 6, 350.0, kMissing, 22874.0},
    {&kC1Nc10, 1, 0.98, 5, 25000.0, kMissing, 359.82}, {&kC1Nc10, 1, 0.98, 5, 25000.0, 380.0, 359.82},
    {&kN2C3, 2, 0.5, 4, 275.0, 6000.0, 1109.63},       {&kN2C3, 2, 0.5, 6, 150.0, kMissing, 0.0},
    {&kN2C3, 2, 0.5, 6, 170.0, kMissing, 0.0},         {&kN2C3, 2, 0.5, 6, 190.0, kMissing, 58387.1},
    {&kN2C3, 2, 0.5, 6, 210.0, kMissing, 42512.2},     {&kN2C3, 2, 0.5, 6, 230.0, kMissing, 34952.1},
    {&kC1Nc10, 1, 0.9, 7, 32000.0, kMissing, 0.0},
};

TEST_F(SatKindTest, IncipientPhaseOfItsOwnKindByMass) {
  for (const Row& r : kRows) {
    open(*r.s);
    const bool bypressure = r.type % 2 == 0, dew = r.type <= 5;
    const Vec z{r.z0, 1.0 - r.z0};
    SCOPED_TRACE(r.s->name + " z1 " + std::to_string(r.z0) + " type " + std::to_string(r.type) + " at " +
                 std::to_string(r.given) + " from " + std::to_string(r.start));
    const cubicpoint::Cubic eq = cubicpoint::binary(*r.s, r.set == 1);
    const Products u =
        flash(feed(1.0, bypressure ? r.given : r.start, bypressure ? r.start : r.given, z), r.type, r.set);
    vfltest::VfIn in;
    in.id = r.set == 1 ? "FEEDPR" : "FEEDSRK";
    in.type = r.type;
    in.t = bypressure ? r.given : r.start;
    in.p = bypressure ? r.start : r.given;
    in.z = z;
    const vfltest::Vf v = vflash(in);
    if (r.point == 0.0) {
      EXPECT_EQ(u.status, flashdrv::kUflFailed) << "answered " << fromset5(bypressure ? u.vap[2] : u.vap[1], bypressure ? 4 : 1);
      EXPECT_NE(v.ierr, 0);
      continue;
    }
    ASSERT_EQ(u.status, 0);
    ASSERT_EQ(v.ierr, 0);
    const double t = fromset5(u.vap[1], 1), p = fromset5(u.vap[2], 4);
    EXPECT_NEAR(bypressure ? p : t, r.point, bypressure ? 1e-5 * r.point : 1e-2);
    EXPECT_NEAR(v.t, t, 1e-5 * t);
    EXPECT_NEAR(v.p, p, 1e-5 * p);
    const Vec w = cubicpoint::incipient(z, u.k, dew);
    EXPECT_LE(eq.lnfgap(z, w, t, p), 1e-4) << "T " << t << " P " << p;
    EXPECT_GE(eq.mintpd(z, t, p), -1e-5) << "the feed splits at T " << t << " P " << p;
    // Below a bubble pressure the T-P flash names the incipient phase the vapour.
    if (r.type == 6) {
      const Products below = flash(feed(1.0, t, 0.99 * p, z), 1, r.set);
      ASSERT_EQ(below.status, 0);
      ASSERT_GT(below.vap[0], 0.0f);
      ASSERT_GT(below.liq[0], 0.0f);
      EXPECT_NEAR(below.vap[10] / below.vap[0], w[0], 0.02);
    }
  }
}

// n-pentane with 1e-9 of n-hexane at 0.96 to 0.99 of pentane's critical
// temperature (where the ln K spread falls below the near-trivial one and
// the two-phase band, some 1e-10 of T wide, lies between the flashes
// beside the point; from 0.985 on the flashes answer the phase of the other
// side up to 1e-4 away from it): its bubble and dew pressures through UFLSH
// and VFLASH, and the bubble and dew temperatures at the bubble pressure
// found, from a missing start and from one 2 % off, and VFLASH at half the
// feed vaporised at that pressure (up to 0.98). Each answer has the feed on its own root
// and the incipient phase on the other, their Z distinct, with equal
// fugacities.
TEST_F(SatKindTest, NearlyPureFeedCloseToItsCriticalPoint) {
  open(kNc5Nc6);
  const cubicpoint::Cubic eq = cubicpoint::binary(kNc5Nc6);
  const Vec z{1.0 - 1e-9, 1e-9};
  for (const double reduced : {0.96, 0.97, 0.98, 0.985, 0.99}) {
    const double t0 = reduced * kNc5Nc6.tc[0];
    double p0 = 0.0;
    for (const int32_t type : {6, 4, 7, 5}) {
      const bool bypressure = type % 2 == 0, dew = type <= 5;
      for (const double off : {0.0, 0.98}) {
        if (!bypressure || off > 0.0) {
          ASSERT_GT(p0, 0.0);
        }
        SCOPED_TRACE("T/Tc " + std::to_string(reduced) + " type " + std::to_string(type) + " start " +
                     std::to_string(off));
        const double given = bypressure ? t0 : p0, start = off > 0.0 ? off * (bypressure ? p0 : t0) : kMissing;
        const Products u = flash(feed(1.0, bypressure ? given : start, bypressure ? start : given, z), type, 1);
        vfltest::VfIn in;
        in.type = type;
        in.t = bypressure ? given : start;
        in.p = bypressure ? start : given;
        in.z = z;
        const vfltest::Vf v = vflash(in);
        ASSERT_EQ(u.status, 0);
        ASSERT_EQ(v.ierr, 0);
        const double t = fromset5(u.vap[1], 1), p = fromset5(u.vap[2], 4);
        EXPECT_NEAR(v.t, t, 1e-6 * t);
        EXPECT_NEAR(v.p, p, 1e-6 * p);
        if (type == 6 && off == 0.0) p0 = p;
        EXPECT_NEAR(bypressure ? p : t, bypressure ? p0 : t0, bypressure ? 1e-6 * p0 : 1e-4);
        const Vec w = cubicpoint::incipient(z, u.k, dew);
        double zfeed = 0.0, zinc = 0.0;
        const Vec lf = eq.lnphi(z, t, p, dew ? 1 : -1, zfeed), li = eq.lnphi(w, t, p, dew ? -1 : 1, zinc);
        EXPECT_GT(std::fabs(zfeed - zinc), 0.05 * zfeed) << "one root";
        for (std::size_t i = 0; i < 2; ++i)
          EXPECT_NEAR(std::log(w[i]) + li[i], std::log(z[i]) + lf[i], 1e-4) << i << " T " << t << " P " << p;
      }
    }
    // Half vaporised, between the set's own bubble and dew temperatures at
    // p0.
    SCOPED_TRACE("T/Tc " + std::to_string(reduced) + " half vaporised");
    vfltest::VfIn in;
    in.type = 12;
    in.t = t0;
    in.p = p0;
    in.vfrac = 0.5;
    in.iesti = 0;
    in.z = z;
    const vfltest::Vf v = vflash(in);
    ASSERT_EQ(v.ierr, 0);
    EXPECT_NEAR(v.t, t0, 1e-4);
    EXPECT_NEAR(v.f[0], 0.5, in.tol);
  }
}

// A lean gas condensate at 17,144 kPa has two dew temperatures: some
// 261 K, close to its critical point, where its dense fluid first forms a
// second phase as it warms, and 344.7 K, where its incipient liquid's Z
// lies 18 % below the feed's. The search from a missing start (Wilson's
// estimate, 278 K) or from 380 K ends on near-trivial K-values at 235 K,
// the plain flashes from there find the boundary at 261 K, and the search
// from beside it finds 344.7 K, which once was refused for lying away from
// that boundary.
// At 5,714.8 kPa the same condensate is a dense liquid up to its bubble
// temperature, 198.905 K on the published equation, and at 225 K up to its
// bubble pressure, 11,899.77 kPa (the cubic's feed stable on one side,
// splitting on the other). The first phase to form there is a second dense
// one with four times the feed's n-decane: heavier by mass (1.24 and 1.36
// times the feed's density) and lighter in moles (Z 3 and 2 % above the
// feed's), of the bubble point's kind by one measure, and every search
// from Wilson's K-values follows a methane-rich phase instead, which
// merges with the feed at 203.5 K. The T-P flash beside these points names
// the feed-like phase the vapour (0.99 of the feed at 199 K), so they are
// not checked by the incipient phase's name.
// Each point must answer through UFLSH and VFLASH, checked on the
// published equation: equal fugacities of the feed and the incipient
// phase, no stationary trial phase below the feed's tangent plane, and the
// feed splitting just beyond the point (below a dew temperature, above a
// bubble temperature, below a bubble pressure).
TEST_F(SatKindTest, LeanGasCondensateSaturationPoints) {
  open("CONDENSATE");
  const cubicpoint::Cubic eq = condensate::cubic();
  const Vec& z = condensate::kZ;
  // The type (5 dew T, 6 bubble P, 7 bubble T), the given P (kPa) or T
  // (K), the start of the solved variable, the point and its tolerance.
  struct Point {
    int32_t type;
    double given, start, point, tol;
  };
  const Point rows[] = {{5, 17144.0, kMissing, 344.74, 1e-2}, {5, 17144.0, 380.0, 344.74, 1e-2},
                        {5, 17144.0, 300.0, 344.74, 1e-2},    {7, 5714.8, kMissing, 198.905, 1e-3},
                        {7, 5714.8, 197.0, 198.905, 1e-3},    {6, 225.0, kMissing, 11899.77, 0.1},
                        {6, 225.0, 12500.0, 11899.77, 0.1}};
  for (const Point& r : rows) {
    const bool bypressure = r.type == 6, dew = r.type == 5;
    SCOPED_TRACE("type " + std::to_string(r.type) + " at " + std::to_string(r.given) + " from " +
                 std::to_string(r.start));
    const satpointcheck::Point pt = satpointcheck::ask(eq, z, r.type, r.given, r.start, r.point, r.tol);
    ASSERT_TRUE(pt.ok);
    const double t = pt.t, p = pt.p;
    EXPECT_GE(eq.minstationary(z, t, p), -1e-5) << "the feed splits at T " << t << " P " << p;
    const double beyond =
        bypressure ? eq.minstationary(z, t, 0.99 * p) : eq.minstationary(z, dew ? t - 0.5 : t + 0.5, p);
    EXPECT_LT(beyond, -1e-4) << "no split beyond T " << t << " P " << p;
  }
}

}  // namespace
