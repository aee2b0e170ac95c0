// The re-flash export's two entropy failures: K-values that fail from a
// chosen evaluation on make the re-flash of the vapour's entropy fail
// (IERR -200 less the property routine's status, 5 for a failed re-flash)
// or, later, the liquid's (-300 less it), which keeps the vapour entropy
// already found; the fractions are set in both.
#include <gtest/gtest.h>

#include <set>

#include "flashdrv/strmvecprop.h"
#include "isoflash/flalgos.h"
#include "kvalfug/kcalc.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

// Evaluations of the K-value entry so far, and the first that fails (0: none).
struct Failing {
  int calls = 0, from = 0;
};
Failing g_failing;

void failfrom(int32_t a, int32_t b, std::span<const double> c, std::span<const double> d, std::span<double> k,
              double t, double p, double& e, double& f, int32_t& g, int32_t h, int32_t i, int32_t& j, int32_t l,
              int32_t& status) {
  kvalfug::KCALC(a, b, c, d, k, t, p, e, f, g, h, i, j, l, status);
  if (g_failing.from > 0 && ++g_failing.calls >= g_failing.from) status = 1;
}

TEST_F(VflashTest, VapourAndLiquidEntropyFailures) {
  open("C2-NC7");
  VfIn in;
  in.t = 350.0;
  in.p = 2000.0;  // vapour and liquid
  const Vf good = vflash(in);
  ASSERT_EQ(good.ierr, 0);
  ASSERT_GT(good.f[0], 0.0);
  ASSERT_GT(good.f[1], 0.0);
  isoflash::FLALGOS.kcalc = failfrom;
  const int vapour = -(200 + flashdrv::kSvpRange), liquid = -(300 + flashdrv::kSvpRange);
  std::set<int> seen;
  for (g_failing.from = 1; g_failing.from < 200 && !seen.contains(0); ++g_failing.from) {
    g_failing.calls = 0;
    const Vf o = vflash(in);
    seen.insert(o.ierr);
    if (o.ierr == vapour || o.ierr == liquid) {
      SCOPED_TRACE(o.ierr);
      for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(o.f[j], good.f[j]);
      EXPECT_EQ(o.s[0], o.ierr == liquid ? good.s[0] : 0.0);
      EXPECT_EQ(o.s[1], 0.0);
    }
  }
  isoflash::FLALGOS = isoflash::FlAlgos{};
  EXPECT_TRUE(seen.contains(vapour));
  EXPECT_TRUE(seen.contains(liquid));
}

}  // namespace
