// Octane numbers by the group interaction method on the refinery fixture:
// the worked blends of an olefin and an aromatic, a single component, the
// volume average without group data, normalised group fractions, and a pair
// of which only one member has group data.
#include <gtest/gtest.h>

#include <vector>

#include "refinery.h"
#include "streamprops/spblend.h"

namespace {

using refinery::kComps;
using X = std::vector<double>;

double octane(int32_t p, const X& x) {
  double v = -1.0;
  streamprops::SPROPGEN(p, x, 4, v, 0.0);
  return v;
}
double vol(int i) { return kComps[i].mw / kComps[i].sg; }

class Ronsim : public refinery::RefineryTest {};

TEST_F(Ronsim, WorkedBlendsOfAnOlefinAndAnAromatic) {
  // Equal molecular weight and gravity, 50/50: D = 1 for both, the pair
  // coefficient is the olefin-aromatic one (0.0404 research, 0.0444 motor).
  EXPECT_NEAR(octane(45, {0.5, 0.5, 0, 0}), 0.25 * 90 + 0.25 * 100 + 0.5 * 95 * (1 - 0.0404), 1e-12);
  EXPECT_NEAR(octane(45, {0.5, 0.5, 0, 0}), 93.081, 1e-9);
  EXPECT_NEAR(octane(46, {0.5, 0.5, 0, 0}), 92.891, 1e-9);
  EXPECT_NEAR(octane(45, {0, 0, 2.0, 0}), 85.0, 1e-12) << "a single component gives its own value";
  EXPECT_NEAR(octane(46, {0, 0, 1.0, 0}), 80.0, 1e-12);
  EXPECT_EQ(octane(45, {0, 0, 0, 0}), 0.0) << "no liquid volume";
}

// An olefin of 90 and a component without group data of 100, equal volumes:
// the pair mixes by volume, 95.0 (giving it the coefficient 1 instead would
// drop the cross term and answer 47.5).
TEST_F(Ronsim, APairWithGroupDataOnOneSideMixesByVolume) {
  EXPECT_NEAR(octane(45, {1.0 / vol(0), 0, 0, 1.0 / vol(3)}), 95.0, 1e-12);
}

TEST_F(Ronsim, WithoutGroupDataTheVolumeAverage) {
  select(3);
  const X x{0.1, 0.2, 0.3, 0.4};
  double s = 0.0, q = 0.0;
  for (int i = 0; i < 4; ++i) {
    s += x[i] * vol(i);
    q += x[i] * vol(i) * refinery::kRon[static_cast<std::size_t>(i)];
  }
  EXPECT_NEAR(octane(45, x), q / s, 1e-12);
}

// The third component's group fractions sum to 2 in set 1 and to 1 in set
// 2: normalised rows give the same octane numbers.
TEST_F(Ronsim, GroupFractionsAreNormalised) {
  const X x{0.3, 0.2, 0.5, 0};
  const double ron = octane(45, x), mon = octane(46, x);
  select(2);
  EXPECT_NEAR(octane(45, x), ron, 1e-12);
  EXPECT_NEAR(octane(46, x), mon, 1e-12);
  EXPECT_GT(ron, 0.0);
}

}  // namespace
