// The corresponding-states mixture method: pure-fluid Z and departures
// against the twelve-constant equations solved here, the pair rule's ln phi
// against the isotherm integral and differences, the mixing rules' wiring,
// the side and pass rules, and the bad input it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/stop.h"
#include "propmethods/csmixmethod.h"
#include "csvolrule.h"
#include "simdb/flashtol.h"

namespace {

// Lee and Kesler, AIChE J. 21 (1975) 510, Table 1: simple fluid, then reference fluid (w = 0.3978), each
// b1 b2 b3 b4 c1 c2 c3 c4 d1 d2 beta gamma.
const std::vector<double> kFluids = {
    0.1181193, 0.265728, 0.154790, 0.030323, 0.0236744, 0.0186984,  // simple fluid
    0.0,       0.042724, 0.155488e-4, 0.623689e-4, 0.65392, 0.060167,
    0.2026579, 0.331511, 0.027655, 0.203488, 0.0313385, 0.0503618,  // reference fluid
    0.016901,  0.041577, 0.48736e-4,  0.0740336e-4, 1.226, 0.03754};
// Start tables of this project (data/methods/leekesler.tsv): vapour and liquid rows of
// Tr_low, Tr_high, then (slope, intercept) of the first and second start volume of fluid 1 and of fluid 2.
const std::vector<double> kVap = {
    0,    0.63,   -10.0253, 8.27692, -3.95248, 3.35639, -22.0916, 16.8341, -8.97464, 6.88019,
    0.63, 0.82,   -4.98672, 5.11154, -1.91835, 2.07804, -9.13454, 8.70213, -3.58304, 3.5031,
    0.82, 0.96,   -3.40745, 3.85813, -1.19636, 1.50151, -4.97467, 5.38411, -1.83468, 2.10575,
    0.96, 1.0001, -6.01211, 6.37424, -1.46732, 1.7655,  -7.3669,  7.7103,  -2.11604, 2.38553};
const std::vector<double> kLiq = {
    0,    0.6,    -0.268376,  0.363901, 2.99851, -2.21993, 0.19154,   0.134267, -0.84276, -0.502148,
    0.6,  0.8,    -0.0671263, 0.241454, 1.61526, -1.38256, -0.239794, 0.361569, 2.90743,  -2.50686,
    0.8,  0.91,   0.0856151,  0.121005, 1.1911,  -1.05744, 0.0116925, 0.164801, 1.67654,  -1.55648,
    0.91, 0.98,   -0.614197,  0.893457, 1.62206, -1.45401, -0.969422, 1.22173,  1.87897,  -1.74668,
    0.98, 1.0001, -0.278214,  0.563584, 5.60138, -5.35788, -0.955669, 1.20853,  5.69468,  -5.49164};

// The twelve-constant equation of one fluid, written out here, solved by scanning the reduced volume.
struct LkFluid {
  const double* c;
  double tr, pr;
  double bb() const { return c[0] - c[1] / tr - c[2] / (tr * tr) - c[3] / std::pow(tr, 3); }
  double cc() const { return c[4] - c[5] / tr + c[6] / std::pow(tr, 3); }
  double dd() const { return c[8] + c[9] / tr; }
  double z(double v) const {
    return 1 + bb() / v + cc() / (v * v) + dd() / std::pow(v, 5) +
           c[7] / (std::pow(tr, 3) * v * v) * (c[10] + c[11] / (v * v)) * std::exp(-c[11] / (v * v));
  }
  // The largest (vapour) or smallest (liquid) root of Pr = Tr Z/V.
  double volume(bool vapour) const {
    std::vector<double> roots;
    double a = 0.02, fa = tr * z(a) / a - pr;
    for (int k = 1; k < 40000; ++k) {
      const double b = 0.02 * std::pow(1.0005, k), fb = tr * z(b) / b - pr;
      if ((fa > 0) != (fb > 0)) {
        double lo = a, hi = b;
        for (int i = 0; i < 100; ++i) {
          const double m = 0.5 * (lo + hi);
          ((tr * z(m) / m - pr > 0) == (fa > 0) ? lo : hi) = m;
        }
        roots.push_back(0.5 * (lo + hi));
      }
      a = b, fa = fb;
    }
    return vapour ? roots.back() : roots.front();
  }
  double e(double v) const {
    return c[7] / (2 * c[11] * std::pow(tr, 3)) *
           (c[10] + 1 - (c[10] + 1 + c[11] / (v * v)) * std::exp(-c[11] / (v * v)));
  }
  // (H - H0)/(R Tc), (S - S0)/R at the same P, ln(f/P).
  double h(double v) const {
    return tr * (z(v) - 1 - (c[1] + 2 * c[2] / tr + 3 * c[3] / (tr * tr)) / (tr * v) -
                 (c[5] - 3 * c[6] / (tr * tr)) / (2 * tr * v * v) + c[9] / (5 * tr * std::pow(v, 5)) + 3 * e(v));
  }
  double s(double v) const {
    return std::log(z(v)) - (c[0] + c[2] / (tr * tr) + 2 * c[3] / std::pow(tr, 3)) / v -
           (c[4] - 2 * c[6] / std::pow(tr, 3)) / (2 * v * v) - c[8] / (5 * std::pow(v, 5)) + 2 * e(v);
  }
  double lnfp(double v) const {
    return z(v) - 1 - std::log(z(v)) + bb() / v + cc() / (2 * v * v) + dd() / (5 * std::pow(v, 5)) + e(v);
  }
};

struct CsRun {
  std::array<double, 2> z{};
  std::vector<double> lnphi, dlnphidt;
  propmethods::CsMixOut out;
  int32_t status = -1;
};

CsRun csmix(int code, const std::vector<double>& comp, const std::vector<double>& x, int request, int phase, int deriv,
            double t, double p, int print = 0) {
  CsRun r;
  r.lnphi.assign(x.size(), 0.0);
  r.dlnphidt.assign(x.size(), 0.0);
  r.out.z = r.z;
  r.out.lnphi = r.lnphi;
  r.out.dlnphidt = r.dlnphidt;
  propmethods::CSMIXMETHOD(static_cast<int32_t>(x.size()), 6, print, deriv, request, phase, r.status, p, t, x,
                           {kFluids, kVap, kLiq, comp}, code, r.out);
  return r;
}

class CsMix : public ::testing::Test {
 protected:
  void SetUp() override { simdb::FLASHTOLINIT(); }
};

}  // namespace

TEST_F(CsMix, PureFluidsAgainstTheEquationsSolvedHere) {
  // A pure component by Kay's rule (211: Tcm = Tc, Pcm = Pc) with w = 0 is the simple fluid and with
  // w = 0.3978 the reference fluid; Z, (H - H0)/(R T) and (S - S0)/R (ideal gas at 101.325 kPa) against the
  // equation of the fluid solved here, vapour, liquid and supercritical states.
  const double tc = 400.0, pc = 4000.0;
  struct Pt {
    double tr, pr;
    int phase;
  };
  for (int s = 0; s < 2; ++s) {
    const std::vector<double> comp = {tc, pc, s == 0 ? 0.0 : 0.3978};
    for (const Pt& pt : {Pt{0.7, 0.02, 1}, Pt{0.7, 1.5, 2}, Pt{0.9, 0.3, 1}, Pt{0.9, 0.8, 2}, Pt{1.2, 2.0, 1},
                         Pt{2.0, 5.0, 2}, Pt{0.6, 0.5, 2}}) {
      const LkFluid f{&kFluids[12 * s], pt.tr, pt.pr};
      const double v = f.volume(pt.phase == 1 || pt.tr >= 1.0);
      const double t = pt.tr * tc, p = pt.pr * pc;
      const CsRun z = csmix(211, comp, {1.0}, 4, pt.phase, 0, t, p);
      EXPECT_EQ(z.status, 0);
      EXPECT_NEAR(z.z[pt.phase - 1], f.z(v), 2e-6) << s << " " << pt.tr << " " << pt.pr;
      EXPECT_NEAR(csmix(211, comp, {1.0}, 2, pt.phase, 0, t, p).out.hr, f.h(v) / pt.tr, 2e-5) << pt.tr;
      EXPECT_NEAR(csmix(211, comp, {1.0}, 3, pt.phase, 0, t, p).out.sr, f.s(v) - std::log(p / 101.325), 2e-5) << pt.tr;
    }
  }
}

namespace {

// Code 204 data of methane, ethane and propane (Tc, Pc, w from the PSRK appendix, Horstmann et al. 2005) with
// the Lee-Kesler-Ploecker rules (Ploecker, Knapp and Prausnitz 1978): v_i = Zc_i R Tc_i/Pc_i,
// Zc_i = 0.2905 - 0.085 w_i, t_i = v_i^eta Tc_i, V_mn = (v_m^1/3 + v_n^1/3)^3/8, T_mn = V_mn^eta k*_mn
// sqrt(Tc_m Tc_n), eta = 0.25; k* of that paper: C1-C2 1.052, C1-C3 1.092, C2-C3 1.011.
std::vector<double> lkp_data() {
  const double tc[3] = {190.6, 305.4, 369.95}, pc[3] = {4600.155, 4883.865, 4245.518}, w[3] = {0.008, 0.098, 0.152};
  const double ks[3] = {1.052, 1.092, 1.011}, eta = 0.25;  // pairs (2,1), (3,1), (3,2)
  std::vector<double> d(3 * 3 + 2 * 3 + 1);
  double v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = (0.2905 - 0.085 * w[i]) * 8.314471 * tc[i] / pc[i];
    d[i] = v[i];
    d[3 + i] = w[i];
    d[6 + i] = std::pow(v[i], eta) * tc[i];
  }
  const int pm[3] = {1, 2, 2}, pn[3] = {0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    const double vmn = std::pow(std::cbrt(v[pm[k]]) + std::cbrt(v[pn[k]]), 3) / 8.0;
    d[9 + k] = vmn;
    d[12 + k] = std::pow(vmn, eta) * ks[k] * std::sqrt(tc[pm[k]] * tc[pn[k]]);
  }
  d[15] = eta;
  return d;
}

}  // namespace

TEST_F(CsMix, PairRuleLnPhiIsConsistent) {
  // sum x ln phi = integral of (Z - 1)/P dP (Simpson's rule); ln phi_j = d(n sum x ln phi)/dn_j; HR/RT =
  // -T d(sum x ln phi)/dT; (S - S0)/R = HR/RT - sum x ln phi - ln(P/101.325); CpR/R = d(T HR/RT)/dT; the
  // temperature derivative (the method's 1 K difference) against a central difference.
  const std::vector<double> d = lkp_data(), x = {0.6, 0.3, 0.1};
  const double t = 300.0, p = 3000.0;
  const CsRun r = csmix(204, d, x, 1, 1, 0, t, p);
  auto g = [&](const std::vector<double>& xx, double tt, double pp) {
    const CsRun q = csmix(204, d, xx, 1, 1, 0, tt, pp);
    double s = 0.0;
    for (std::size_t i = 0; i < xx.size(); ++i) s += xx[i] * q.lnphi[i];
    return s;
  };
  const int n = 400;
  double integral = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double pi = p * (i == 0 ? 1e-6 : double(i) / n);
    integral += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * (csmix(204, d, x, 4, 1, 0, t, pi).z[0] - 1.0) / pi;
  }
  integral *= p / n / 3.0;
  EXPECT_NEAR(g(x, t, p), integral, 2e-5);
  for (int j = 0; j < 3; ++j) {
    auto ng = [&](double dn) {
      std::vector<double> nv = x;
      nv[j] += dn;
      const double tot = nv[0] + nv[1] + nv[2];
      std::vector<double> xs = nv;
      for (double& v : xs) v /= tot;
      return tot * g(xs, t, p);
    };
    EXPECT_NEAR((ng(1e-4) - ng(-1e-4)) / 2e-4, r.lnphi[j], 2e-5) << j;
  }
  const double h = 0.05;
  const double hr = csmix(204, d, x, 2, 1, 0, t, p).out.hr;
  EXPECT_NEAR(hr, -t * (g(x, t + h, p) - g(x, t - h, p)) / (2 * h), 2e-4);
  EXPECT_NEAR(csmix(204, d, x, 3, 1, 0, t, p).out.sr, hr - g(x, t, p) - std::log(p / 101.325), 1e-5);
  const double cpr = csmix(204, d, x, 2, 1, 1, t, p).out.cpr;
  auto thr = [&](double tt) { return tt * csmix(204, d, x, 2, 1, 0, tt, p).out.hr; };
  EXPECT_NEAR(cpr, (thr(t + 0.5) - thr(t - 0.5)), 2e-3 * std::fabs(cpr));
  const CsRun dr = csmix(204, d, x, 1, 1, 1, t, p);
  for (int i = 0; i < 3; ++i) {
    const double fd =
        (csmix(204, d, x, 1, 1, 0, t + h, p).lnphi[i] - csmix(204, d, x, 1, 1, 0, t - h, p).lnphi[i]) / (2 * h);
    EXPECT_NEAR(dr.dlnphidt[i], fd, 0.01 * std::fabs(fd)) << i;
    EXPECT_NEAR(dr.lnphi[i], r.lnphi[i], 2e-6) << i;  // ln phi of the pass at T
  }
  // Z comes from the pass at T + 1 K.
  EXPECT_NEAR(dr.z[0], csmix(204, d, x, 4, 1, 0, t + 1.0, p).z[0], 1e-6);
}

// CpR/R = d(T HR/RT)/dT, against a central difference (0.05 K), for
// methane/n-butane (csvolrule.h). Under code 212 the exponent of the volume
// rule, and with it Tcm and Pcm, follows T: its CpR/R held only the change at
// fixed Tcm and Pcm (here 0.7 to 7 % off); Kay's rule (211) is the control.
TEST_F(CsMix, HeatCapacityIsTheTemperatureDerivativeOfTheDeparture) {
  const std::vector<double> comp = pmtest::c1nc4_volume_rule_data();
  const std::vector<double>& x = pmtest::kC1nc4Fractions;
  for (int code : {212, 211})
    for (const pmtest::CsState& c : pmtest::kC1nc4States) {
      const CsRun r = csmix(code, comp, x, 2, c.phase, 1, c.t, c.p);
      ASSERT_EQ(r.status, 0);
      const double h = 0.05;
      auto thr = [&](double tt) { return tt * csmix(code, comp, x, 2, c.phase, 0, tt, c.p).out.hr; };
      const double fd = (thr(c.t + h) - thr(c.t - h)) / (2 * h);
      EXPECT_NEAR(r.out.cpr, fd, 1e-4 * std::fabs(fd)) << code << " " << c.phase << " " << c.t << " " << c.p;
    }
}

TEST_F(CsMix, MixingRulesReachTheEquation) {
  // Kay's rule (211) and the rule of code 213 (J = (1/3) sum y Tc/Pc + (2/3)(sum y sqrt(Tc/Pc))^2,
  // K = sum y Tc/sqrt(Pc), Tcm = K^2/J, Pcm = Tcm/J), evaluated here, give the pure-fluid equation at
  // Tr = T/Tcm, Pr = P/Pcm and the mixture's w.
  const double tc[2] = {190.6, 369.95}, pc[2] = {4600.155, 4245.518}, w[2] = {0.008, 0.152};
  const std::vector<double> comp = {tc[0], tc[1], pc[0], pc[1], w[0], w[1]}, x = {0.7, 0.3};
  const double t = 350.0, p = 5000.0, wm = x[0] * w[0] + x[1] * w[1], r = wm / 0.3978;
  double j = 0, k = 0, s = 0;
  for (int i = 0; i < 2; ++i) {
    j += x[i] * tc[i] / pc[i] / 3.0;
    s += x[i] * std::sqrt(tc[i] / pc[i]);
    k += x[i] * tc[i] / std::sqrt(pc[i]);
  }
  j += 2.0 / 3.0 * s * s;
  for (auto [code, tcm, pcm] : {std::tuple{211, 0.7 * tc[0] + 0.3 * tc[1], 0.7 * pc[0] + 0.3 * pc[1]},
                                std::tuple{213, k * k / j, k * k / j / j}}) {
    const LkFluid f0{&kFluids[0], t / tcm, p / pcm}, f1{&kFluids[12], t / tcm, p / pcm};
    const double z = f0.z(f0.volume(true)) + r * (f1.z(f1.volume(true)) - f0.z(f0.volume(true)));
    EXPECT_NEAR(csmix(code, comp, x, 4, 1, 0, t, p).z[0], z, 2e-6) << code;
  }
}

TEST_F(CsMix, SideAndPassRules) {
  const std::vector<double> comp = {400.0, 4000.0, 0.2};
  // Tr = 0.99999 counts as supercritical: the liquid phase word is solved like the vapour.
  const double tcrit = 0.99999 * 400.0;
  EXPECT_EQ(csmix(211, comp, {1.0}, 4, 2, 0, tcrit, 4400.0).z[1], csmix(211, comp, {1.0}, 4, 1, 0, tcrit, 4400.0).z[0]);
  // Subcritical request 3 at Pr = 1.2 with the vapour phase word is solved on the liquid side.
  const CsRun v = csmix(211, comp, {1.0}, 3, 1, 0, 0.8 * 400.0, 4800.0),
              l = csmix(211, comp, {1.0}, 3, 2, 0, 0.8 * 400.0, 4800.0);
  EXPECT_EQ(v.out.sr, l.out.sr);
  EXPECT_EQ(v.z[0], l.z[1]);
  // A vapour that cannot exist (Tr = 0.6, Pr = 1.2, request 1 stays on the vapour side): the search fails,
  // the status is the phase word and Z is not below 0.1 Pr V/Tr.
  const std::vector<double> d = lkp_data();
  const CsRun f = csmix(204, d, {1.0, 0.0, 0.0}, 1, 1, 0, 0.6 * 190.6, 1.2 * 4600.155);
  EXPECT_EQ(f.status, 1);
  EXPECT_GT(f.z[0], 0.0);
  // At a low reduced pressure the root is still resolved to the search tolerance (Pr = 1e-5).
  const LkFluid f0{&kFluids[0], 1.5, 1e-5}, f1{&kFluids[12], 1.5, 1e-5};
  const double zlow = f0.z(f0.volume(true)) + (0.2 / 0.3978) * (f1.z(f1.volume(true)) - f0.z(f0.volume(true)));
  EXPECT_NEAR(csmix(211, comp, {1.0}, 4, 1, 0, 600.0, 0.04).z[0], zlow, 1e-6);
  // The liquid's derivative step is downwards: d ln phi/dT of a liquid equals the backward difference.
  const CsRun ld = csmix(204, d, {0.2, 0.3, 0.5}, 1, 2, 1, 200.0, 3000.0);
  const CsRun l0 = csmix(204, d, {0.2, 0.3, 0.5}, 1, 2, 0, 200.0, 3000.0),
              lm = csmix(204, d, {0.2, 0.3, 0.5}, 1, 2, 0, 199.0, 3000.0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ld.dlnphidt[i], l0.lnphi[i] - lm.lnphi[i], 1e-5) << i;
}

TEST_F(CsMix, BadInputIsFatal) {
  platform::set_stop_action(platform::throw_on_stop);
  const std::vector<double> comp = {400.0, 4000.0, 0.2};
  EXPECT_ANY_THROW(csmix(211, comp, {1.0}, 4, 1, 0, 0.0, 100.0));
  EXPECT_ANY_THROW(csmix(211, comp, {1.0}, 4, 1, 0, 300.0, -1.0));
  EXPECT_ANY_THROW(csmix(211, comp, {0.0}, 4, 1, 0, 300.0, 100.0));
  EXPECT_ANY_THROW(csmix(215, comp, {1.0}, 4, 1, 0, 300.0, 100.0));
  EXPECT_ANY_THROW(csmix(211, comp, {1.0}, 1, 1, 0, 300.0, 100.0));  // ln phi for code 204 only
  EXPECT_ANY_THROW(csmix(211, comp, {1.0}, 4, 3, 0, 300.0, 100.0));
  EXPECT_ANY_THROW(csmix(211, {0.0, 4000.0, 0.2}, {1.0}, 4, 1, 0, 300.0, 100.0));  // Tcm = 0
  platform::set_stop_action(nullptr);
}
