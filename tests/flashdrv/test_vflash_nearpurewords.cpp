// VFLASH at the saturation points of nearly pure feeds close to their
// critical point (propane with 1e-6 of ethane or n-butane at 0.95 of its
// critical temperature): each point answers with status 0 and the entropy
// and enthalpy of its saturated phase. Each answer is checked on the
// published cubic written out in the test (cubicpoint.h): the saturation
// condition of the feed with its incipient phase, the feed's stability,
// and the differences between the saturated vapour and liquid of the same
// feed, which at one temperature are the differences of the two roots'
// departures from the ideal gas (the ideal gas's own heat capacity
// cancels). Also carbon dioxide with 1e-6 methane by enthalpy inside its
// jump there, from starts on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nearpure.h"

namespace {

using namespace nearpure;
using ufltest::Vec;

constexpr double kR = 8314.471;  // J/(kmol K)

// The saturation condition of the binary feed z at t (K), p (kPa) on the
// cubic: with K = phi(liquid root)/phi(vapour root), the feed on its own
// root (the vapour's at a dew point, the liquid's at a bubble point) and
// its incipient phase w on the other, w = z / K (dew) or z K (bubble)
// normalised, by substitution until w settles; sum z / K - 1 or sum z K -
// 1, 0 at the point.
double saturation(const cubicpoint::Cubic& eq, const Vec& z, double t, double p, bool dew) {
  const Vec lz = eq.lnphi(z, t, p, dew ? 1 : -1);
  Vec w = z;
  double sum = 0.0;
  for (int pass = 0; pass < 200; ++pass) {
    const Vec lw = eq.lnphi(w, t, p, dew ? -1 : 1);
    Vec next(z.size());
    sum = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      const double k = dew ? std::exp(lw[i] - lz[i]) : std::exp(lz[i] - lw[i]);
      sum += next[i] = dew ? z[i] / k : z[i] * k;
    }
    double change = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      change = std::max(change, std::fabs(next[i] / sum - w[i]));
      w[i] = next[i] / sum;
    }
    if (change < 1e-15) break;
  }
  return sum - 1.0;
}

// A saturation point of the feed: answered, wholly the phase of its kind,
// the condition met within 1e-5 (some 3e-6 of the pressure here), the
// feed stable at the point.
void saturated(const cubicpoint::Cubic& eq, const Vec& z, const std::vector<std::size_t>& keys, const Vf& o,
               bool dew) {
  ASSERT_EQ(o.ierr, 0);
  EXPECT_EQ(o.f[dew ? 0 : 1], 1.0);
  EXPECT_NE(o.s[dew ? 0 : 1], 0.0);
  EXPECT_NEAR(saturation(eq, z, o.t, o.p, dew), 0.0, 1e-5) << "T " << o.t << " P " << o.p;
  EXPECT_GE(eq.mintpd(phase(o, dew ? 0 : 1, keys), o.t, o.p), -1e-5);
}

// The saturated vapour of the dew point less the saturated liquid of the
// bubble point of the same feed z: their departures on the cubic and the
// ideal gas's pressure term; the ideal gas's heat capacity over the
// points' temperature difference (below 1e-5 K) adds under 1 J/kmol and
// 3e-3 J/(kmol K). Single-precision words hold the answers' enthalpies and
// entropies to some 1e-7 of their values, 1e-6 of these differences.
void latent(const cubicpoint::Cubic& eq, const Vec& z, const Vf& dew, const Vf& bub) {
  ASSERT_LT(std::fabs(dew.t - bub.t), 1e-5);
  const cubicpoint::Cubic::Departure v = eq.departure(z, dew.t, dew.p, 1), l = eq.departure(z, bub.t, bub.p, -1);
  EXPECT_NEAR(dew.h[0] - bub.h[1], v.h - l.h, 2e-6 * std::fabs(v.h - l.h));
  EXPECT_NEAR(dew.s[0] - bub.s[1], v.s - l.s - kR * std::log(dew.p / bub.p), 2e-6 * std::fabs(v.s - l.s));
}

// A request on the gas plant's set for the feed of major with 1e-6 of
// minor at 0.95 of the major's critical temperature, the pressure missing.
VfIn nearlypure(std::size_t major, std::size_t minor, int type) {
  VfIn in;
  in.id = "WELL-01";
  in.z.assign(13, 0.0);
  in.z[major] = 1.0 - 1e-6;
  in.z[minor] = 1e-6;
  in.t = 0.95 * gasplantpr::kTc[major];
  in.p = kMissing;
  in.type = type;
  return in;
}

class NearPureWords : public vfltest::VflashTest {};

// Propane with 1e-6 of ethane or n-butane at 0.95 of its critical
// temperature (351.34 K, about 3,045 kPa): the dew and bubble points
// solving P at that temperature and solving T at the pressures found.
TEST_F(NearPureWords, SaturationPointsNearTheCriticalPointCarryTheirEntropies) {
  open("GASPLANT");
  for (const std::size_t minor : {kC2, kNc4}) {
    SCOPED_TRACE("minor " + std::to_string(minor));
    const std::vector<std::size_t> keys{kC3, minor};
    const cubicpoint::Cubic eq = gasplantpr::cubic(keys);
    VfIn in = nearlypure(kC3, minor, 4);
    const Vec z{in.z[kC3], in.z[minor]};
    const Vf dewp = vfltest::vflash(in);
    in.type = 6;
    const Vf bubp = vfltest::vflash(in);
    in.t = kMissing;
    in.p = dewp.p;
    in.type = 5;
    const Vf dewt = vfltest::vflash(in);
    in.p = bubp.p;
    in.type = 7;
    const Vf bubt = vfltest::vflash(in);
    saturated(eq, z, keys, dewp, true);
    saturated(eq, z, keys, bubp, false);
    saturated(eq, z, keys, dewt, true);
    saturated(eq, z, keys, bubt, false);
    latent(eq, z, dewp, bubp);
    latent(eq, z, dewt, bubt);
  }
}

// Carbon dioxide with 1e-6 methane at its bubble pressure at 0.95 of its
// critical temperature (288.91 K, about 5,188 kPa), by enthalpy at 95 %
// of the jump from the bubble point's liquid to the dew point's vapour,
// from a missing start and from starts 30 K below to 10 K above the
// bubble point: two phases in equilibrium (nearpure.h), their enthalpy
// difference that of the cubic's two roots (their compositions differ
// by some 1e-6), and the target met to the flash's own test: 2e-5 of the
// target or of 50 times the saturated vapour's heat capacity, which
// near the critical point rises steeply toward the dew point (taken from
// isothermal flashes 0.01, 0.02 and 0.03 K above it, extrapolated to the
// point). The flash accepts its first vapour fraction interpolated across
// the jump (0.950015 from most starts) at 0.99 of that tolerance.
TEST_F(NearPureWords, CarbonDioxideInsideItsJumpNearTheCriticalPoint) {
  open("GASPLANT");
  const std::vector<std::size_t> keys{kCo2, kC1};
  const cubicpoint::Cubic eq = gasplantpr::cubic(keys);
  VfIn in = nearlypure(kCo2, kC1, 6);
  in.p = vfltest::vflash(in).p;
  in.t = kMissing;
  in.type = 7;
  const Vf bub = vfltest::vflash(in);
  in.type = 5;
  const Vf dew = vfltest::vflash(in);
  ASSERT_EQ(bub.ierr, 0);
  ASSERT_EQ(dew.ierr, 0);
  VfIn tp = in;
  tp.type = 1;
  double h[3];
  for (int k = 0; k < 3; ++k) {
    tp.t = dew.t + 0.01 * (k + 1);
    h[k] = enthalpy(vfltest::vflash(tp));
  }
  const double cp = 2.5 * (h[1] - h[0]) / 0.01 - 1.5 * (h[2] - h[1]) / 0.01;
  const double target = enthalpy(bub) + 0.95 * (enthalpy(dew) - enthalpy(bub));
  in.type = 3;
  in.h = target;
  for (const double start : {kMissing, bub.t - 30.0, bub.t - 2.0, bub.t - 0.5, bub.t, bub.t + 0.5, bub.t + 2.0,
                             bub.t + 10.0}) {
    SCOPED_TRACE("from T " + std::to_string(start));
    in.t = start;
    const Vf o = vfltest::vflash(in);
    equilibrium(eq, keys, in.z, o);
    const Vec y = phase(o, 0, keys), x = phase(o, 1, keys);
    const double dh = eq.departure(y, o.t, o.p, 1).h - eq.departure(x, o.t, o.p, -1).h;
    EXPECT_NEAR(o.h[0] - o.h[1], dh, 2e-6 * std::fabs(dh));
    EXPECT_NEAR(enthalpy(o), target, 2e-5 * std::max(std::fabs(target), 50.0 * cp));
  }
}

}  // namespace
