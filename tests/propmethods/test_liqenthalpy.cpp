// Liquid enthalpy: the cubic codes give the ideal-gas enthalpy plus the
// liquid-root departure of the independent cubic reference, dH/dT agrees
// with a central difference (the analytic and the backward-difference
// codes), the heat of vaporization of propane, the ideal-solution route carries a component on past its critical
// temperature, an empty liquid answers status 2, and the excess-enthalpy
// polynomial against its closed form.
#include <cmath>
#include <vector>

#include "eosroutefix.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/rkhex.h"
#include "propmethods/xpcalc.h"

namespace {

using namespace eostest;
constexpr double kR = 8.314471;

// The carbon dioxide/propane reference binary with the library's ideal-gas
// and liquid enthalpy correlations, its cubic sets, and a set (last) whose
// liquid enthalpy is the ideal solution (code 1).
json description_with_enthalpies() {
  json d = description(kCo2C3);
  d["components"][0]["library"] = "CO2";
  d["components"][1]["library"] = "C3";
  d["correlations"] = json::array({json{{"set", 1}, {"types", {110, 211}}, {"library", true}}});
  // (Their K-value method 101 has no data: incomplete sets, no K-value asked.)
  d["method_sets"].push_back(json{{"name", "IDEAL"}, {"incomplete", true}, {"codes", {{"1", 101}, {"6", 1}}}});
  // Code 419 with only A(1,2) = 300 K of the four 2 x 2 matrices A, B, C, D.
  std::vector<double> abcd(16, 0.0);
  abcd[2] = 300.0;
  d["method_sets"].push_back(json{{"name", "RK419"},
                                  {"incomplete", true},
                                  {"codes", {{"1", 101}, {"6", 419}}},
                                  {"method_data", json::array({json{{"records", {6}}, {"block", {{"real", {abcd}}}}}})}});
  return d;
}

class LiqEnthalpy : public EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    open(description_with_enthalpies(), "db");
  }
  static void use(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    propmethods::METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
  }
  static propmethods::LiqEnthalpyOut liq(double t, double p, const std::vector<double>& x, int32_t opt = 1) {
    propmethods::LiqEnthalpyOut o;
    int32_t pflag = 0;
    propmethods::LIQENTHALPY(static_cast<int32_t>(x.size()), t, p, x, opt, pflag, {}, o);
    return o;
  }
  static double idealgas(double t, const std::vector<double>& x) {
    std::vector<double> v(2), d(2);
    propmethods::XPCALC(110, propmethods::XPSETNUMBER(110), 2, 0, 0, 0, t, 101.325, v, d);
    return x[0] * v[0] + x[1] * v[1];
  }
};

TEST_F(LiqEnthalpy, CubicCodesGiveIdealGasPlusTheLiquidDeparture) {
  int checked = 0;
  for (const Row& r : reference_rows()) {
    if (r.system != kCo2C3.name || r.root != 'L' || r.nroots != 3) continue;
    use(r.eos == "PR" ? setnumber(kPr, 102) : setnumber(kSrk, 101));
    const propmethods::LiqEnthalpyOut o = liq(r.t, r.p, r.x);
    EXPECT_EQ(o.status, 0);
    const double want = idealgas(r.t, r.x) + kR * r.t * r.hr;
    EXPECT_NEAR(o.h, want, 1e-7 * kR * r.t) << r.eos << " " << r.t << " " << r.p;
    EXPECT_NEAR(o.hdeprt, r.hr, 1e-9) << r.eos << " " << r.t << " " << r.p;
    ++checked;
  }
  EXPECT_GT(checked, 2);
}

TEST_F(LiqEnthalpy, TemperatureDerivativeAgreesWithACentralDifference) {
  const std::vector<double> x{0.3, 0.7};
  const double P = 3000.0;
  for (int code : {102, 111, 122}) {
    use(setnumber(kPr, code));
    for (double T : {220.0, 260.0}) {
      const double fd = (liq(T + 0.01, P, x, 0).h - liq(T - 0.01, P, x, 0).h) / 0.02;
      const double tol = code == 122 ? 1e-3 : 1e-6;  // 122 differences over 1e-4 T itself
      EXPECT_NEAR(liq(T, P, x).dhdt, fd, tol * std::abs(fd)) << code << " " << T;
    }
  }
}

TEST_F(LiqEnthalpy, IdealSolutionAndEmptyLiquid) {
  use(kAssocSet + 1);
  // Carbon dioxide (Tc 304.12 K) goes on past Tc with its heat capacity at
  // the normal boiling point; the enthalpy stays continuous there.
  const std::vector<double> x{1.0, 0.0};
  const double below = liq(304.12 - 1e-7, 5000.0, x).h, above = liq(304.12 + 1e-7, 5000.0, x).h;
  EXPECT_NEAR(below, above, 1e-3);
  const double slope = (liq(310.0, 5000.0, x).h - liq(305.0, 5000.0, x).h) / 5.0;
  EXPECT_NEAR(liq(307.0, 5000.0, x).dhdt, slope, 1e-9 * std::abs(slope));
  // Code 419 adds h^E = R x1 x2 A(1,2) at x = (0.5, 0.5) to the ideal solution.
  const std::vector<double> half{0.5, 0.5};
  const double ideal = liq(250.0, 3000.0, half).h;
  use(kAssocSet + 2);
  EXPECT_NEAR(liq(250.0, 3000.0, half).h - ideal, kR * 0.25 * 300.0, 1e-9);
  EXPECT_NEAR(propmethods::LIQHEXRT, 0.25 * 300.0 / 250.0, 1e-15);
  use(kAssocSet + 1);
  // Nothing in the liquid: status 2 on both routes.
  EXPECT_EQ(liq(250.0, 1000.0, {0.0, 0.0}).status, 2);
  use(setnumber(kPr, 102));
  const propmethods::LiqEnthalpyOut o = liq(250.0, 1000.0, {0.0, 0.0});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.h, 0.0);
}

// The heat of vaporization of propane at its normal boiling point (231.04 K,
// CRC Handbook) by Peng-Robinson: the vapour root of the route against the
// liquid enthalpy, against DIPPR equation 106 with the constants of Perry's
// Chemical Engineers' Handbook, 8th ed., Table 2-150, within the equation's
// few per cent.
TEST_F(LiqEnthalpy, HeatOfVaporizationOfPropane) {
  use(setnumber(kPr, 102));
  const double T = 231.04, P = 101.325;
  const std::vector<double> x{0.0, 1.0};
  const propmethods::LiqEnthalpyOut l = liq(T, P, x);
  propmethods::MDVAPH();
  Out v(2);
  ASSERT_EQ(route(102, 1, 2, T, P, x, v), 0);
  const double hvap = kR * T * (v.out.hr - l.hdeprt);
  const double tr = T / 369.83;
  const double dippr = 29209.0 * std::pow(1.0 - tr, 0.78237 - 0.77319 * tr + 0.39246 * tr * tr);
  EXPECT_NEAR(hvap, dippr, 0.03 * dippr);
}

// h^E/(R T) of the polynomial: 419 with only A(1,2) = a at x = (0.5, 0.5)
// is 0.25 a/T; 420 with x1 = 0 adds nothing; a three-component liquid
// against the sum written out.
TEST(Rkhex, ClosedForms) {
  std::vector<double> A(4, 0.0), B(4, 0.0), C(4, 0.0), D(4, 0.0);
  A[2] = 300.0;  // A(1,2): column 2, row 1
  EXPECT_DOUBLE_EQ(propmethods::RKHEX(2, 8, 350.0, std::vector<double>{0.5, 0.5}, A, B, C, D, 419), 0.25 * 300.0 / 350.0);
  A[1] = 50.0;  // A(2,1)
  EXPECT_EQ(propmethods::RKHEX(2, 8, 350.0, std::vector<double>{0.0, 1.0}, A, B, C, D, 420), 0.0);

  const int n = 3;
  std::vector<double> a(9), b(9), c(9), d(9);
  for (int k = 0; k < 9; ++k) {
    a[k] = 100.0 + k;
    b[k] = -20.0 + 3 * k;
    c[k] = 5.0 - k;
    d[k] = 0.5 * k;
  }
  const std::vector<double> y{0.2, 0.3, 0.5};
  for (int code : {419, 420}) {
    double want = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        const int ij = j * n + i, ji = i * n + j;
        const double z = code == 419 ? y[i] - y[j] : (y[i] - y[j]) / (y[i] + y[j]);
        const double cs[8] = {a[ij], a[ji], b[ij], b[ji], c[ij], c[ji], d[ij], d[ji]};
        double p = 0.0;
        for (int k = 0; k < 8; ++k) p += cs[k] * std::pow(z, k);
        want += y[i] * y[j] * p;
      }
    }
    EXPECT_NEAR(propmethods::RKHEX(n, 8, 400.0, y, a, b, c, d, code), want / 400.0, 1e-14) << code;
  }
}

}  // namespace
