// The T-P flash's answers checked for stability on the cubic: a lean gas
// condensate near the top of its envelope, where the flash converged on a
// vapour-liquid split whose phases both lie above the plane of a phase
// between them (or of a heavier liquid), and a nearly pure methane at its
// dew point, answered all liquid on the liquid root of higher Gibbs energy.
// An answer with status 0 must be an equilibrium on the cubic
// (cubicpoint.h, on the sets' constants): its phases at equal fugacities
// within 1e-4 in ln f (the flash's own test), balancing the feed, and no
// trial phase (Wilson's and nearly pure trials of each phase) more than
// 1e-4 below a phase's tangent plane. A set without a liquid-liquid method
// cannot answer two liquids: there a status other than 0 is right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "condensate.h"
#include "cubicpoint.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

const eostest::System kN2C1{"N2-C1", "N2", "C1", {126.161, 190.555}, {3394.4, 4598.837}, {0.040, 0.01131}, 0.0289};

class UnstableSplitTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs[kN2C1.name] = builtdb::write(vfltest::binary(kN2C1).dump(), (dir / kN2C1.name).string());
    // The condensate's set 1, and as set 2 the same set with its method as
    // the liquid-liquid one (the stream FEEDLL).
    eostest::json d = condensate::description();
    eostest::json set = d["method_sets"][0], stream = d["cases"][0]["streams"][0];
    set["name"] = "PR-LL";
    set["codes"]["2"] = 102;
    set["method_data"][0]["records"].push_back(2);
    d["method_sets"].push_back(set);
    stream["id"] = "FEEDLL";
    stream["method_set"] = 2;
    d["cases"][0]["streams"].push_back(stream);
    dbs["CONDENSATE"] = builtdb::write(d.dump(), (dir / "condensate").string());
  }

  // VFLASH type 1 of z at t (K), p (kPa) on the stream id, checked as an
  // equilibrium on eq where it answers status 0.
  static vfltest::Vf checked(const cubicpoint::Cubic& eq, const std::string& id, const Vec& z, double t, double p) {
    vfltest::VfIn in;
    in.id = id, in.t = t, in.p = p, in.z = z;
    const vfltest::Vf f = vfltest::vflash(in);
    if (f.ierr != 0) return f;
    std::vector<const Vec*> phases;
    for (std::size_t k = 0; k < 3; ++k)
      if (f.f[k] > 0.0) phases.push_back(&f.c[k]);
    for (std::size_t i = 0; i < z.size(); ++i)
      EXPECT_NEAR(f.f[0] * f.c[0][i] + f.f[1] * f.c[1][i] + f.f[2] * f.c[2][i], z[i], 1e-6) << i;
    for (std::size_t k = 1; k < phases.size(); ++k) EXPECT_LT(eq.lnfgap(*phases[0], *phases[k], t, p), 1e-4) << k;
    for (const Vec* c : phases) EXPECT_GT(eq.minstationary(*c, t, p), -1e-4);
    return f;
  }
};

// The condensate at states met by a sweep of 195 to 215 K and 5,000 to
// 6,500 kPa, where the flash under set 1 answered an unstable split with
// status 0 (a trial below its plane by 1.1e-4 to 5.7e-3). The equilibrium
// there is two liquids (at 204.5 K, 5,714.8 kPa 0.729 of a liquid of 0.898
// methane beside one of 0.757), which set 1 cannot answer; the set with
// the liquid-liquid method answers it.
TEST_F(UnstableSplitTest, CondensateSplitsNearTheEnvelopeTopAreEquilibria) {
  open("CONDENSATE");
  const cubicpoint::Cubic eq = condensate::cubic();
  const double states[][2] = {{204.5, 5714.8}, {204.5, 5650.0}, {205.0, 5700.0}, {201.0, 5300.0},
                              {203.5, 5500.0}, {207.0, 6000.0}, {207.5, 6050.0}, {199.0, 5000.0}};
  for (const auto& s : states) {
    SCOPED_TRACE("T " + std::to_string(s[0]) + " P " + std::to_string(s[1]));
    checked(eq, "FEEDPR", condensate::kZ, s[0], s[1]);
  }
  for (const auto& s : {states[0], states[3]}) {
    SCOPED_TRACE("two liquids at T " + std::to_string(s[0]) + " P " + std::to_string(s[1]));
    EXPECT_EQ(checked(eq, "FEEDLL", condensate::kZ, s[0], s[1]).ierr, 0);
  }
}

// The condensate under the set with the liquid-liquid method where the
// vapour-liquid-liquid flash answered status 0 with a phase below the plane
// of a trial by 1.7e-4 to 4.2e-4: at 205 K, 5,700 kPa a vapour and liquid
// that a phase between them undercuts (its theta loop ran out of passes
// on the way to the three phases), at the others three phases of which a
// trial undercuts one. The equilibrium there is a vapour beside two
// liquids.
TEST_F(UnstableSplitTest, CondensateThreePhaseAnswersAreEquilibria) {
  open("CONDENSATE");
  const cubicpoint::Cubic eq = condensate::cubic();
  const double states[][2] = {{205.0, 5700.0}, {205.0, 5750.0}, {205.5, 5800.0}, {206.0, 5850.0}, {206.5, 5900.0}};
  for (const auto& s : states) {
    SCOPED_TRACE("T " + std::to_string(s[0]) + " P " + std::to_string(s[1]));
    const vfltest::Vf f = checked(eq, "FEEDLL", condensate::kZ, s[0], s[1]);
    ASSERT_EQ(f.ierr, 0);
    for (double fraction : f.f) EXPECT_GT(fraction, 0.0);
  }
}

// The dew pressure (kPa) of the binary feed z at t on eq: the incipient
// liquid w on the smallest root from ln w_i + ln phi_i(w) = ln z_i + ln
// phi_i(z) (z on the largest root) by substitution; from lo up, in steps
// of 10 kPa, the first pressure where sum w reaches 1 after an incipient
// liquid apart from the feed (below it the cubic of a nearly pure feed
// close to its critical temperature has one root only), bisected.
double dewpressure(const cubicpoint::Cubic& eq, const Vec& z, double t, double lo) {
  const auto excess = [&](double p) {
    const Vec v = eq.lnphi(z, t, p, 1);
    Vec w{0.5 * z[0], 1.0 - 0.5 * z[0]};
    double sum = 1.0;
    for (int pass = 0; pass < 500; ++pass) {
      const Vec l = eq.lnphi(w, t, p, -1);
      sum = 0.0;
      for (std::size_t i = 0; i < z.size(); ++i) sum += w[i] = z[i] * std::exp(v[i] - l[i]);
      for (double& e : w) e /= sum;
    }
    return sum - 1.0;
  };
  double hi = lo;
  while (!(excess(hi) < -1e-9)) lo = hi += 10.0;
  while (excess(hi) < 0.0) lo = hi, hi += 10.0;
  for (int step = 0; step < 60; ++step) {
    const double mid = 0.5 * (lo + hi);
    (excess(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Methane with a little nitrogen at its dew point, where the cubic of the
// feed has a liquid root above the vapour's in Gibbs energy: the answer is
// the vapour (or a split of vapour fraction near 1), never all liquid.
TEST_F(UnstableSplitTest, NearlyPureFeedAtItsDewPointIsVapour) {
  open(kN2C1.name);
  const cubicpoint::Cubic eq = cubicpoint::binary(kN2C1, false);
  for (const double n2 : {0.005, 0.002}) {
    for (const double t : {186.898, 187.5, 180.0}) {
      const Vec z{n2, 1.0 - n2};
      const double p = dewpressure(eq, z, t, 3000.0);
      SCOPED_TRACE("N2 " + std::to_string(n2) + " T " + std::to_string(t) + " P " + std::to_string(p));
      const vfltest::Vf f = checked(eq, "FEEDSRK", z, t, p);
      ASSERT_EQ(f.ierr, 0);
      EXPECT_GT(f.f[0], 0.99);
    }
  }
}

}  // namespace
