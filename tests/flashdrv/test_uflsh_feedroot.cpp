// The T-P flash of nearly pure carbon dioxide (0.995, k_ij 0.13 with
// propane) just above its dew point, under Peng-Robinson and
// Soave-Redlich-Kwong: there the feed's cubic has three real roots and its
// vapour root lies lower in Gibbs energy than its liquid root by less than
// the exit test's trials resolve (1e-5 to 1e-4 RT a mole). The general
// flash's spurious split lay above the one phase, the Gibbs flash's one
// phase was labelled liquid by corresponding states, and the answer left
// with status 0 on the liquid root.
// Each state, met by sweeps anchored at the dew points of the cubic, must
// answer through UFLSH (type 1) the state of lowest Gibbs energy on the
// cubic (cubicpoint.h, on the sets' constants): one phase on the feed's
// root of lower Gibbs energy (its Z within the single precision of the
// products) with no trial phase below its tangent plane by more than 1e-5,
// or a split of equal fugacities within 1e-4 in ln f.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

// The constants with which carbon dioxide/propane was first met on the
// critical lines: Tc 304.2 and 369.8 K, Pc 7376.5 and 4245.5 kPa.
const eostest::System kCo2C3Met{"CO2-C3-MET", "CO2", "PROPANE", {304.2, 369.8}, {7376.5, 4245.5}, {0.225, 0.152},
                                0.13};

class FeedRootTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs[kCo2C3Met.name] = builtdb::write(vfltest::binary(kCo2C3Met).dump(), (dir / kCo2C3Met.name).string());
  }
};

// A state: the binary, the equation (PR: set 1, else SRK: set 2), the
// carbon dioxide fraction, T (K) and P (kPa).
struct State {
  const eostest::System* s;
  bool pr;
  double z1, t, p;
};

const State kStates[] = {
    {&eostest::kCo2C3, true, 0.995, 298.5, 6479.907},
    {&eostest::kCo2C3, true, 0.995, 299.5, 6629.051},
    {&eostest::kCo2C3, false, 0.995, 299.0, 6565.226},
    {&eostest::kCo2C3, false, 0.995, 299.5, 6638.777},
    // Just inside the envelope (the equilibrium's V 0.99997).
    {&eostest::kCo2C3, false, 0.995, 299.5, 6638.843},
    {&eostest::kCo2C3, false, 0.995, 300.0, 6712.927},
    {&kCo2C3Met, true, 0.995, 299.5, 6618.954},
    {&kCo2C3Met, false, 0.995, 300.0, 6703.555},
};

// sum c_i (ln c_i + ln phi_i) of c on the cubic's root (as lnphi takes it).
double gibbs(const cubicpoint::Cubic& eq, const Vec& c, double t, double p, int root, double& z) {
  const Vec l = eq.lnphi(c, t, p, root, z);
  double g = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) g += c[i] * (std::log(c[i]) + l[i]);
  return g;
}

TEST_F(FeedRootTest, OnePhaseOnTheLowerRootOrTheSplit) {
  for (const State& s : kStates) {
    const std::string at = s.s->name + (s.pr ? " PR T " : " SRK T ") + std::to_string(s.t) + " P " +
                           std::to_string(s.p);
    SCOPED_TRACE(at);
    open(s.s->name);
    const cubicpoint::Cubic eq = cubicpoint::binary(*s.s, s.pr);
    const Vec z{s.z1, 1.0 - s.z1};
    // The state has the two roots, the liquid's above the vapour's.
    double zl = 0.0, zv = 0.0, zlow = 0.0;
    const double gl = gibbs(eq, z, s.t, s.p, -1, zl), gv = gibbs(eq, z, s.t, s.p, 1, zv);
    gibbs(eq, z, s.t, s.p, 0, zlow);
    ASSERT_GT(zv, 1.1 * zl);
    ASSERT_GT(gl - gv, 1e-5);

    const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, s.t, s.p, z), 1, s.pr ? 1 : 2);
    ASSERT_EQ(o.status, 0);
    if (o.vap[0] > 0.0f && o.liq[0] > 0.0f) {
      Vec y(2), x(2);
      for (std::size_t i = 0; i < 2; ++i) y[i] = o.vap[10 + i] / o.vap[0], x[i] = o.liq[10 + i] / o.liq[0];
      EXPECT_LT(eq.lnfgap(x, y, s.t, s.p), 1e-4);
      continue;
    }
    const float zanswer = o.vap[0] > 0.0f ? o.vap[6] : o.liq[6];
    EXPECT_NEAR(zanswer, zlow, 1e-5) << "the answer's Z; liquid root " << zl << ", vapour root " << zv;
    EXPECT_GE(eq.mintpd(z, s.t, s.p), -1e-5);
  }
}

}  // namespace
