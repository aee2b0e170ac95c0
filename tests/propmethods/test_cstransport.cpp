// The corresponding-states transport method: methane's reference equation
// against its published check values, the reference fluid mapped onto itself,
// and dilute-gas viscosity and conductivity of methane and nitrogen against
// Perry's Chemical Engineers' Handbook, 8th ed. (2008), Tables 2-312 and
// 2-314 (DIPPR eq. 102 fits to measured data, standing in for them).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "propmethods/cstransport.h"

namespace {

using namespace propmethods;

double dippr102(double c1, double c2, double c3, double t) { return c1 * std::pow(t, c2) / (1.0 + c3 / t); }

// Poling et al., 5th ed., Appendix A: Cp/R = a0 + a1 T + ... + a4 T^4; the
// method takes cal/(mol K): R = 8.314471/4.184.
std::vector<double> cpcal(std::initializer_list<double> a) {
  std::vector<double> c(7, 0.0);
  std::size_t k = 0;
  for (double v : a) c[k++] = v * 8.314471 / 4.184;
  return c;
}

TEST(CsTransport, MethaneEquationCheckValues) {
  // Ely and Hanley's 32-term methane equation: P(rhoc = 10.23 mol/L, Tc = 190.555 K) = 45.39 atm and
  // Z(300 K, 100 atm) = 0.855 (the check values of the method's reading notes, computed from the
  // published coefficients).
  double p = 0.0, dp = 0.0;
  MBWRPRES(10.23, 190.555, p, dp);
  EXPECT_NEAR(p, 45.39, 0.01);
  double rho = 0.0;
  ASSERT_TRUE(REFDENSITY(100.0, 300.0, 100.0 / (0.08205616 * 300.0), rho));
  EXPECT_NEAR(100.0 / (rho * 0.08205616 * 300.0), 0.855, 5e-4);
  // The derivative against a central difference.
  for (double r : {1.0, 10.0, 25.0}) {
    double p1 = 0.0, p2 = 0.0, d = 0.0, dd = 0.0;
    MBWRPRES(r, 250.0, p, d);
    MBWRPRES(r + 1e-5, 250.0, p1, dd);
    MBWRPRES(r - 1e-5, 250.0, p2, dd);
    EXPECT_NEAR(d, (p1 - p2) / 2e-5, 1e-6 * std::fabs(d) + 1e-6);
  }
  // A liquid and a vapour root of a subcritical isotherm, each from its side.
  double rl = 0.0, rv = 0.0;
  ASSERT_TRUE(REFDENSITY(10.0, 150.0, 3.0 * 10.23, rl));
  ASSERT_TRUE(REFDENSITY(10.0, 150.0, 10.0 / (0.08205616 * 150.0), rv));
  EXPECT_GT(rl, 10.23);
  EXPECT_LT(rv, 10.23);
  EXPECT_LE(rl, 3.2 * 10.23);
  MBWRPRES(rl, 150.0, p, dp);
  EXPECT_NEAR(p, 10.0, 1e-6);
}

// Critical constants and acentric factors: Poling et al., 5th ed., Appendix A
// (rhoc = 1000/Vc mol/L).
struct Fluid {
  double tc, rhoc, zc, w, mw;
  std::vector<double> cp;
  double v1, v2, v3, k1, k2, k3;  // Perry 2-312 and 2-314
};
const Fluid kMethane{190.56, 1000.0 / 98.6, 0.286, 0.011, 16.043, cpcal({4.568, -0.008975, 0.00003631, -3.407E-008,
                                                                          1.091E-011}),
                     5.2546E-07, 0.59006, 105.67, 8.3983E-06, 1.4268, -49.654};
const Fluid kNitrogen{126.20, 1000.0 / 90.1, 0.289, 0.037, 28.014, cpcal({3.539, -0.000261, 0.00000007, 1.57E-009,
                                                                           -9.9E-013}),
                      6.5592E-07, 0.6081, 54.714, 0.00033143, 0.7722, 16.323};

TEST(CsTransport, DiluteGasAgainstTables) {
  for (const Fluid* f : {&kMethane, &kNitrogen}) {
    const std::vector<double> tc{f->tc}, rhoc{f->rhoc}, zc{f->zc}, w{f->w}, mw{f->mw}, x{1.0};
    const CsTransData d{tc, rhoc, zc, w, mw, f->cp};
    int32_t flag = 9;
    double mu = 0.0, k = 0.0;
    CSTRANSPORT(x, 300.0, 101.325, 2, 1, flag, 1, mu, d);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(mu / dippr102(f->v1, f->v2, f->v3, 300.0), 1.0, 0.03);
    CSTRANSPORT(x, 300.0, 101.325, 2, 2, flag, 1, k, d);
    EXPECT_EQ(flag, 0);
    // Perry's nitrogen conductivity has a fourth term C4/T^2 (373.72).
    const double kt = f == &kNitrogen ? f->k1 * std::pow(300.0, f->k2) / (1.0 + f->k3 / 300.0 + 373.72 / 9e4)
                                      : dippr102(f->k1, f->k2, f->k3, 300.0);
    // The modified Eucken internal term (factor 1.32) overstates the dilute
    // gas: methane comes out near 6 per cent high, nitrogen near 8.
    EXPECT_NEAR(k / kt, 1.0, f == &kNitrogen ? 0.09 : 0.065);
  }
}

TEST(CsTransport, ReferenceFluidMapsOntoItself) {
  // The reference fluid's own constants: fx = hx = 1, so the result is
  // methane's correlation at T and its density from the equation.
  const std::vector<double> tc{190.555}, rhoc{10.23}, zc{0.283742}, w{0.011314}, mw{16.043}, x{2.0}, cp(7, 0.0);
  const CsTransData d{tc, rhoc, zc, w, mw, cp};
  int32_t flag = 0;
  double mu = 0.0;
  CSTRANSPORT(x, 300.0, 101.325, 2, 1, flag, 1, mu, d);
  double rho = 0.0;
  ASSERT_TRUE(REFDENSITY(1.0, 300.0, 0.04, rho));
  const double r = rho * 16.043 / 1000.0, t = 300.0, ts = t / 148.6;
  const double om = 1.16145 * std::pow(ts, -0.14874) + 0.52487 * std::exp(-0.7732 * ts) +
                    2.16178 * std::exp(-2.43787 * ts);
  const double l = 1.4 - std::log(t / 168.0);
  const double base = -10.239160427 + 174.22822961 / t;
  const double dense = std::exp(base + std::pow(r, 0.1) * (17.460545674 - 2847.6328289 / std::pow(t, 1.5)) +
                                (r / 0.1628 - 1.0) * std::sqrt(r) *
                                    (0.13368502192 + 142.07239767 / t + 5002.066972 / (t * t))) -
                       std::exp(base);
  const double eta = 7.67035 * std::sqrt(t) / om + (1.6969859271 - 0.13337234608 * l * l) * r + dense;
  EXPECT_NEAR(mu, eta * 1e-7, 1e-10 * mu);
  // Property 3 is refused at once; a liquid start on the same fluid gives a dense value.
  double s = 1.0;
  CSTRANSPORT(x, 300.0, 101.325, 2, 3, flag, 1, s, d);
  EXPECT_EQ(flag, 3);
  EXPECT_EQ(s, 0.0);
  double ml = 0.0;
  CSTRANSPORT(x, 150.0, 2000.0, 1, 1, flag, 1, ml, d);
  EXPECT_EQ(flag, 0);
  EXPECT_GT(ml, 5.0 * mu);
}

TEST(CsTransport, AFluidSplitInTwoIsTheSameFluid) {
  // One-fluid mixing, the mixture molecular weights, the hard-sphere
  // correction and the internal conductivity must all give a fluid entered
  // as two identical components its own properties, gas and liquid.
  const Fluid& f = kNitrogen;
  const std::vector<double> tc{f.tc}, rhoc{f.rhoc}, zc{f.zc}, w{f.w}, mw{f.mw}, x{1.0};
  const std::vector<double> tc2{f.tc, f.tc}, rhoc2{f.rhoc, f.rhoc}, zc2{f.zc, f.zc}, w2{f.w, f.w}, mw2{f.mw, f.mw},
      x2{0.3, 0.7};
  std::vector<double> cp2 = f.cp;
  cp2.insert(cp2.end(), f.cp.begin(), f.cp.end());
  const CsTransData one{tc, rhoc, zc, w, mw, f.cp}, two{tc2, rhoc2, zc2, w2, mw2, cp2};
  for (int32_t phase : {1, 2})
    for (int32_t property : {1, 2}) {
      const double t = phase == 1 ? 90.0 : 300.0, p = phase == 1 ? 1000.0 : 5000.0;
      int32_t f1 = 9, f2 = 9;
      double v1 = 0.0, v2 = 0.0;
      CSTRANSPORT(x, t, p, phase, property, f1, 1, v1, one);
      CSTRANSPORT(x2, t, p, phase, property, f2, 2, v2, two);
      ASSERT_EQ(f1, 0);
      ASSERT_EQ(f2, 0);
      EXPECT_NEAR(v2, v1, 1e-9 * v1) << phase << " " << property;
    }
}

TEST(CsTransport, HexaneLiquidAgainstTable) {
  // n-hexane (Poling et al., Appendix A) at 298.15 K and 101.325 kPa against
  // Perry's Table 2-313 (DIPPR eq. 101); the method without the hard-sphere
  // size correction (none for one component) comes out about 6 per cent low.
  const std::vector<double> tc{507.6}, rhoc{1000.0 / 368.0}, zc{0.264}, w{0.300}, mw{86.177}, x{1.0}, cp(7, 0.0);
  const CsTransData d{tc, rhoc, zc, w, mw, cp};
  int32_t flag = 9;
  double mu = 0.0;
  CSTRANSPORT(x, 298.15, 101.325, 1, 1, flag, 1, mu, d);
  EXPECT_EQ(flag, 0);
  const double t = 298.15;
  const double table = std::exp(-6.3276 + 640.0 / t - 0.694 * std::log(t) + 5.6884E+021 * std::pow(t, -10.0));
  EXPECT_NEAR(mu / table, 1.0, 0.08);
}

// The hard-sphere mixture correction. Dilute-gas viscosity of hard spheres
// (Chapman-Enskog, collision integral 1), micropoise, M in g/mol, sigma in
// angstrom: 26.693 sqrt(M T) / sigma^2 (Hirschfelder, Curtiss and Bird,
// Molecular Theory of Gases and Liquids (1954), eq. 8.2-18).
double hsdilute(double m, double s, double t) { return 26.693 * std::sqrt(m * t) / (s * s); }

TEST(Enskog, PureFluidAndIdenticalHalvesGiveNoCorrection) {
  const double t = 300.0, rho = 20.0;  // mol/L: packing fraction near 0.3 for sigma 3.8
  // One component: the mixture is its own one fluid.
  const std::vector<double> x1{1.0}, s1{3.8}, m1{16.0};
  EXPECT_NEAR(ENSKOGVISC(x1, s1, m1, t, rho, 3.8, 16.0), 0.0, 1e-12 * hsdilute(16.0, 3.8, t));
  // One fluid split into two identical halves.
  const std::vector<double> x2{0.5, 0.5}, s2{3.8, 3.8}, m2{16.0, 16.0};
  EXPECT_NEAR(ENSKOGVISC(x2, s2, m2, t, rho, 3.8, 16.0), 0.0, 1e-12 * hsdilute(16.0, 3.8, t));
  // Against the pure Enskog viscosity (Chapman and Cowling, The Mathematical
  // Theory of Non-uniform Gases, 3rd ed. (1970), sec. 16.5): with b = 2 pi n
  // sigma^3 / 3 and g the Carnahan-Starling contact value,
  // eta / eta0 = 1/g + 4/5 b + 4/25 (1 + 12/pi) b^2 g. The one fluid of a
  // different size makes the correction the difference of two such values.
  const double nd = 0.0006023 * rho;  // molecules per cubic angstrom, the method's constant
  auto enskog = [&](double s, double m) {
    const double b = 2.0 * M_PI / 3.0 * nd * s * s * s, z = M_PI / 6.0 * nd * s * s * s;
    const double g = (1.0 - z / 2.0) / std::pow(1.0 - z, 3);
    return hsdilute(m, s, t) * (1.0 / g + 0.8 * b + 4.0 / 25.0 * (1.0 + 12.0 / M_PI) * b * b * g);
  };
  const double want = enskog(3.8, 16.0) - enskog(3.5, 20.0);
  EXPECT_NEAR(ENSKOGVISC(x1, s1, m1, t, rho, 3.5, 20.0), want, 1e-8 * std::fabs(want));
}

TEST(Enskog, DiluteBinaryAgainstTheChapmanEnskogMixtureRule) {
  // At vanishing density the Enskog mixture is the first Chapman-Enskog
  // approximation of a dilute binary (Hirschfelder, Curtiss and Bird (1954),
  // eq. 8.2-22, A* = 1 for hard spheres): eta = (1 + Z) / (X + Y).
  const double t = 400.0, rho = 1e-12;
  const double s1 = 3.0, s2 = 5.0, m1 = 4.0, m2 = 100.0, s12 = 4.0;
  const double e1 = hsdilute(m1, s1, t), e2 = hsdilute(m2, s2, t), e12 = hsdilute(2 * m1 * m2 / (m1 + m2), s12, t);
  for (double x1 : {0.2, 0.5, 0.9}) {
    const double x2 = 1.0 - x1, q = (m1 + m2) * (m1 + m2) / (4.0 * m1 * m2);
    const double bx = x1 * x1 / e1 + 2.0 * x1 * x2 / e12 + x2 * x2 / e2;
    const double by = 0.6 * (x1 * x1 * m1 / (m2 * e1) + 2.0 * x1 * x2 * q * e12 / (e1 * e2) + x2 * x2 * m2 / (m1 * e2));
    const double bz = 0.6 * (x1 * x1 * m1 / m2 + 2.0 * x1 * x2 * (q * (e12 / e1 + e12 / e2) - 1.0) + x2 * x2 * m2 / m1);
    const double want = (1.0 + bz) / (bx + by);
    // The one fluid (sigma 4, M 30) is dilute as well: add its value back.
    const std::vector<double> x{x1, x2}, s{s1, s2}, m{m1, m2};
    const double got = ENSKOGVISC(x, s, m, t, rho, 4.0, 30.0) + hsdilute(30.0, 4.0, t);
    EXPECT_NEAR(got, want, 1e-8 * want) << x1;
  }
}

TEST(Enskog, EliminationSolvesTheSystem) {
  // H (column-major) and Y with H v = Y for v = (1, -2, 3): eta = Y . v.
  std::vector<double> h{4.0, 1.0, 2.0, 1.0, 5.0, 0.0, 2.0, 0.0, 6.0};
  const double v[3] = {1.0, -2.0, 3.0};
  std::vector<double> y(3, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) y[static_cast<std::size_t>(i)] += h[static_cast<std::size_t>(j * 3 + i)] * v[j];
  const double want = y[0] * v[0] + y[1] * v[1] + y[2] * v[2];
  double eta = 0.0;
  ENSKOGSOLVE(h, y, 3, eta);
  EXPECT_NEAR(eta, want, 1e-12 * std::fabs(want));
  EXPECT_NEAR(y[1], -2.0, 1e-12);
}

}  // namespace
