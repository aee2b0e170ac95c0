// A dew temperature close to the critical point of methane/propane 0.5/0.5
// under Peng-Robinson (the component library's constants and k_ij),
// requested from a missing start and from starts on both sides of it: each
// answer is the dew point of the published equation (cubicpoint.h), the
// feed and its incipient liquid of equal fugacities, within the search's
// tolerance (1e-5 of T) of the phase boundary found here by bisection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// data/components.tsv (Tc, Pc, acentric factor) and data/cubic_kij.tsv
// (Knapp et al. 1982, PR k_ij 0.0119).
const eostest::System kC1C3{"C1-C3", "METHANE", "PROPANE", {190.56, 369.83}, {4599.0, 4248.0}, {0.011, 0.152}, 0.0119};

class CritDewTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflcdew");
    dbs[kC1C3.name] = builtdb::write(vfltest::binary(kC1C3).dump(), (dir / kC1C3.name).string());
  }
};

// The feed z splits at t, p: the stationary point of the tangent-plane
// distance reached by successive substitution from the trial liquid w
// (Michelsen 1982) has a sum of W above 1. A trial that falls onto the
// feed itself is no second phase.
bool splits(const cubicpoint::Cubic& eos, const Vec& z, Vec w, double t, double p) {
  const Vec lz = eos.lnphi(z, t, p);
  double sum = 1.0;
  for (int it = 0; it < 20000; ++it) {
    const Vec lw = eos.lnphi(w, t, p);
    Vec next(2);
    sum = 0.0;
    for (std::size_t i = 0; i < 2; ++i) sum += next[i] = z[i] * std::exp(lz[i] - lw[i]);
    double step = 0.0;
    for (std::size_t i = 0; i < 2; ++i) {
      step = std::max(step, std::fabs(next[i] / sum - w[i]));
      w[i] = next[i] / sum;
    }
    if (std::fabs(w[0] - z[0]) < 1e-4) return false;
    if (step < 1e-13) break;
  }
  return sum > 1.0;
}

struct Row {
  double start;  // K; negative: none given
};

const Row kRows[] = {{-1.5e35}, {300.0}, {322.0}, {325.0}, {328.0}, {330.0}};

TEST_F(CritDewTest, DewTemperatureNearTheCriticalPointFromEveryStart) {
  open(kC1C3.name);
  const double p = 8000.0;
  const Vec z{0.5, 0.5};
  const cubicpoint::Cubic eos = cubicpoint::binary(kC1C3, true);
  for (const Row& r : kRows) {
    SCOPED_TRACE("start " + std::to_string(r.start));
    const Products o = flash(feed(1.0, r.start, p, z), 5, 1);
    const double t = fromset5(o.vap[1], 1);
    EXPECT_EQ(o.status, 0);
    if (o.status != 0) continue;
    Vec x(2);
    double s = 0.0;
    for (std::size_t i = 0; i < 2; ++i) s += x[i] = z[i] / o.k[i];
    for (double& v : x) v /= s;
    EXPECT_GT(std::fabs(x[0] - z[0]), 0.01) << "the trivial solution";
    EXPECT_LE(eos.lnfgap(z, x, t, p), 1e-4) << "T " << t;
    // The boundary: the feed splits below the dew temperature and not above.
    double in = t - 0.5, out = t + 0.5;
    ASSERT_TRUE(splits(eos, z, x, in, p));
    ASSERT_FALSE(splits(eos, z, x, out, p));
    while (out - in > 1e-8 * t) {
      const double mid = 0.5 * (in + out);
      (splits(eos, z, x, mid, p) ? in : out) = mid;
    }
    // Within the search's own tolerance on T (1e-5 of it).
    EXPECT_NEAR(t, 0.5 * (in + out), 1e-5 * t);
  }
}

}  // namespace
