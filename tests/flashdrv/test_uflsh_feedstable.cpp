// Bubble and dew points of wide K-values (ln K spread 0.3 and more) stand
// only where their feed phase is stable. Methane/n-decane 0.9/0.1 under
// Peng-Robinson: at 520 and 2450 kPa the search meets an incipient vapour
// of nearly pure methane with equal fugacities at 135.5 and 169.5 K, where
// the liquid feed itself splits; no bubble temperature exists there. Other
// points of this feed and of 0.5/0.5 are true ones. Every answer of status 0 must be
// a saturation point by the published equation written out in
// cubicpoint.h (equal fugacities within 1e-4 in ln f, the feed stable), and
// the rows that must stand do; the instability of the points once answered
// is shown by the same equation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "satpointcheck.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// Methane and n-decane: Tc (K), Pc (kPa) and acentric factor of the PSRK
// appendix (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157); k_ij
// 0.0411, the Peng-Robinson value of Knapp et al. (1982)
// (data/cubic_kij.tsv).
const eostest::System kC1Nc10{"C1-NC10", "METHANE", "DECANE", {190.6, 617.9}, {4600.155, 2099.454}, {0.008, 0.49},
                              0.0411};

class FeedStableTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflfeedst");
    dbs[kC1Nc10.name] = builtdb::write(vfltest::binary(kC1Nc10).dump(), (dir / kC1Nc10.name).string());
  }
};

struct Row {
  double z0;       // the methane fraction of the feed
  int32_t type;    // 4 dew P, 5 dew T, 6 bubble P, 7 bubble T
  double given;    // T (K) for types 4 and 6, P (kPa) for 5 and 7
  double splitat;  // the T or P once answered where the feed splits; 0: a true point that stands
};
const Row kRows[] = {
    {0.9, 7, 520.0, 135.5}, {0.9, 7, 2450.0, 169.5},  // no bubble temperature
    {0.9, 5, 2000.0, 0.0},  {0.9, 4, 500.0, 0.0},     {0.5, 6, 400.0, 0.0}, {0.5, 7, 5000.0, 0.0},
    // Bubble temperatures below methane's critical temperature where its
    // cubic has the vapour's root only: no liquid nearly pure in it is
    // tried, the feed is stable all the same.
    {0.2, 7, 815.73, 0.0},  {0.6, 7, 3937.38, 0.0},
};

TEST_F(FeedStableTest, AWideKPointStandsOnlyWhereItsFeedPhaseIsStable) {
  const cubicpoint::Cubic eos = cubicpoint::binary(kC1Nc10);
  open(kC1Nc10);
  for (const Row& r : kRows) {
    const bool bypressure = r.type % 2 == 0, dew = r.type <= 5;
    const Vec z{r.z0, 1.0 - r.z0};
    SCOPED_TRACE("z1 " + std::to_string(r.z0) + " type " + std::to_string(r.type) + " at " + std::to_string(r.given));
    if (r.splitat > 0.0) {
      const double t = bypressure ? r.given : r.splitat, p = bypressure ? r.splitat : r.given;
      EXPECT_LT(eos.mintpd(z, t, p), -1e-4) << "the feed at the point once answered";
    }
    const auto [u, v] = satpointcheck::both("FEEDPR", z, r.type, r.given);
    if (r.splitat > 0.0) {
      EXPECT_EQ(u.status, 1);
      EXPECT_NE(v.ierr, 0);
      continue;
    }
    ASSERT_EQ(u.status, 0);
    ASSERT_EQ(v.ierr, 0);
    const double t = fromset5(u.vap[1], 1), p = fromset5(u.vap[2], 4);
    EXPECT_NEAR(v.t, t, 1e-5 * t);
    EXPECT_NEAR(v.p, p, 1e-5 * p);
    // A point of the wide-K check, on the boundary, with a stable feed.
    EXPECT_GE(std::fabs(std::log(u.k[0] / u.k[1])), 0.3);
    const Vec w = cubicpoint::incipient(z, u.k, dew);
    EXPECT_LE(eos.lnfgap(z, w, t, p), 1e-4) << "T " << t << " P " << p;
    EXPECT_GE(eos.mintpd(z, t, p), -1e-7) << "the feed splits at T " << t << " P " << p;
  }
}

}  // namespace
