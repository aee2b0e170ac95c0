// Bubble and dew points of the gas plant's pure components, from half
// their critical temperature up to it and beyond, under the plant's own
// Peng-Robinson set and the same plant under Soave-Redlich-Kwong, asked of
// UFLSH and VFLASH. An answer of status 0 is the component's saturation on
// its cubic: the pressure (or temperature) at which the liquid and vapour
// roots have equal fugacities, solved in the test from the published
// equations; a request above the critical temperature or pressure fails.
// Water takes the free-water route and is left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;

constexpr double kMissing = -1.5e35;
constexpr std::size_t kWater = 3;

// One pure component on the published cubic of cubicpoint.h (Peng and
// Robinson 1976, Soave 1972): the real roots Z > B of Z^3 + c2 Z^2 + c1 Z +
// c0 = 0 at reduced A and B, and ln phi of a root.
struct PureCubic {
  cubicpoint::Cubic eq;
  double A = 0.0, B = 0.0;

  void at(double t, double p) {
    const double tr = t / eq.tc[0], pr = p / eq.pc[0];
    const double al = 1.0 + eq.kappa(eq.omega[0]) * (1.0 - std::sqrt(tr));
    A = eq.omegaa() * al * al * pr / (tr * tr);
    B = eq.omegab() * pr / tr;
  }
  double c2() const { return (eq.d1() + eq.d2() - 1.0) * B - 1.0; }
  double c1() const { return A + (eq.d1() * eq.d2() - eq.d1() - eq.d2()) * B * B - (eq.d1() + eq.d2()) * B; }
  double c0() const { return -(A * B + eq.d1() * eq.d2() * B * B * (B + 1.0)); }
  // Real roots above B, smallest first; vapourlike: a single root lies
  // above the real part of the complex pair (the liquid-like pair merged).
  Vec roots(bool& vapourlike) const {
    const double a2 = c2();
    Vec z = cubicpoint::cubicroots(a2, c1(), c0());
    std::sort(z.begin(), z.end());
    vapourlike = z.size() == 1 && z[0] > 0.5 * (-a2 - z[0]);
    z.erase(std::remove_if(z.begin(), z.end(), [&](double v) { return !(v > B); }), z.end());
    return z;
  }
  double lnphi(double z) const {
    return z - 1.0 - std::log(z - B) - A / (B * (eq.d1() - eq.d2())) * std::log((z + eq.d1() * B) / (z + eq.d2() * B));
  }
  // The residual enthalpy H - H_ig over RT of root z at t: Z - 1 + (T a' -
  // a) / (b R T (d1 - d2)) ln((Z + d1 B)/(Z + d2 B)), with T a'/a = -m
  // sqrt(Tr) / alpha^(1/2).
  double hres(double z, double t) const {
    const double tr = t / eq.tc[0], sa = 1.0 + eq.kappa(eq.omega[0]) * (1.0 - std::sqrt(tr));
    const double tda = -eq.kappa(eq.omega[0]) * std::sqrt(tr) / sa;
    return z - 1.0 + A / B * (tda - 1.0) / (eq.d1() - eq.d2()) * std::log((z + eq.d1() * B) / (z + eq.d2() * B));
  }
  // ln phi(liquid root) - ln phi(vapour root) at t, p: positive where the
  // vapour is the stable phase, negative where the liquid is; +-1 where only
  // one root is real, by its kind.
  double side(double t, double p) {
    at(t, p);
    bool vap = false;
    const Vec z = roots(vap);
    if (z.size() < 2) return vap ? 1.0 : -1.0;
    return lnphi(z.front()) - lnphi(z.back());
  }
  // The saturation pressure at t (0 at or above Tc): bisection on ln P.
  double psat(double t) {
    if (t >= eq.tc[0]) return 0.0;
    double lo = 1e-12 * eq.pc[0], hi = eq.pc[0];
    while (hi / lo - 1.0 > 1e-14) {
      const double mid = std::sqrt(lo * hi);
      (side(t, mid) > 0.0 ? lo : hi) = mid;
    }
    return std::sqrt(lo * hi);
  }
  // The saturation temperature at p (0 at or above Pc): bisection on T.
  double tsat(double p) {
    if (p >= eq.pc[0]) return 0.0;
    double lo = 0.2 * eq.tc[0], hi = eq.tc[0];
    while (hi / lo - 1.0 > 1e-14) {
      const double mid = 0.5 * (lo + hi);
      (side(mid, p) > 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // (H_V - H_L) / RT of the saturated roots at t and psat(t).
  double latent(double t) {
    at(t, psat(t));
    bool vap = false;
    const Vec z = roots(vap);
    return hres(z.back(), t) - hres(z.front(), t);
  }
};

PureCubic purecubic(std::size_t key, bool pr) { return {gasplantpr::cubic({key}, pr), 0.0, 0.0}; }

// The gas plant under Soave-Redlich-Kwong (K-value, enthalpy, entropy and
// density methods 101), otherwise as stored.
eostest::json gasplantsrk() {
  eostest::json d = vfltest::gasplant();
  eostest::json& set = d["method_sets"][0];
  for (const char* pos : {"1", "6", "7", "8", "9", "10", "11"}) set["codes"][pos] = 101;
  set["method_data"][0]["eos"] = "SRK";
  return d;
}

class PureCriticalTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs["GASPLANT-SRK"] = builtdb::write(gasplantsrk().dump(), (dir / "gasplantsrk").string());
  }
};

Vec purefeed(std::size_t key) {
  Vec z(gasplantpr::kTc.size(), 0.0);
  z[key] = 1.0;
  return z;
}

// One request: type 4 dew P, 5 dew T, 6 bubble P, 7 bubble T, at the held
// value (T in K for 4 and 6, P in kPa for 5 and 7) from start (missing
// when kMissing); status (0 answered), the solved value and the held one
// as the answer reports it (the exports' vectors carry them in single
// precision in the database's units: a temperature of 63.1 K held as
// -210.05 C moves by up to 8e-6 K, its vapour pressure by 1.3e-6).
struct Got {
  int status = -1;
  double value = 0.0, held = 0.0;
};

Got viavflash(const std::string& id, const Vec& z, int type, double held, double start) {
  VfIn in;
  in.id = id;
  in.type = type;
  in.z = z;
  const bool byp = type == 4 || type == 6;
  in.t = byp ? held : start;
  in.p = byp ? start : held;
  const Vf o = vfltest::vflash(in);
  return {o.ierr, byp ? o.p : o.t, byp ? o.t : o.p};
}

Got viauflsh(const Vec& z, int type, double held, double start) {
  const bool byp = type == 4 || type == 6;
  ufltest::Vector f = ufltest::feed(1.0, byp ? held : start, byp ? start : held, z);
  if (start == kMissing) f[byp ? 2 : 1] = static_cast<float>(kMissing);  // missing in every unit set
  const ufltest::Products u = ufltest::flash(f, type, 1);
  const ufltest::Vector& v = u.vap[0] > 0.0f ? u.vap : u.liq;
  const double t = ufltest::fromset5(v[1], 1), p = ufltest::fromset5(v[2], 4);
  return {u.status, byp ? p : t, byp ? t : p};
}

// Every pure component of the plant but water, each set, both exports,
// bubble and dew points by T and P, at 0.5 to 0.995 Tc (and the saturation
// pressures there), at 1.01 and 1.5 Tc and at 1.01, 1.3 and 2 Pc, from a
// missing start and from one 10 % off the saturation (above the critical
// pressure from 1.05 Tc: methane's bubble temperature at 6,000 kPa from
// 200 K answered its start). Answers below the critical point are required
// up to 0.99 Tc; at 0.995 Tc a failure is allowed.
TEST_F(PureCriticalTest, SaturationOfEachPureComponentOrFailureAboveCritical) {
  const double fractions[] = {0.5, 0.7, 0.9, 0.95, 0.985, 0.99, 0.995, 1.01, 1.5};
  for (const bool pr : {true, false}) {
    open(pr ? "GASPLANT" : "GASPLANT-SRK");
    const std::string id = "SEP-VAP";
    for (std::size_t key = 0; key < gasplantpr::kTc.size(); ++key) {
      if (key == kWater) continue;
      PureCubic c = purecubic(key, pr);
      const double tc = c.eq.tc[0], pc = c.eq.pc[0];
      const Vec z = purefeed(key);
      for (const double fr : fractions) {
        const double t = fr * tc, ps = c.psat(t);
        // By pressure at t; by temperature at psat(t) (below Tc) or at 1.01
        // and 2 Pc.
        struct Ask {
          int type;
          double held, want, start;
        };
        std::vector<Ask> asks;
        for (const int type : {4, 6}) asks.push_back({type, t, ps, ps > 0.0 ? 1.1 * ps : 0.5 * pc});
        std::vector<double> ptimes{ps};
        if (fr == 1.01) ptimes = {1.01 * pc, 1.3 * pc, 2.0 * pc};
        for (const double p : ptimes)
          for (const int type : {5, 7})
            if (p > 0.0) asks.push_back({type, p, ps > 0.0 ? t : 0.0, ps > 0.0 ? 0.9 * t : 1.05 * tc});
        for (const Ask& ask : asks) {
          for (const double start : {kMissing, ask.start}) {
            for (const bool vf : {true, false}) {
              SCOPED_TRACE(std::string(pr ? "PR " : "SRK ") + std::to_string(key) + " type " +
                           std::to_string(ask.type) + " at " + std::to_string(ask.held) + " T/Tc " +
                           std::to_string(fr) + " from " + std::to_string(start) + (vf ? " VFLASH" : " UFLSH"));
              const Got g = vf ? viavflash(id, z, ask.type, ask.held, start) : viauflsh(z, ask.type, ask.held, start);
              if (ask.want <= 0.0) {
                EXPECT_EQ(g.status, vf ? -101 : 1) << "answered " << g.value;
              } else if (g.status == 0) {
                // The saturation at the held value the answer reports.
                const double want = ask.type == 4 || ask.type == 6 ? c.psat(g.held) : c.tsat(g.held);
                EXPECT_NEAR(g.value, want, 1e-6 * want);
              } else {
                EXPECT_GT(fr, 0.99) << "status " << g.status;
                EXPECT_EQ(g.status, vf ? -101 : 1);
              }
            }
          }
        }
      }
    }
  }
}

// Enthalpy flashes of pure propane, carbon dioxide and methane (PR) at
// 0.985 and 0.99 Tc inside the two-phase region: by pressure (type 3,
// solving T) and by temperature (type 2, solving P), at enthalpies a
// tenth, half and nine tenths of the way from the saturated liquid to the
// saturated vapour. The saturated phases' enthalpies are VPROPS's at the
// test's own saturation; their difference is first checked against the
// published equation's departure functions (the ideal-gas parts cancel),
// so that the lever rule gives the vapour fraction expected. The answer
// lies on the saturation (1e-6) with that vapour fraction (1e-3: the
// enthalpy travels in single precision).
TEST_F(PureCriticalTest, EnthalpyFlashesNearTheCriticalPointFollowTheLeverRule) {
  open("GASPLANT");
  constexpr double kR = 8314.471;  // J/(kmol K)
  for (const std::size_t key : {std::size_t{6}, std::size_t{1}, std::size_t{4}}) {
    PureCubic c = purecubic(key, true);
    const Vec z = purefeed(key);
    for (const double fr : {0.985, 0.99}) {
      const double t = fr * c.eq.tc[0], ps = c.psat(t);
      SCOPED_TRACE("component " + std::to_string(key) + " T/Tc " + std::to_string(fr));
      const vfltest::Vp liq = vfltest::vprops("SEP-VAP", t, ps, z, 2), vap = vfltest::vprops("SEP-VAP", t, ps, z, 1);
      ASSERT_EQ(liq.ierr, 0);
      ASSERT_EQ(vap.ierr, 0);
      const double hl = liq.props[3], hv = vap.props[3];
      EXPECT_NEAR(hv - hl, kR * t * c.latent(t), 1e-6 * (hv - hl));
      for (const double f : {0.1, 0.5, 0.9}) {
        for (const int type : {3, 2}) {
          SCOPED_TRACE("type " + std::to_string(type) + " fraction " + std::to_string(f));
          VfIn in;
          in.id = "SEP-VAP";
          in.type = type;
          in.z = z;
          in.h = hl + f * (hv - hl);
          in.t = type == 3 ? kMissing : t;
          in.p = type == 3 ? ps : kMissing;
          const Vf o = vfltest::vflash(in);
          ASSERT_EQ(o.ierr, 0);
          EXPECT_NEAR(o.t, t, 1e-6 * t);
          EXPECT_NEAR(o.p, ps, 1e-6 * ps);
          EXPECT_NEAR(o.f[0], f, 1e-3);
        }
      }
    }
  }
}

}  // namespace
