// Trial phases by successive substitution (TRIALSUBST) on an ideal
// solution with an ideal-gas trial: for a liquid feed z with Raoult
// K-values K_i = Psat_i / P, ln phi_i of the vapour trial is 0 and the
// feed's tangent plane d_i = ln z_i + ln K_i, so g_i = -ln(z_i K_i) for
// every trial. From the feed itself the first pass has the modified
// distance 1 + sum z_i (ln z_i + g_i - 1) = -sum z_i ln K_i, the second
// reaches the stationary trial W_i = z_i K_i with the distance
// 1 - sum z_i K_i (Michelsen, Fluid Phase Equilib. 9 (1982) 1, the
// tangent-plane distance of an ideal mixture), after which ln W no longer
// changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "isoflash/fltrial.h"

namespace {

using Vec = std::vector<double>;

// A floor ends the passes at the first distance below it; without one (or
// above the distances met) the trial reaches its stationary point.
TEST(TrialSubst, EndsAtTheStationaryTrialOrBelowTheFloor) {
  const Vec z{0.5, 0.5};
  struct Case {
    Vec k;         // Raoult K-values
    double floor;  // -inf: none
    int passes;    // evaluations made
  };
  const double none = -std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{3.0, 0.5}, none, 2},   // the feed splits: stationary distance 1 - 1.75
      {{3.0, 0.5}, -0.5, 2},   // the first pass (-0.2027) lies above the floor
      {{3.0, 0.5}, -0.1, 1},   // the first pass already lies below it
      {{1.2, 0.5}, -1e-4, 2},  // stable: 1 - 0.85 > 0, the floor never reached
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("K1 " + std::to_string(c.k[0]) + " floor " + std::to_string(c.floor));
    int passes = 0;
    const isoflash::TrialGap gap = [&](std::span<const double>, Vec& g) {
      ++passes;
      for (std::size_t i = 0; i < z.size(); ++i) g[i] = -std::log(z[i] * c.k[i]);
      return true;
    };
    Vec big = z, w;
    const double tm = isoflash::TRIALSUBST(big, w, 1e-9, gap, [](std::span<const double>) { return false; }, c.floor);
    double first = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      first -= z[i] * std::log(c.k[i]);
      sum += z[i] * c.k[i];
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_NEAR(tm, c.passes == 1 ? first : 1.0 - sum, 1e-14);
    // w: the trial the last pass evaluated, normalised.
    for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(w[i], c.passes == 1 ? z[i] : z[i] * c.k[i] / sum, 1e-14);
  }
}

}  // namespace
