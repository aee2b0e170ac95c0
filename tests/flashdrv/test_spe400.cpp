// The petroleum stream property codes 400 to 409 of a specification term
// on the gas plant's hydrocarbon liquid, each against the curve, vapour
// pressure or interpolation routine called here on the same composition.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

#include "simdb/gvalues.h"
#include "simdb/srslot.h"
#include "specfixture.h"
#include "streamprops/compcurve.h"
#include "streamprops/curveinterp.h"
#include "streamprops/rvpconvert.h"
#include "streamprops/rvpsim.h"
#include "streamprops/speceval.h"
#include "streamprops/specterm.h"
#include "streamprops/spetvp.h"

namespace {

using namespace spectest;

constexpr int32_t kWell = 1;  // WELL-01: vapour, hydrocarbon liquid and free water
constexpr double kMissing = -1.5e35;

// A defined quantity of one term on the hydrocarbon liquid of the well
// (phase 12): the code, the curve basis (word 15), the direction (word 16),
// the Reid method (word 14) and the percent.
struct PetCase {
  const char* name;
  int32_t code, w15, w16, w14;
  double pct;
};
const std::vector<PetCase>& cases() {
  static const std::vector<PetCase> c = {
      {"400 TBP at 50 %", 400, 1, 1, 0, 50.0},
      {"400 TBP at 47.5 %", 400, 1, 1, 0, 47.5},
      {"400 below the initial percent", 400, 1, 1, 0, 0.5},
      {"400 above the end percent", 400, 1, 1, 0, 99.0},
      {"400 TBP on mass at 50 %", 400, 2, 1, 0, 50.0},
      {"401 D86 at 50 %", 401, 0, 1, 0, 50.0},
      {"402 TBP at 10 mmHg at 10 %", 402, 0, 1, 0, 10.0},
      {"403 D1160 at 10 mmHg at 10 %", 403, 1, 1, 0, 10.0},
      {"403 D1160 at 760 mmHg at 10 %", 403, 2, 1, 0, 10.0},
      {"409 simulated distillation at 10 %", 409, 0, 1, 0, 10.0},
      {"400 percent at a temperature has no value", 400, 1, 2, 0, 400.0},
      {"404 Reid method 1", 404, 0, 0, 1, 0.0},
      {"404 Reid method 2", 404, 0, 0, 2, 0.0},
      {"404 Reid method 3", 404, 0, 0, 3, 0.0},
      {"406 without a current unit has no value", 406, 0, 0, 0, 0.0},
      {"407 has no value", 407, 0, 1, 0, 50.0},
  };
  return c;
}

class Spe400 : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const PetCase& c : cases()) {
      Item it;
      it.type = 2;
      it.t1 = prop(kWell, c.code, 12);
      it.t1.more = {{14, c.w14}, {15, c.w15}, {16, c.w16}};
      it.param = c.pct;
      items.push_back(it);
    }
    // No problem-wide Reid method: the term's own method is used.
    build(items, [](dbbuild::DbDesc& d) { d.records["GCL"].ints[17] = 0; });
  }
};

TEST_F(Spe400, CodesAgainstTheRoutines) {
  // The hydrocarbon liquid of the well, normalised.
  simdb::SRSETT(kWell);
  const int32_t nc = streamprops::specnct();
  std::vector<double> x;
  for (int32_t i = 1; i <= nc; ++i) x.push_back(streamprops::sucv(4, i));
  const double sx = std::accumulate(x.begin(), x.end(), 0.0);
  for (double& v : x) v /= sx;
  const auto curve = [&](int32_t kind) {
    std::array<double, 21> c{};
    EXPECT_EQ(streamprops::COMPCURVE(kind, 0, x, nc, c), 0) << "kind " << kind;
    return c;
  };
  const auto c1 = curve(1);
  // The grid of percents: initial, 5, ..., 95, end (the problem's 1 and 98).
  std::array<double, 21> p{};
  for (std::size_t i = 0; i < 21; ++i) p[i] = 5.0 * double(i);
  p[0] = 1.0;
  p[20] = 98.0;
  double at475 = 1e5;
  std::array<double, 3> coef{};
  int32_t last = 0;
  streamprops::CURVEINTERP(p, c1, 47.5, at475, coef, last);
  // The true vapour pressure at 100 F by the stream's set, and the Reid
  // pressures from it.
  std::vector<double> y(x.size()), k(x.size());
  int32_t ier = 0;
  double tvp100 = 0.0;
  streamprops::SPETVP(kWell, 1, nc, 310.928, x, y, k, ier, tvp100);
  ASSERT_EQ(ier, 0);
  const auto d86 = curve(2);
  double rvp1 = 0.0, rvp2 = 0.0, rvp3 = 0.0;
  streamprops::RVPCONVERT(1, 1, (d86[3] - d86[1]) / 10.0, tvp100, rvp1);
  streamprops::RVPCONVERT(2, 1, (d86[3] - d86[1]) / 10.0, tvp100, rvp2);
  streamprops::SPERV1(kWell, 1, nc, x, tvp100, ier, rvp3);
  const std::vector<double> expected = {
      c1[10], at475, c1[0], c1[20], curve(8)[10], d86[10], curve(4)[2], curve(5)[2], curve(6)[2], curve(7)[2],
      kMissing, rvp1, rvp2, rvp3, kMissing, kMissing,
  };
  ASSERT_EQ(expected.size(), cases().size());
  // The curve kinds differ where the table reads them.
  EXPECT_NE(c1[10], d86[10]);
  EXPECT_NE(curve(4)[2], curve(5)[2]);
  EXPECT_NE(curve(5)[2], curve(6)[2]);
  EXPECT_NE(curve(7)[2], c1[2]);
  EXPECT_GT(at475, c1[9]);
  EXPECT_LT(at475, c1[10]);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(cases()[i].name);
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 9;
    streamprops::SPECEVAL(int32_t(i + 1), 0, spvalu, spcalc, error, sptol, notmet);
    EXPECT_NEAR(spcalc, expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i])));
  }
}

}  // namespace
