// The equation-of-state route of the excess-energy codes on blocks stored by
// the builder: 109 and 112 (NRTL) and 113 (group contribution, d1 = d2 = 0)
// for ethane/n-heptane with the Peng-Robinson constants: the pure-component
// limit against the cubic kernel, temperature, pressure and composition
// derivatives against central differences (the enthalpy term of the NRTL
// model enters through d(ln phi)/dT), and the model's cache words written
// back into the block.
#include <cmath>

#include "datamgr/workarray.h"
#include "eosroutefix.h"
#include "kvalfug/tmalpha.h"
#include "propmethods/methodcodes.h"

namespace {

using namespace eostest;
using propmethods::METHODDATA;

constexpr double kR = 8.314471;

int32_t& ii(int32_t k) { return datamgr::iw(int64_t{METHODDATA.idatabase} + k); }

// The equation-of-state part of the blocks: d1, d2, A, b, alpha rows, Tc.
std::vector<double> eospart(bool vdw) {
  const System& s = kC2Nc7;
  std::vector<double> d;
  if (!vdw) d = {-1.0 + std::sqrt(2.0), -1.0 - std::sqrt(2.0)};
  for (int i = 0; i < 2; ++i) d.push_back(std::sqrt(kPr.omegaa * kR * kR * s.tc[i] * s.tc[i] / s.pc[i]));
  for (int i = 0; i < 2; ++i) d.push_back(kPr.omegab * kR * s.tc[i] / s.pc[i]);
  for (int i = 0; i < 2; ++i) d.insert(d.end(), {0.37464 + 1.54226 * s.w[i] - 0.26992 * s.w[i] * s.w[i], 0.0, 0.0});
  for (int i = 0; i < 2; ++i) d.push_back(s.tc[i]);
  return d;
}

json description() {
  // NRTL, form 1 (tau = B/T), alpha 0.3, B12 = 150 K, B21 = -50 K; the five
  // 2 x 2 blocks column by column, then one more value per component.
  std::vector<double> r109 = eospart(false);
  const std::vector<double> nrtl = {0, 0, 0, 0, 0, 0.3, 0.3, 0, 0, 0, 0, 0, 0, -50.0, 150.0, 0, 0, 0, 0, 0, 0, 0};
  r109.insert(r109.end(), nrtl.begin(), nrtl.end());
  const std::vector<int32_t> i109 = {1, 1, 0, 1, 0, 0, 2, 0};
  // Group contribution: CH3 (R 0.9011, Q 0.848) and CH2 (0.6744, 0.540) of
  // one main group, original form 2 (y = r): q, y, r per component, Q per
  // subgroup, the 1 x 1 a, b, c and room for Psi and dPsi/dT; then the
  // equation-of-state blocks A, b, C and Tc.
  const double r1 = 2 * 0.9011, r2 = 2 * 0.9011 + 5 * 0.6744, q1 = 2 * 0.848, q2 = 2 * 0.848 + 5 * 0.540;
  std::vector<double> r113 = {q1, q2, r1, r2, r1, r2, 0.848, 0.540, 0, 0, 0, 0, 0};
  const std::vector<double> tail = eospart(true);
  r113.insert(r113.end(), tail.begin(), tail.end());
  std::vector<int32_t> i113(20, 0);
  i113[11] = 2;   // subgroups
  i113[12] = 1;   // main groups
  i113[14] = 9;   // a, b, c at 9, 10, 11
  i113[15] = 10;
  i113[16] = 11;
  i113[17] = 2;   // form
  i113.insert(i113.end(), {1, 1, 1, 2, 20001, 20001, 50002, 1, 1});
  const auto set = [](const std::string& name, int code, const std::vector<double>& r, const std::vector<int32_t>& i) {
    return json{{"name", name},
                {"codes", {{"7", code}}},
                {"method_data", {{{"records", {7}}, {"block", {{"integer", {i}}, {"real", {r}}}}}}}};
  };
  json comps = json::array();
  for (int i = 0; i < 2; ++i)
    comps.push_back({{"id", i == 0 ? "ETHANE" : "HEPTANE"}, {"tc", kC2Nc7.tc[i]}, {"pc", kC2Nc7.pc[i]},
                     {"omega", kC2Nc7.w[i]}, {"mw", 50.0}});
  return json{{"name", "GE"},
              {"components", comps},
              {"method_sets",
               {set("NRTL-109", 109, r109, i109), set("NRTL-112", 112, r109, i109), set("GC-113", 113, r113, i113),
                methodset(kC2Nc7, kPr, 102, "PR-102")}}};
}

TEST_F(EosRouteTest, ExcessEnergyCodesPureLimitAndDerivatives) {
  open(description(), "ge");
  for (int set : {1, 2, 3}) {
    const int code = set == 1 ? 109 : set == 2 ? 112 : 113;
    select(set);
    ASSERT_EQ(propmethods::METHODCODES.vapenth.code, code);
    for (int phase : {1, 2}) {
      SCOPED_TRACE(testing::Message() << code << " phase " << phase);
      const double t = phase == 1 ? 450.0 : 300.0, p = 1500.0;
      // Pure ethane: no excess energy; the cubic of the stored constants
      // (d1 = d2 = 0 for 113).
      {
        Out o(2), k(2);
        ASSERT_EQ(route(code, phase, 2, t, p, {1.0, 0.0}, o), 0);
        std::vector<double> acrit{std::sqrt(kPr.omegaa) * kR * kC2Nc7.tc[0] / std::sqrt(kC2Nc7.pc[0])},
            par{0.37464 + 1.54226 * 0.099 - 0.26992 * 0.099 * 0.099, 0, 0}, tc{kC2Nc7.tc[0]}, sa(1), a(1), da(1),
            d2a(1);
        kvalfug::TMALPHA(acrit, par, std::vector<int32_t>{1}, 2, 3, 1, t, tc, sa, a, da, d2a);
        std::vector<double> ab{a[0]}, dab{da[0]}, am{a[0]}, bb{kPr.omegab * kR * kC2Nc7.tc[0] / kC2Nc7.pc[0]},
            db{0.0}, bm{bb[0]};
        kvalfug::EosMix mix{.a = a[0], .dadt = da[0], .d2adt2 = d2a[0], .abar = ab, .dabardt = dab, .amat = am,
                            .b = bb[0], .dbdt = 0.0, .d2bdt2 = 0.0, .bbar = bb, .dbbardt = db, .bmat = bm};
        Out pure(1);
        int32_t flag = -1;
        const bool vdw = code == 113;
        kvalfug::TMCUBIC(mix, {.phase = phase, .level = 2, .nc = 1, .p = p, .d1 = vdw ? 0.0 : -1.0 + std::sqrt(2.0),
                               .d2 = vdw ? 0.0 : -1.0 - std::sqrt(2.0), .t = t},
                         pure.out, 1, flag);
        EXPECT_NEAR(o.out.z, pure.out.z, 1e-12);
        EXPECT_NEAR(o.lnphi[0], pure.lnphi[0], 1e-11);
        EXPECT_NEAR(o.out.hr, pure.out.hr, 1e-11);
      }
      const std::vector<double> y{0.6, 0.4};
      Out o(2), up(2), dn(2);
      ASSERT_EQ(route(code, phase, 4, t, p, y, o), 0);
      const double h = 1e-3;
      route(code, phase, 2, t + h, p, y, up);
      route(code, phase, 2, t - h, p, y, dn);
      EXPECT_NEAR(o.out.dzdt, (up.out.z - dn.out.z) / (2 * h), 1e-7);
      // CpR/R = d(T HR/RT)/dT, through d2a/dT2 of the excess-energy rule.
      EXPECT_NEAR(o.out.cpr, ((t + h) * up.out.hr - (t - h) * dn.out.hr) / (2 * h), 1e-6 * std::fabs(o.out.cpr));
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.dt[i], (up.lnphi[i] - dn.lnphi[i]) / (2 * h), 1e-7) << i;
      const double gu = y[0] * up.lnphi[0] + y[1] * up.lnphi[1], gd = y[0] * dn.lnphi[0] + y[1] * dn.lnphi[1];
      EXPECT_NEAR(o.out.hr, -t * (gu - gd) / (2 * h), 1e-6);
      expect_pn_derivatives(code, phase, t, p, y, o);
    }
    // The NRTL cache words (model words 5 and 6 after the form codes).
    if (code != 113) {
      EXPECT_EQ(ii(2 + 5), 2);
      EXPECT_EQ(ii(2 + 6), 1);
    }
  }
}

}  // namespace
