// Every derivative TMCUBIC returns against a central difference of its own
// values, the thermodynamic identities between its results, and the
// composition derivatives of the quadratic rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eoscase.h"

namespace {

using kvtest::EosCase;
using kvtest::EosStore;

// CO2, propane, n-heptane (critical constants and acentric factors of
// data/cubic_systems.json) with k_ij = 0.05.
EosCase ternary(const kvtest::Cubic& eos) {
  return {eos, {304.12, 369.83, 540.2}, {7374.0, 4248.0, 2740.0}, {0.225, 0.152, 0.35}, 0.05};
}

struct State {
  const char* name;
  bool pr;
  double t, p;
  int phase;
};

// Liquid and vapour states of both equations, one- and three-root ones.
const State kStates[] = {
    {"SRK liquid", false, 330.0, 2000.0, 2}, {"SRK vapour", false, 330.0, 500.0, 1},
    {"PR liquid", true, 300.0, 5000.0, 2},   {"PR vapour", true, 420.0, 1500.0, 1},
    {"PR dense", true, 450.0, 12000.0, 2},
};

const std::vector<double> kY = {0.3, 0.45, 0.25};

void expect_near_rel(double got, double want, double tol, const char* what) {
  EXPECT_NEAR(got, want, tol * std::fmax(1.0, std::fabs(want))) << what;
}

// Mole numbers n (total need not be 1) turned into mole fractions.
std::vector<double> fractions(const std::vector<double>& n) {
  double s = 0.0;
  for (double v : n) s += v;
  std::vector<double> x(n);
  for (double& v : x) v /= s;
  return x;
}

}  // namespace

TEST(CubicDerivatives, TemperatureAndPressureDerivativesMatchCentralDifferences) {
  for (const State& st : kStates) {
    SCOPED_TRACE(st.name);
    const EosCase c = ternary(st.pr ? kvtest::kPR : kvtest::kSRK);
    EosStore s(3), hi(3), lo(3);
    c.run(st.t, st.p, kY, st.phase, 3, s);
    const double ht = 1e-4 * st.t;
    c.run(st.t + ht, st.p, kY, st.phase, 2, hi);
    c.run(st.t - ht, st.p, kY, st.phase, 2, lo);
    expect_near_rel(s.out.dzdt, (hi.out.z - lo.out.z) / (2 * ht), 1e-8, "dZ/dT");
    for (int i = 0; i < 3; ++i)
      expect_near_rel(s.out.dlnphidt[i], (hi.lnphi[i] - lo.lnphi[i]) / (2 * ht), 1e-8, "dlnphi/dT");
    // Cp departure: CpR/R = HR/RT + T d(HR/RT)/dT at constant P.
    expect_near_rel(s.out.cpr, s.out.hr + st.t * (hi.out.hr - lo.out.hr) / (2 * ht), 1e-6, "CpR/R");

    const double hp = 1e-5 * st.p;
    c.run(st.t, st.p + hp, kY, st.phase, 2, hi);
    c.run(st.t, st.p - hp, kY, st.phase, 2, lo);
    expect_near_rel(s.out.dzdp * st.p, st.p * (hi.out.z - lo.out.z) / (2 * hp), 1e-8, "dZ/dP");
    for (int i = 0; i < 3; ++i)
      expect_near_rel(s.out.dlnphidp[i] * st.p, st.p * (hi.lnphi[i] - lo.lnphi[i]) / (2 * hp), 1e-8,
                      "dlnphi/dP");

    // HR/RT = -T d(G^R/RT)/dT with G^R/RT = sum x ln phi; SR/R = HR/RT - G^R/RT.
    double gr = 0.0, dgr = 0.0;
    for (int i = 0; i < 3; ++i) gr += kY[i] * s.lnphi[i], dgr += kY[i] * s.dlnphidt[i];
    expect_near_rel(s.out.hr, -st.t * dgr, 1e-12, "HR/RT");
    expect_near_rel(s.out.sr - std::log(101.325 / st.p), s.out.hr - gr, 1e-12, "SR/R");
    // Consistency of ln phi with Z: sum x d ln phi/dP = (Z - 1)/P.
    double vp = 0.0;
    for (int i = 0; i < 3; ++i) vp += kY[i] * s.dlnphidp[i];
    expect_near_rel(vp * st.p, s.out.z - 1.0, 1e-12, "sum x dlnphi/dP");
  }
}

TEST(CubicDerivatives, HeatCapacityDifferenceMatchesThePressureSlopesOfTheEquation) {
  // (Cp - Cv)/R = T (dP/dT)_v^2 / (R (-dP/dv)_T), both slopes by central
  // differences of P(T, v) = RT/(v - b) - a(T)/((v - d1 b)(v - d2 b)).
  for (const State& st : kStates) {
    SCOPED_TRACE(st.name);
    const EosCase c = ternary(st.pr ? kvtest::kPR : kvtest::kSRK);
    EosStore s(3), m(3);
    c.run(st.t, st.p, kY, st.phase, 3, s);
    const double v = s.out.z * kvtest::kR * st.t / st.p;
    auto pres = [&](double t, double vol) {
      c.mix(t, kY, 1, m);
      const double b = m.mix.b;
      return kvtest::kR * t / (vol - b) - m.mix.a / ((vol - c.eos.d1 * b) * (vol - c.eos.d2 * b));
    };
    const double ht = 1e-4 * st.t, hv = 1e-6 * v;
    const double dpdt = (pres(st.t + ht, v) - pres(st.t - ht, v)) / (2 * ht);
    const double dpdv = (pres(st.t, v + hv) - pres(st.t, v - hv)) / (2 * hv);
    expect_near_rel(s.out.cpmcv, st.t * dpdt * dpdt / (kvtest::kR * -dpdv), 1e-6, "(Cp-Cv)/R");
    expect_near_rel(s.out.cvr, s.out.cpr - s.out.cpmcv + 1.0, 1e-12, "CvR/R");
  }
}

TEST(CubicDerivatives, CompositionDerivativesMatchDifferencesInTheMoleNumbers) {
  for (const State& st : kStates) {
    SCOPED_TRACE(st.name);
    const EosCase c = ternary(st.pr ? kvtest::kPR : kvtest::kSRK);
    EosStore s(3), hi(3), lo(3);
    c.run(st.t, st.p, kY, st.phase, 4, s);
    const double h = 1e-6;
    for (int j = 0; j < 3; ++j) {
      std::vector<double> np = kY, nm = kY;
      np[j] += h;
      nm[j] -= h;
      c.run(st.t, st.p, fractions(np), st.phase, 2, hi);
      c.run(st.t, st.p, fractions(nm), st.phase, 2, lo);
      // n = 1: n d/dn_j is the plain difference in n_j.
      for (int i = 0; i < 3; ++i)
        expect_near_rel(s.dlnphidn[j * 3 + i], (hi.lnphi[i] - lo.lnphi[i]) / (2 * h), 1e-7, "n dlnphi/dn");
      expect_near_rel(s.dzdn[j], (hi.out.z - lo.out.z) / (2 * h), 1e-7, "n dZ/dn");
      expect_near_rel(s.dhrdn[j], (hi.out.hr - lo.out.hr) / (2 * h), 1e-7, "n d(HR/RT)/dn");
    }
    for (int j = 0; j < 3; ++j) {
      double gd = 0.0;
      for (int i = 0; i < 3; ++i) {
        gd += kY[i] * s.dlnphidn[j * 3 + i];
        EXPECT_EQ(s.dlnphidn[j * 3 + i], s.dlnphidn[i * 3 + j]);
      }
      EXPECT_NEAR(gd, 0.0, 1e-12) << "sum_i x_i n dlnphi_i/dn_j";
    }
  }
}

TEST(CubicDerivatives, TemperatureDependentCovolumeEntersEveryDerivative) {
  // A pure fluid with a(T) = a0 (1 + m (1 - sqrt(T/Tc)))^2 and b(T) = b0 (1 + e (T - 300)):
  // the db/dT and d2b/dT2 terms of the kernel against differences.
  const double a0 = 560.0, m = 0.7, tc = 370.0, b0 = 0.056, e = 4e-4;
  auto run = [&](double t, double p, int phase, int level, EosStore& s) {
    const double g = 1.0 + m * (1.0 - std::sqrt(t / tc));
    const double g1 = -m / (2.0 * std::sqrt(t * tc));
    const double g2 = m / (4.0 * std::sqrt(tc) * std::pow(t, 1.5));
    s.mix.a = s.abar[0] = s.amat[0] = a0 * g * g;
    s.mix.dadt = s.dabar[0] = 2.0 * a0 * g * g1;
    s.mix.d2adt2 = 2.0 * a0 * (g1 * g1 + g * g2);
    s.mix.b = s.bbar[0] = s.bmat[0] = b0 * (1.0 + e * (t - 300.0));
    s.mix.dbdt = s.dbbar[0] = b0 * e;
    s.mix.d2bdt2 = 0.0;
    int32_t flag;
    kvalfug::TMCUBIC(s.mix, {.phase = phase, .level = level, .nc = 1, .p = p, .d1 = kvtest::kPR.d1,
                             .d2 = kvtest::kPR.d2, .t = t},
                     s.out, 1, flag);
  };
  for (int phase : {1, 2}) {
    const double t = 320.0, p = phase == 1 ? 400.0 : 3000.0, ht = 1e-3;
    EosStore s(1), hi(1), lo(1);
    run(t, p, phase, 3, s);
    run(t + ht, p, phase, 2, hi);
    run(t - ht, p, phase, 2, lo);
    expect_near_rel(s.out.dzdt, (hi.out.z - lo.out.z) / (2 * ht), 1e-7, "dZ/dT");
    expect_near_rel(s.out.dlnphidt[0], (hi.lnphi[0] - lo.lnphi[0]) / (2 * ht), 1e-7, "dlnphi/dT");
    expect_near_rel(s.out.hr, -t * s.out.dlnphidt[0], 1e-12, "HR/RT");
    expect_near_rel(s.out.cpr, s.out.hr + t * (hi.out.hr - lo.out.hr) / (2 * ht), 1e-6, "CpR/R");
  }
}
