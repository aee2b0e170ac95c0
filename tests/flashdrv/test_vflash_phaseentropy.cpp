// The phase entropies of the re-flash export at states where a phase of
// the answer lies on its own phase boundary: the liquid of a split is at
// its bubble point and the vapour at its dew point, so a flash of either
// phase by itself at its enthalpy and pressure meets the boundary. The
// splits are checked against the textbook Peng-Robinson equation (Peng and
// Robinson 1976, van der Waals mixing with constant k_ij; gbcase.h) on the
// published constants, the phase entropies by the entropy flash that must
// return the state from the feed's entropy they add up to.
#include <gtest/gtest.h>

#include <cmath>

#include "../isoflash/gbcase.h"
#include "cubicpoint.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

// The split of z at t and p on the textbook equation: successive
// substitution from Wilson's K-values, Rachford-Rice by bisection.
struct Split {
  double v = 0.0;
  Vec x, y;
};
Split split(const cubicpoint::Cubic& m, const Vec& z, double t, double p) {
  const std::size_t n = z.size();
  const gbtest::Textbook eq(eostest::kPr, m.tc, m.pc, m.omega, m.kij);
  Vec k(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = m.wilson(i, t, p);
  Split s;
  s.x.assign(n, 0.0);
  s.y.assign(n, 0.0);
  for (int it = 0; it < 2000; ++it) {
    double lo = 0.0, hi = 1.0;
    for (int b = 0; b < 200; ++b) {
      s.v = 0.5 * (lo + hi);
      double f = 0.0;
      for (std::size_t i = 0; i < n; ++i) f += z[i] * (k[i] - 1.0) / (1.0 + s.v * (k[i] - 1.0));
      (f > 0.0 ? lo : hi) = s.v;
    }
    for (std::size_t i = 0; i < n; ++i) {
      s.x[i] = z[i] / (1.0 + s.v * (k[i] - 1.0));
      s.y[i] = k[i] * s.x[i];
    }
    Vec ll, lv;
    eq.lnphi(s.x, t, p, true, ll);
    eq.lnphi(s.y, t, p, false, lv);
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double kn = std::exp(ll[i] - lv[i]);
      change = std::max(change, std::fabs(std::log(kn / k[i])));
      k[i] = kn;
    }
    if (change < 1e-12) break;
  }
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < n; ++i) sx += s.x[i], sy += s.y[i];
  for (std::size_t i = 0; i < n; ++i) s.x[i] /= sx, s.y[i] /= sy;
  return s;
}

// Carbon dioxide and propane 0.8/0.2 at 772.003 kPa, where the liquid of
// the split lies on its bubble point and the vapour on its dew point. The
// phase entropy flashes each phase again at its enthalpy: the liquid at
// 228.15 K splits off a trace of vapour at its own temperature, and the
// adiabatic flash's first step of 30 K lands where the liquid does not
// flash. Before, that search gave up there and the export answered -305.
TEST_F(VflashTest, PhaseEntropiesOfASplitWhosePhasesLieOnTheirBoundary) {
  open("CO2-C3");
  // Carbon dioxide and propane of the reference binary (uflfixture.h).
  const cubicpoint::Cubic m = cubicpoint::binary(eostest::kCo2C3);
  const Vec z{0.8, 0.2};
  const double p = 772.003;
  for (double t : {228.15, 230.0, 235.0}) {
    SCOPED_TRACE("T " + std::to_string(t));
    const Split ref = split(m, z, t, p);
    ASSERT_GT(ref.v, 0.1);
    ASSERT_LT(ref.v, 0.99);
    VfIn in;
    in.t = t, in.p = p, in.z = z;
    const Vf o = vflash(in);
    ASSERT_EQ(o.ierr, 0);
    // Within the isothermal flash's convergence.
    EXPECT_NEAR(o.f[0], ref.v, 1e-3);
    for (std::size_t i = 0; i < z.size(); ++i) {
      EXPECT_NEAR(o.c[0][i], ref.y[i], 1e-4) << i;
      EXPECT_NEAR(o.c[1][i], ref.x[i], 1e-4) << i;
    }
    // The feed's entropy from the phase entropies (J/(kmol K) as
    // returned), flashed from 5 K above, returns the state.
    in.type = 9;
    in.s = o.f[0] * o.s[0] + o.f[1] * o.s[1];
    in.t = t + 5.0;
    const Vf isen = vflash(in);
    ASSERT_EQ(isen.ierr, 0);
    EXPECT_NEAR(isen.t, t, 0.05);
    EXPECT_NEAR(isen.f[0], o.f[0], 1e-3);
  }
}

// The gas plant's six-component gas (nitrogen, carbon dioxide, methane to
// propane and n-pentane) at 100 K and 4.93 kPa: the two-phase split of the
// equation is no equilibrium, since a liquid of nearly pure carbon dioxide
// lies below it in Gibbs energy (its tangent-plane distance from the split's
// vapour is negative), which the vapour's own flash for its entropy finds.
// The export must not answer that split with status 0.
TEST_F(VflashTest, SplitThatIsNoEquilibriumIsNotAnswered) {
  open("GASPLANT");
  // The sample gas plant's thirteen components (C7+ is n-octane).
  const cubicpoint::Cubic m = gasplantpr::cubic();
  Vec z(13, 0.0);
  z[0] = 0.01, z[1] = 0.02, z[4] = 0.79, z[5] = 0.08, z[6] = 0.06, z[10] = 0.04;
  const double t = 100.0, p = 4.93;
  const Split ref = split(m, z, t, p);
  const gbtest::Textbook eq(eostest::kPr, m.tc, m.pc, m.omega, m.kij);
  Vec co2liquid(13, 0.0);
  for (std::size_t i = 0; i < 13; ++i) co2liquid[i] = z[i] > 0.0 ? 1e-4 : 0.0;
  co2liquid[1] = 1.0;
  Vec lw, ly;
  eq.lnphi(co2liquid, t, p, true, lw);
  eq.lnphi(ref.y, t, p, false, ly);
  double tpd = 0.0, sum = 0.0;
  for (double v : co2liquid) sum += v;
  for (std::size_t i = 0; i < 13; ++i) {
    const double w = co2liquid[i] / sum;
    if (w > 0.0) tpd += w * (std::log(w) + lw[i] - std::log(ref.y[i]) - ly[i]);
  }
  ASSERT_LT(tpd, -1.0);
  VfIn in;
  in.id = "SALES-GAS", in.t = t, in.p = p, in.z = z;
  const Vf o = vflash(in);
  if (o.ierr == 0) {
    EXPECT_GT(std::fabs(o.f[0] - ref.v), 1e-3);
  }
}

}  // namespace
