// Isothermal flashes of the sample gas plant (Peng-Robinson with free
// water) where the K/R scheme creeps towards a split and its finish settles
// the answer: a wet NGL at 480-520 K and 7-10 MPa, where all its water
// dissolves, and two well streams close to their critical points. The
// answers are checked on the cubic written out here; for dissolved water in
// the set's own free-water form: the vapour's hydrocarbons at their
// water-free partial pressure, both phases' ln phi on their water-free
// compositions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;
using namespace gasplantpr;

constexpr std::size_t kWater = 3;

using SlowSplitTest = vfltest::VflashTest;

// The split x, y of the feed z at t (K), p (kPa) at equal fugacities in the
// set's free-water form within tol: ln y_i - ln x_i = ln phi_i(x', P) -
// ln phi_i(y', P (1 - y_water)) for each component of the feed but water,
// x' and y' the water-free compositions, liquid and vapour roots.
void expectfreewaterequal(const gbtest::Textbook& pr, const Vec& z, const Vec& x, const Vec& y, double t, double p,
                          double tol) {
  Vec xd = x, yd = y, lx, ly;
  xd[kWater] = yd[kWater] = 0.0;
  pr.lnphi(xd, t, p, true, lx);
  pr.lnphi(yd, t, p * (1.0 - y[kWater]), false, ly);
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (i == kWater || z[i] == 0.0) continue;
    EXPECT_NEAR(std::log(y[i] / x[i]), lx[i] - ly[i], tol) << i;
  }
}

// The split's liquid x and vapour y in the products o, each component of
// the feed z balanced over them and the free water (1e-6).
void productsplit(const Products& o, const Vec& z, Vec& x, Vec& y) {
  const double total = static_cast<double>(o.vap[0]) + o.liq[0] + o.wat[0];
  x.assign(z.size(), 0.0);
  y.assign(z.size(), 0.0);
  for (std::size_t i = 0; i < z.size(); ++i) {
    x[i] = o.liq[10 + i] / o.liq[0];
    y[i] = o.vap[10 + i] / o.vap[0];
    EXPECT_NEAR((o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i]) / total, z[i], 1e-6) << i;
  }
}

// The NGL (5 % water, propane to n-octane) at points of the line where the
// flash failed: the slow split's finish weighed it on the cubic alone, which
// counts water as a plain component, found one phase and turned the scheme's
// answer into a failure (at 520 K and 10000 kPa the scheme had stopped at a
// vapour fraction of 0.455; the split of the set's own K-values is 0.251).
// Each point is now a split at equal fugacities in the set's form, to the
// single precision of the product vectors, with the components balanced.
TEST_F(SlowSplitTest, NglSplitsAtEqualFugacitiesInTheFreeWaterForm) {
  open("GASPLANT");
  const Vec z{0, 0.01, 0.005, 0.05, 0.01, 0.05, 0.3, 0.1, 0.15, 0.08, 0.08, 0.07, 0.095};
  const gbtest::Textbook pr = textbook();
  const struct {
    double t, p;
  } points[] = {{480.0, 7250.0}, {506.0, 9000.0}, {520.0, 10000.0}};
  for (const auto& pt : points) {
    SCOPED_TRACE("T=" + std::to_string(pt.t) + " P=" + std::to_string(pt.p));
    const Products o = flash(feed(1.0, pt.t, pt.p, z), 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    ASSERT_EQ(o.wat[0], 0.0f);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    Vec x, y;
    productsplit(o, z, x, y);
    expectfreewaterequal(pr, z, x, y, pt.t, pt.p, 2e-5);
    // The water goes to the vapour (its K-value above 1 at these points).
    EXPECT_GT(y[kWater], x[kWater]);
  }
}

// Close to their critical points two well streams crept towards a split
// that the finish's Gibbs flash found to be one phase, and the flash
// failed; the split it had reached lay no lower in Gibbs energy. Now that
// phase is the answer: WELL-07 without its water at 280 K and 14500 kPa,
// and WELL-10 as stored at 270 K and 13500 kPa (its water stands free).
// The hydrocarbon phase is the water-free feed and no trial phase lies
// below its tangent plane on the cubic (water-free), to the convergence of
// the trials' substitution.
TEST_F(SlowSplitTest, NearCriticalWellStreamsAreOneStablePhase) {
  open("GASPLANT");
  const gbtest::Textbook pr = textbook();
  Vec well07{0.01303183, 0.03482185, 0.01178008, 0.0,        0.70205743, 0.09858668, 0.05387255,
             0.01294624, 0.02459101, 0.00892066, 0.00820797, 0.00995051, 0.01567971};
  const Vec well10{0.01775551, 0.03428406, 0.00894628, 0.00997379, 0.68678151, 0.10039601, 0.06882689,
                   0.01426707, 0.02121302, 0.00691055, 0.00732486, 0.00754778, 0.01577268};
  const struct {
    const char* name;
    const Vec& z;
    double t, p;
  } cases[] = {{"WELL-07 dry", well07, 280.0, 14500.0}, {"WELL-10", well10, 270.0, 13500.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Products o = flash(feed(1.0, c.t, c.p, c.z), 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    ASSERT_TRUE(o.vap[0] == 0.0f || o.liq[0] == 0.0f);
    const Vector& phase = o.vap[0] > 0.0f ? o.vap : o.liq;
    double dry = 0.0, all = 0.0;
    for (std::size_t i = 0; i < c.z.size(); ++i) {
      all += c.z[i];
      if (i != kWater) dry += c.z[i];
    }
    // The products hold the amounts given (WELL-07's without its water).
    EXPECT_NEAR((phase[0] + o.wat[0]) / ufltest::toset5(1.0, 31), all, 1e-6);
    Vec w(c.z.size());
    for (std::size_t i = 0; i < c.z.size(); ++i) {
      if (i == kWater) continue;
      w[i] = phase[10 + i] / (phase[0] - phase[10 + kWater]);
      EXPECT_NEAR(w[i], c.z[i] / dry, 1e-5) << i;
    }
    w[kWater] = 1e-20;
    EXPECT_GT(pr.mintpd(w, c.t, c.p), -1e-8);
  }
}

// Near their critical region beside free water the scheme's passes stop on
// a small K change with the hydrocarbon split still up to 2.3e-3 apart in
// ln f (its contraction barely below 1 a pass), and the split check, which
// left feeds with water alone, let it stand with status 0. The gas-cooler
// outlet at 6,950 kPa and 223 to 226 K and two well streams at the
// temperatures their vapour-fraction flashes reached: each is now a split
// at equal fugacities in the set's free-water form (1e-4 in ln f, the
// identity an answer must meet), its components balanced with the free
// water, or a failure. So are well streams at 12,000 kPa and 266 to 268 K,
// whose slow splits the Gibbs finish answered on the cubic's vapour at the
// whole pressure, 1.1e-4 to 1.9e-4 apart in the set's form.
TEST_F(SlowSplitTest, NearCriticalSplitsBesideFreeWaterAtEqualFugacities) {
  open("GASPLANT");
  const gbtest::Textbook pr = textbook();
  const struct {
    const char* stream;
    double t, p;
  } points[] = {{"GG-HOT-OUT", 223.0, 6950.0}, {"GG-HOT-OUT", 223.5, 6950.0},  {"GG-HOT-OUT", 224.5, 6950.0},
                {"GG-HOT-OUT", 226.0, 6950.0}, {"WELL-05", 221.34, 7424.61},   {"WELL-05", 222.16, 7424.61},
                {"WELL-06", 224.10, 8000.0},   {"WELL-05", 266.75, 12000.0}, {"WELL-08", 267.5, 12000.0},
                {"WELL-09", 267.75, 12000.0}};
  for (const auto& pt : points) {
    SCOPED_TRACE(std::string(pt.stream) + " T=" + std::to_string(pt.t) + " P=" + std::to_string(pt.p));
    const Vec z = vfltest::gasstream(pt.stream).z;
    const Products o = flash(feed(1.0, pt.t, pt.p, z), 1, 1);
    if (o.status != flashdrv::kUflOk) continue;  // a failure may stand
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    Vec x, y;
    productsplit(o, z, x, y);
    expectfreewaterequal(pr, z, x, y, pt.t, pt.p, 1e-4);
  }
}

// A split beside free water within the test but more than half of it
// apart is settled further, as one without water is: WELL-05 at
// 7,424.61 kPa and 222.166 K answered splits 6.9e-5 apart in ln f, their
// vapour fraction 4.5e-4 above that of the settled splits beside them,
// which held its vapour-fraction search from the fraction 0.1. Each is
// within half the test, plus 1e-5 for the single precision of the
// product vectors.
TEST_F(SlowSplitTest, SplitsAtTheTestsEdgeBesideFreeWaterSettleFurther) {
  open("GASPLANT");
  const gbtest::Textbook pr = textbook();
  const Vec z = vfltest::gasstream("WELL-05").z;
  for (const double t : {222.1662, 222.1666}) {
    SCOPED_TRACE("T=" + std::to_string(t));
    const Products o = flash(feed(1.0, t, 7424.61, z), 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    ASSERT_GT(o.wat[0], 0.0f);
    Vec x, y;
    productsplit(o, z, x, y);
    expectfreewaterequal(pr, z, x, y, t, 7424.61, 6e-5);
  }
}

}  // namespace
