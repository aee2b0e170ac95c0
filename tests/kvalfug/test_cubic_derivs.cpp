// Every derivative TMCUBIC returns against a central difference of its own
// values, at roots of the cubic and at pseudo roots, the thermodynamic
// identities between its results at roots, and the composition derivatives
// of the quadratic rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eoscase.h"

namespace {

using kvtest::EosCase;
using kvtest::EosStore;

// CO2, propane, n-heptane (critical constants and acentric factors of
// data/cubic_systems.json) with k_ij = 0.05; propane alone.
EosCase ternary(const kvtest::Cubic& eos) {
  return {eos, {304.12, 369.83, 540.2}, {7374.0, 4248.0, 2740.0}, {0.225, 0.152, 0.35}, 0.05};
}
const EosCase kTernaryPR = ternary(kvtest::kPR), kTernarySRK = ternary(kvtest::kSRK);
const EosCase kPropanePR{kvtest::kPR, {369.83}, {4248.0}, {0.152}, 0.0};
const std::vector<double> kY = {0.3, 0.45, 0.25}, kPure = {1.0};

struct State {
  const char* name;
  const EosCase* c;
  const std::vector<double>* y;
  double t, p;
  int phase;
  int32_t pseudo_switch = 1;
};

// Liquid and vapour states of both equations, one- and three-root ones.
const State kStates[] = {
    {"SRK liquid", &kTernarySRK, &kY, 330.0, 2000.0, 2}, {"SRK vapour", &kTernarySRK, &kY, 330.0, 500.0, 1},
    {"PR liquid", &kTernaryPR, &kY, 300.0, 5000.0, 2},   {"PR vapour", &kTernaryPR, &kY, 420.0, 1500.0, 1},
    {"PR dense", &kTernaryPR, &kY, 450.0, 12000.0, 2},
};

// States where the pseudo-root rule (switch 0) replaces the root, away
// from the points where it starts to: liquids whose root lies on the vapour
// side (propane at 360 K and 1000 kPa below its critical temperature,
// targets 0.1 R T; the ternaries above theirs) and vapours whose root lies
// on the liquid side.
const State kPseudoStates[] = {
    {"PR propane liquid", &kPropanePR, &kPure, 360.0, 1000.0, 2, 0},
    {"PR propane liquid, target slope at Vc", &kPropanePR, &kPure, 480.0, 3000.0, 2, 0},
    {"PR propane vapour", &kPropanePR, &kPure, 300.0, 3000.0, 1, 0},
    {"PR liquid", &kTernaryPR, &kY, 450.0, 2000.0, 2, 0},    {"PR vapour", &kTernaryPR, &kY, 300.0, 7000.0, 1, 0},
    {"SRK liquid", &kTernarySRK, &kY, 400.0, 1000.0, 2, 0}, {"SRK vapour", &kTernarySRK, &kY, 350.0, 7000.0, 1, 0},
};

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

void run(const State& st, double t, double p, const std::vector<double>& y, int level, EosStore& s) {
  st.c->run(t, p, y, st.phase, level, s, st.pseudo_switch);
}

// The level-3 results s at the state: dZ/dT, d ln phi/dT, CpR/R = HR/RT +
// T d(HR/RT)/dT, dZ/dP and d ln phi/dP against central differences over
// the relative steps rt and rp (a pseudo root's exponential continuation
// takes small ones).
void expect_tp_differences(const State& st, const EosStore& s, double rt = 1e-4, double rp = 1e-5) {
  const int n = st.c->nc();
  EosStore hi(n), lo(n);
  const double ht = rt * st.t;
  run(st, st.t + ht, st.p, *st.y, 2, hi);
  run(st, st.t - ht, st.p, *st.y, 2, lo);
  expect_near_rel(s.out.dzdt, (hi.out.z - lo.out.z) / (2 * ht), 1e-8, "dZ/dT");
  for (int i = 0; i < n; ++i)
    expect_near_rel(s.out.dlnphidt[i], (hi.lnphi[i] - lo.lnphi[i]) / (2 * ht), 1e-8, "dlnphi/dT");
  expect_near_rel(s.out.cpr, s.out.hr + st.t * (hi.out.hr - lo.out.hr) / (2 * ht), 1e-6, "CpR/R");
  const double hp = rp * st.p;
  run(st, st.t, st.p + hp, *st.y, 2, hi);
  run(st, st.t, st.p - hp, *st.y, 2, lo);
  expect_near_rel(s.out.dzdp * st.p, st.p * (hi.out.z - lo.out.z) / (2 * hp), 1e-8, "dZ/dP");
  for (int i = 0; i < n; ++i)
    expect_near_rel(s.out.dlnphidp[i] * st.p, st.p * (hi.lnphi[i] - lo.lnphi[i]) / (2 * hp), 1e-8, "dlnphi/dP");
}

// The level-4 results s at the state: n d ln phi_i/dn_j, n dZ/dn_j and
// n d(HR/RT)/dn_j against differences in the mole numbers.
void expect_composition_differences(const State& st, const EosStore& s) {
  const int n = st.c->nc();
  EosStore hi(n), lo(n);
  const double h = 1e-6;
  for (int j = 0; j < n; ++j) {
    std::vector<double> np = *st.y, nm = *st.y;
    np[j] += h;
    nm[j] -= h;
    run(st, st.t, st.p, fractions(np), 2, hi);
    run(st, st.t, st.p, fractions(nm), 2, lo);
    // n = 1: n d/dn_j is the plain difference in n_j.
    for (int i = 0; i < n; ++i)
      expect_near_rel(s.dlnphidn[j * n + i], (hi.lnphi[i] - lo.lnphi[i]) / (2 * h), 1e-7, "n dlnphi/dn");
    expect_near_rel(s.dzdn[j], (hi.out.z - lo.out.z) / (2 * h), 1e-7, "n dZ/dn");
    expect_near_rel(s.dhrdn[j], (hi.out.hr - lo.out.hr) / (2 * h), 1e-7, "n d(HR/RT)/dn");
  }
}

}  // namespace

TEST(CubicDerivatives, TemperatureAndPressureDerivativesMatchCentralDifferences) {
  for (const State& st : kStates) {
    SCOPED_TRACE(st.name);
    EosStore s(3);
    run(st, st.t, st.p, kY, 3, s);
    expect_tp_differences(st, s);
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
    const EosCase& c = *st.c;
    EosStore s(3), m(3);
    run(st, st.t, st.p, kY, 3, s);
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
    EosStore s(3);
    run(st, st.t, st.p, kY, 4, s);
    expect_composition_differences(st, s);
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

// At a pseudo root Z is no root of the cubic: every derivative is that of
// the values returned (the issue's propane liquid had dZ/dT -5.95e-4 against
// +1.23e-3 by differences, and CpR/R -132.7).
TEST(CubicDerivatives, AtPseudoRootsEveryDerivativeIsThatOfTheValuesReturned) {
  for (const State& st : kPseudoStates) {
    SCOPED_TRACE(st.name);
    const int n = st.c->nc();
    EosStore s3(n), s4(n);
    run(st, st.t, st.p, *st.y, 3, s3);
    ASSERT_EQ(st.c->last_flag, 0);
    expect_tp_differences(st, s3, 1e-6, 1e-6);
    run(st, st.t, st.p, *st.y, 4, s4);
    expect_composition_differences(st, s4);
    EXPECT_EQ(s4.out.z, s3.out.z);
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
