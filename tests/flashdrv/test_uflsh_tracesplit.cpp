// Nitrogen/propane close to its critical region, a hair above the bubble
// pressure, where the feed is one stable phase: the general flash's K/R
// scheme creeps towards a split there, and its finish settles a split with
// a trace of vapour (some 1e-5 to 1e-6 of the feed) whose Gibbs energy lies
// no lower than the feed's as one phase. Such a split is no answer: the
// flash answers the feed as one phase. The feed's stability is checked on
// the published cubic written out in cubicpoint.h.
#include <gtest/gtest.h>

#include <string>

#include "cubicpoint.h"
#include "llbinaries.h"

namespace {

using namespace ufltest;

class TraceSplitTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("ufltrace");
    dbs[llbinaries::kN2C3.name] =
        builtdb::write(llbinaries::description(llbinaries::kN2C3).dump(), (dir / "n2c3").string());
  }
};

// The set (1 Peng-Robinson, 2 Soave-Redlich-Kwong), the nitrogen fraction,
// T (K) and P (kPa): P lies 1e-5 above the set's own bubble pressure.
struct Row {
  int32_t set;
  double z0, t, p;
};
const Row kRows[] = {{1, 0.5, 303.236, 20518.102}, {2, 0.6, 281.048, 27812.107}};

TEST_F(TraceSplitTest, StableFeedAboveItsBubblePressureIsOnePhase) {
  open(llbinaries::kN2C3);
  for (const Row& r : kRows) {
    SCOPED_TRACE("set " + std::to_string(r.set) + " T " + std::to_string(r.t) + " P " + std::to_string(r.p));
    const Vec z{r.z0, 1.0 - r.z0};
    const cubicpoint::Cubic eq = cubicpoint::binary(llbinaries::kN2C3, r.set == 1);
    // No trial phase lies below the feed's tangent plane (to the grid of
    // trials and the cubic's rounding).
    ASSERT_GE(eq.mintpd(z, r.t, r.p), -1e-7);
    const Products o = flash(feed(1.0, r.t, r.p, z), 1, r.set);
    EXPECT_EQ(o.status, flashdrv::kUflOk);
    EXPECT_EQ(o.wat[0], 0.0f);
    if (o.vap[0] > 0.0f && o.liq[0] > 0.0f) {
      ADD_FAILURE() << "a split: V " << o.vap[0] << " L " << o.liq[0];
      continue;
    }
    const Vector& phase = o.vap[0] > 0.0f ? o.vap : o.liq;
    EXPECT_NEAR(phase[0], toset5(1.0, 31), 1e-6 * toset5(1.0, 31));
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(phase[10 + i] / phase[0], z[i], 1e-6) << i;
  }
}

}  // namespace
