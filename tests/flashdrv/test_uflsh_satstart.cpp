// Bubble and dew points that the search missed from the flash's own
// estimate and from starts far from them, close to the critical region of
// methane with n-decane and with n-pentane under Peng-Robinson: the Wilson
// estimate of a bubble pressure far above the mixture's critical pressure
// (61,111 kPa where the point lies at 21,940 kPa), plain flashes that find
// two phases 1e-4 beyond a point or one phase where the feed splits, and
// the fixed-fraction solvers ending away from the point. Each answer is
// checked on the published equation written out in cubicpoint.h: equal
// fugacities of the feed and the incipient phase within 1e-4 in ln f, no
// trial phase below the feed's tangent plane, the feed splitting just
// beyond the point, and the point itself where the equation's feed turns
// from stable to split (found here by halving).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "satpointcheck.h"
#include "tangentpoint.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

constexpr double kMissing = -1.5e35;

// Tc (K), Pc (kPa), acentric factor; k_ij 0.04 and 0.023.
const eostest::System kC1Nc10{"C1-NC10", "METHANE", "DECANE", {190.555, 617.6}, {4598.837, 2107.6}, {0.01131, 0.490},
                              0.04};
const eostest::System kC1Nc5{"C1-NC5", "METHANE", "PENTANE", {190.555, 469.7}, {4598.837, 3370.0}, {0.01131, 0.252},
                             0.023};

class SatStartTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsatstart");
    for (const eostest::System* s : {&kC1Nc10, &kC1Nc5})
      dbs[s->name] = builtdb::write(vfltest::binary(*s).dump(), (dir / s->name).string());
  }
};

// A request on the Peng-Robinson set: the binary, methane's fraction, the
// type (4 dew P, 6 bubble P, 7 bubble T), the given T (K) or P (kPa), the
// start of the solved variable (missing: none), and a bracket of the
// point on the solved variable whose first end lies on the side where the
// feed splits.
struct Row {
  const eostest::System* s;
  double z0;
  int32_t type;
  double given, start, split, single;
};
// Methane/n-decane bubble pressures at 450 K (0.6, 0.7) and 500 K (0.4,
// 0.5), and 0.98/0.02, its upper dew pressure at 400 K; methane/n-pentane 0.5/0.5 at 429.569 K, with two dew pressures
// (6,511.9 and 8,446.7 kPa), the one whose phase boundary lies nearest a
// start given (below the lower one, where the feed is a vapour, or between
// them where it splits), the upper one without a start; and 0.9/0.1, its
// bubble temperature at 4,992.3 kPa.
const Row kRows[] = {
    {&kC1Nc10, 0.6, 6, 450.0, kMissing, 21000.0, 23000.0},  {&kC1Nc10, 0.7, 6, 450.0, kMissing, 25000.0, 27000.0},
    {&kC1Nc10, 0.7, 6, 450.0, 40000.0, 25000.0, 27000.0},   {&kC1Nc10, 0.5, 6, 500.0, kMissing, 15000.0, 16500.0},
    {&kC1Nc10, 0.4, 6, 500.0, 20000.0, 11500.0, 13000.0},  {&kC1Nc10, 0.98, 4, 400.0, kMissing, 17000.0, 17600.0},
    {&kC1Nc10, 0.98, 4, 400.0, 20000.0, 17000.0, 17600.0},
    {&kC1Nc5, 0.5, 4, 429.569, kMissing, 8000.0, 9000.0},   {&kC1Nc5, 0.5, 4, 429.569, 7000.0, 6600.0, 6400.0},
    {&kC1Nc5, 0.5, 4, 429.569, 5500.0, 6600.0, 6400.0},     {&kC1Nc5, 0.5, 4, 429.569, 6000.0, 6600.0, 6400.0},
    {&kC1Nc5, 0.5, 4, 429.569, 6400.0, 6600.0, 6400.0},     {&kC1Nc5, 0.5, 4, 429.569, 6600.0, 6600.0, 6400.0},
    {&kC1Nc5, 0.5, 4, 429.569, 8000.0, 8000.0, 9000.0},
    {&kC1Nc5, 0.9, 7, 4992.3, kMissing, 196.0, 190.0},      {&kC1Nc5, 0.9, 7, 4992.3, 200.0, 196.0, 190.0},
};

TEST_F(SatStartTest, PointsFromMissingAndFarStarts) {
  for (const Row& r : kRows) {
    open(*r.s);
    const bool bypressure = r.type % 2 == 0;
    const Vec z{r.z0, 1.0 - r.z0};
    SCOPED_TRACE(r.s->name + " z1 " + std::to_string(r.z0) + " type " + std::to_string(r.type) + " at " +
                 std::to_string(r.given) + " from " + std::to_string(r.start));
    const cubicpoint::Cubic eq = cubicpoint::binary(*r.s);
    const auto splits = [&](double v) {
      return eq.mintpd(z, bypressure ? r.given : v, bypressure ? v : r.given) < -1e-9;
    };
    // The equation's point: halved between the ends of the bracket.
    ASSERT_TRUE(splits(r.split));
    ASSERT_FALSE(splits(r.single));
    double in = r.split, out = r.single;
    for (int k = 0; k < 50; ++k) (splits(0.5 * (in + out)) ? in : out) = 0.5 * (in + out);
    const double point = 0.5 * (in + out);
    // Close to the critical region the residual tolerance of the search
    // leaves a pressure some 2e-5 of it off.
    const satpointcheck::Point pt =
        satpointcheck::ask(eq, z, r.type, r.given, r.start, point, bypressure ? 5e-5 * point : 1e-3);
    if (!pt.ok) continue;
    const double t = pt.t, p = pt.p;
    EXPECT_GT(std::fabs(pt.w[0] - z[0]), 1e-3) << "the feed itself";
    EXPECT_GE(eq.mintpd(z, t, p), -1e-5) << "the feed splits at T " << t << " P " << p;
    const double side = r.split < r.single ? -1.0 : 1.0;
    const double beyond = bypressure ? eq.mintpd(z, t, p * (1.0 + 0.005 * side)) : eq.mintpd(z, t + 0.5 * side, p);
    EXPECT_LT(beyond, -1e-7) << "no split beyond T " << t << " P " << p;
  }
}

// Methane/n-pentane 0.9/0.1 at 9,984.6 kPa, just below the feed's critical
// pressure: on the equation its two phases span some 214.3 K (the bubble
// point, within 0.1 K of the point where the phases merge) to 341.6 K (the
// dew point), the vapour fraction 0.5 about 1.2 K above the bubble point.
// The bubble-point search does not settle there, and the vapour-fraction
// flash with estimated limits failed at every fraction. Each fraction
// answers a split met within the tolerance, the feed's balance, equal
// fugacities on the equation (1e-4 in ln f) and no trial phase below its
// plane; the equation's own split at the answer's temperature has the
// same vapour fraction.
TEST_F(SatStartTest, VapourFractionBelowTheCriticalPressureWithoutABubbleLimit) {
  open(kC1Nc5);
  const cubicpoint::Cubic eq = cubicpoint::binary(kC1Nc5);
  const Vec z{0.9, 0.1};
  for (const double v : {0.3, 0.5, 0.9}) {
    SCOPED_TRACE("fraction " + std::to_string(v));
    vfltest::VfIn in;
    in.type = 12;
    in.iesti = 0;
    in.t = kMissing;
    in.p = 9984.6;
    in.vfrac = v;
    in.tol = 1e-4;
    in.z = z;
    const vfltest::Vf o = vfltest::vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.f[0], v, 1e-4);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(o.f[0] * o.c[0][i] + o.f[1] * o.c[1][i], z[i], 1e-6);
    tangentpoint::expectequilibrium(eq, {o.c[0], o.c[1]}, o.t, o.p);
    // The equation's split at the answer's T and P by successive
    // substitution (a binary's x1 = (1 - K2) / (K1 - K2), y1 = K1 x1,
    // whatever the feed), its fraction by the lever rule.
    Vec x = o.c[1], y = o.c[0];
    for (int it = 0; it < 20000; ++it) {
      const Vec lx = eq.lnphi(x, o.t, o.p), ly = eq.lnphi(y, o.t, o.p);
      const double k1 = std::exp(lx[0] - ly[0]), k2 = std::exp(lx[1] - ly[1]);
      const double x1 = (1.0 - k2) / (k1 - k2), change = std::fabs(x1 - x[0]);
      x = {x1, 1.0 - x1};
      y = {k1 * x1, 1.0 - k1 * x1};
      if (change < 1e-13) break;
    }
    EXPECT_NEAR((z[0] - x[0]) / (y[0] - x[0]), v, 2e-3) << "the equation's split at " << o.t << " K";
  }
}

// The sample gas plant's NGL at 5,424.146 kPa: its bubble temperature was
// answered, 471.4078 K with status 0, from every start. The published
// equation (its set's constants in gasplantpr.h, the water, 0.5 %, left to
// the set's free water or kept in the feed alike) finds the feed stable
// from 300 to 560 K (every 10 K, and every kelvin from 460 to 480 K where
// the T-P flash forms a vapour), so that no bubble point exists at
// this pressure (its two-phase region at 4,500 kPa lies between some 452
// and 471 K). The T-P flash there forms a vapour up to 0.216 of the feed
// at 471.408 K and one liquid 1e-6 above: that abrupt end of its two
// phases, far from a vapour fraction of 0, is no bubble point.
class NglTest : public vfltest::VflashTest {};

TEST_F(NglTest, NoBubbleTemperatureAboveTheCricondenbar) {
  open("GASPLANT");
  const vfltest::GasStream g = vfltest::gasstream("NGL-EXPORT");
  constexpr double kP = 5424.146;
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  Vec dry = g.z;
  dry[3] = 0.0;  // the water
  double sum = 0.0;
  for (const double v : dry) sum += v;
  for (double& v : dry) v /= sum;
  for (double t = 300.0; t <= 560.0; t += t >= 460.0 && t < 480.0 ? 1.0 : 10.0)
    for (const Vec& z : {dry, g.z}) ASSERT_GE(tangentpoint::leastdistance(eq, z, t, kP), -1e-7) << t;
  for (const double start : {kMissing, 400.0, 460.0, 480.0}) {
    vfltest::VfIn in;
    in.id = "NGL-EXPORT";
    in.type = 7;
    in.t = start;
    in.p = kP;
    in.z = g.z;
    const vfltest::Vf v = vfltest::vflash(in);
    EXPECT_NE(v.ierr, 0) << "from " << start << ": answered " << v.t;
  }
}

}  // namespace
