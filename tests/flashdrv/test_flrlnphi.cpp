// The phase evaluations that the checks of a bubble or dew point share:
// inside a FlrLnphiRecord a request repeated to the last bit is answered
// from the held evaluation, any other one is evaluated afresh, and nothing
// is held once the record closes (the next point may be of another set).
// Values are checked against FLCALC/FVCALC called directly on the loaded
// set (uflfixture.h), the same equations: 1e-12.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flashdrv/flashr.h"
#include "flashdrv/flrlnphi.h"
#include "propmethods/methoddata.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// Methane/n-decane under Peng-Robinson with the pair parameter of
// Knapp et al. (1982), 0.0411, and the same pair without it: the two sets
// give the same request different coefficients.
const eostest::System kPaired{"C1-NC10", "METHANE", "DECANE", {190.6, 617.9}, {4600.155, 2099.454}, {0.008, 0.49},
                              0.0411};
const eostest::System kUnpaired{"C1-NC10-0", "METHANE", "DECANE", {190.6, 617.9}, {4600.155, 2099.454}, {0.008, 0.49},
                                0.0};

class FlrLnphiTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("flrlnphi");
    for (const eostest::System* s : {&kPaired, &kUnpaired})
      dbs[s->name] = builtdb::write(vfltest::binary(*s).dump(), (dir / s->name).string());
  }
  // The set of s open and loaded (by a dew pressure of its feed at 300 K).
  void load(const eostest::System& s) {
    open(s);
    ASSERT_EQ(flash(feed(1.0, 300.0, -1.5e35, Vec{0.5, 0.5}), 4, 1).status, 0);
  }
};

// What flrlnphi and flrphasez answer for composition w of the feed z.
struct Answer {
  Vec lnphi;
  double z = 0.0;
};
// Under real roots, as the checks evaluate (and as lnphi compares).
Answer evaluated(Vec& feed, bool liquid, const Vec& w, double t, double p) {
  const propmethods::RealRootsOnly realroots;
  flashdrv::FlashRArgs a;
  a.ncl = a.ncv = 2;
  a.z = feed;
  a.t = t;
  a.p = p;
  Answer r;
  r.lnphi.assign(2, 0.0);
  EXPECT_TRUE(flashdrv::flrlnphi(a, liquid, w, r.lnphi));
  EXPECT_TRUE(flashdrv::flrphasez(a, liquid, w, r.z));
  return r;
}

void expectfresh(const Answer& got, bool liquid, const Vec& w, double t, double p, const std::string& what) {
  SCOPED_TRACE(what);
  double z = 0.0;
  const Vec want = lnphi(!liquid, w, t, p, &z);
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(got.lnphi[i], want[i], 1e-12) << i;
  EXPECT_NEAR(got.z, z, 1e-12);
}

TEST_F(FlrLnphiTest, AHeldEvaluationAnswersOnlyItsOwnRequestWhileTheRecordIsOpen) {
  Vec feed{0.5, 0.5};
  const Vec liquid{0.5, 0.5}, vapour{0.999, 0.001};
  // The last bit of the liquid's first fraction.
  const Vec nudged{std::nextafter(0.5, 1.0), 0.5};
  const double t = 300.0, p = 5000.0;
  load(kPaired);
  {
    const flashdrv::FlrLnphiRecord record;
    expectfresh(evaluated(feed, true, liquid, t, p), true, liquid, t, p, "liquid, first");
    expectfresh(evaluated(feed, false, vapour, t, p), false, vapour, t, p, "vapour, first");
    expectfresh(evaluated(feed, true, liquid, t, p), true, liquid, t, p, "liquid, asked again");
    expectfresh(evaluated(feed, true, liquid, t + 1.0, p), true, liquid, t + 1.0, p, "liquid at another T");
    expectfresh(evaluated(feed, true, liquid, t, 2.0 * p), true, liquid, t, 2.0 * p, "liquid at another P");
    expectfresh(evaluated(feed, true, nudged, t, p), true, nudged, t, p, "liquid a bit away");
    expectfresh(evaluated(feed, false, liquid, t, p), false, liquid, t, p, "the liquid's composition as a vapour");
  }
  // Closed: the other set's coefficients, not the ones held before.
  const Answer paired = evaluated(feed, true, liquid, t, p);
  load(kUnpaired);
  const flashdrv::FlrLnphiRecord record;
  const Answer unpaired = evaluated(feed, true, liquid, t, p);
  expectfresh(unpaired, true, liquid, t, p, "another set");
  EXPECT_GT(std::fabs(unpaired.lnphi[1] - paired.lnphi[1]), 1e-3);
}

TEST(FlrPointPhases, FeedAndIncipientPhaseNormalised) {
  // z sums to 2; K of the second component 0 (no incipient share), of the
  // fourth beyond the feed loop (ncv 3).
  Vec z{0.6, 0.4, 1.0, 5.0}, k{2.0, 0.0, 0.5, 3.0};
  flashdrv::FlashRArgs a;
  a.ncl = 4;
  a.ncv = 3;
  a.z = z;
  a.k = k;
  Vec feed(4), inc(4);
  struct Case {
    bool dew;
    Vec inc;
  };
  // Bubble: z K = 1.2, 0, 0.5; dew: z / K = 0.3, 0, 2.
  for (const Case& c : {Case{false, {1.2 / 1.7, 0.0, 0.5 / 1.7, 0.0}}, Case{true, {0.3 / 2.3, 0.0, 2.0 / 2.3, 0.0}}}) {
    flashdrv::flrpointphases(a, c.dew, feed, inc);
    const Vec want{0.3, 0.2, 0.5, 0.0};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(feed[i], want[i], 1e-15) << c.dew << " " << i;
      EXPECT_NEAR(inc[i], c.inc[i], 1e-15) << c.dew << " " << i;
    }
  }
}

}  // namespace
