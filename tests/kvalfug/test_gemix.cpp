// The excess-energy mixing rule (TMMIXGE) with NRTL (method codes 109, 112:
// G weighted by the co-volumes) and with the group contribution (113, d1 = d2
// = 0): abar, the composition matrix and the temperature derivatives against
// differences, and the cubic kernel's identities on the mixture it gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eoscase.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/eosmix.h"
#include "kvalfug/tmgroup.h"
#include "kvalfug/tmnrtl.h"
#include "propmethods/methodcodes.h"

namespace {

using kvtest::EosStore;

// Ethanol and water under Peng-Robinson (critical constants and acentric
// factors of the PSRK set in data/pure/components.tsv, as illustrative inputs).
const kvtest::EosCase kPure{kvtest::kPR, {516.2, 647.3}, {6383.475, 22048.321}, {0.635, 0.344}, 0.0};

// NRTL ethanol-water (DECHEMA Vol. I set of nrtl.tsv) on the model list.
struct NrtlModel {
  std::vector<double> rdata = std::vector<double>(20, 0.0), cache = std::vector<double>(17, 0.0),
                      work = std::vector<double>(8, 0.0), lng = std::vector<double>(2),
                      dlngt = std::vector<double>(2), diag = std::vector<double>(2), dlngx = std::vector<double>(4);
  std::vector<int32_t> idata = std::vector<int32_t>(8, 0);
  double gex = 0.0, hex = 0.0;
  NrtlModel() {
    rdata[4 + 1] = rdata[4 + 2] = 0.2937;  // alpha
    rdata[12 + 1] = 624.86762;            // B(2,1)
    rdata[12 + 2] = -29.166654;           // B(1,2)
    idata[1] = 1;
    idata[4] = 1;  // recompute on every call
  }
  void run(const std::vector<double>& x, double t, std::span<const double> covol) {
    kvalfug::ActModel m;
    m.x = x, m.t = t, m.nc = 2, m.ktderv = 101;
    m.rdata = rdata, m.idata = idata, m.cache = cache, m.work = work;
    m.lng = lng, m.dlngt = dlngt, m.diag = diag, m.dlngx = dlngx;
    kvalfug::NKNRTL(m, covol);
    gex = m.gex, hex = m.hex;
  }
};

// The mixture block of TMMIXGE at t and x, the model evaluated there;
// d(H^E/RT)/dT by a central difference of the model over 1e-3 K.
void ge_block(double t, const std::vector<double>& x, int level, double d1, double d2, EosStore& s) {
  const auto pure = kPure.pure(t);
  NrtlModel m, up, dn;
  up.run(x, t + 1e-3, pure.b);
  dn.run(x, t - 1e-3, pure.b);
  m.run(x, t, pure.b);
  const double dhex = ((t + 1e-3) * up.hex - (t - 1e-3) * dn.hex) / 2e-3;
  const kvalfug::GexInput g{
      .lng = m.lng, .dlngdt = m.dlngt, .dlngdn = m.dlngx, .gex = m.gex, .hex = t * m.hex, .dhexdt = dhex};
  const kvalfug::EosPure pu{.sqrta = pure.a, .dadt = pure.da, .d2adt2 = pure.d2a, .b = pure.b};
  kvalfug::TMMIXGE(pu, g, t, level, 2, d1, d2, x, s.mix);
}

std::vector<double> fractions(std::vector<double> n) {
  const double s = n[0] + n[1];
  for (double& v : n) v /= s;
  return n;
}

}  // namespace

TEST(ExcessEnergyRule, DerivativesOfTheHuronVidalRuleWithNrtl) {
  propmethods::METHODCODES.kvalue.code = 109;
  const double t = 350.0;
  const std::vector<double> x = {0.35, 0.65};
  for (const kvtest::Cubic& eos : {kvtest::kPR, kvtest::kSRK}) {
    EosStore s(2), hi(2), lo(2);
    ge_block(t, x, 4, eos.d1, eos.d2, s);
    const double h = 1e-6;
    for (int j = 0; j < 2; ++j) {
      std::vector<double> np = x, nm = x;
      np[j] += h;
      nm[j] -= h;
      ge_block(t, fractions(np), 1, eos.d1, eos.d2, hi);
      ge_block(t, fractions(nm), 1, eos.d1, eos.d2, lo);
      EXPECT_NEAR(s.abar[j], ((1 + h) * hi.mix.a - (1 - h) * lo.mix.a) / (2 * h), 1e-7 * s.mix.a);
      for (int r = 0; r < 2; ++r)
        EXPECT_NEAR(s.amat[j * 2 + r], ((1 + h) * hi.abar[r] - (1 - h) * lo.abar[r]) / (2 * h), 1e-6 * s.mix.a);
    }
    // The models return H^E/RT^2; times T it is the H^E/RT the rule takes.
    const double ht = 1e-3;
    ge_block(t + ht, x, 2, eos.d1, eos.d2, hi);
    ge_block(t - ht, x, 2, eos.d1, eos.d2, lo);
    EXPECT_NEAR(s.mix.dadt, (hi.mix.a - lo.mix.a) / (2 * ht), 1e-7 * s.mix.a / t);
    // d2a/dT2 is the derivative of da/dT (the issue: 1.05 % off at 350 K).
    EXPECT_NEAR(s.mix.d2adt2, (hi.mix.dadt - lo.mix.dadt) / (2 * ht), 1e-6 * s.mix.a / (t * t));
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(s.dabar[i], (hi.abar[i] - lo.abar[i]) / (2 * ht), 1e-7 * s.mix.a / t);
    EXPECT_EQ(s.mix.dbdt, 0.0);

    // The kernel on this mixture: symmetric composition matrix, sum_i x_i M_ij = 0.
    int32_t flag;
    kvalfug::TMCUBIC(s.mix, {.phase = 2, .level = 4, .nc = 2, .p = 101.325, .d1 = eos.d1, .d2 = eos.d2, .t = t},
                     s.out, 1, flag);
    EXPECT_NEAR(s.dlnphidn[1], s.dlnphidn[2], 1e-10);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(x[0] * s.dlnphidn[j * 2] + x[1] * s.dlnphidn[j * 2 + 1], 0.0, 1e-10);
  }
  propmethods::METHODCODES.kvalue.code = 0;
}

TEST(ExcessEnergyRule, QOfTheKnownConstantPairs) {
  // q = ln((1 - d1)/(1 - d2))/(d1 - d2): -1 for d1 = d2 = 0, -ln 2 for (0, -1), -0.6232 for Peng-Robinson.
  // With G^E = 0 and one component: a = b q-free; with G^E/RT = 1 and a_i = 0: a/(b R T) = 1/q.
  const std::vector<double> one = {1.0}, zero = {0.0}, b = {0.05}, lng = {1.0}, dl = {0.0}, dn = {0.0};
  struct Case {
    double d1, d2, q;
  };
  for (const Case& c : {Case{0.0, 0.0, -1.0}, Case{0.0, -1.0, -std::log(2.0)},
                        Case{-1.0 + std::sqrt(2.0), -1.0 - std::sqrt(2.0), -0.62323}}) {
    EosStore s(1);
    kvalfug::TMMIXGE({.sqrta = zero, .dadt = zero, .d2adt2 = zero, .b = b},
                     {.lng = lng, .dlngdt = dl, .dlngdn = dn, .gex = 1.0, .hex = 0.0}, 300.0, 1, 1, c.d1, c.d2, one,
                     s.mix);
    EXPECT_NEAR(s.mix.a / (0.05 * kvtest::kR * 300.0), 1.0 / c.q, 2e-5 / std::fabs(c.q)) << c.d1;
  }
}

TEST(ExcessEnergyRule, GroupContributionWithTheVanDerWaalsDenominator) {
  // Method 113: d1 = d2 = 0 (q = -1) with the group contribution's ln gamma:
  // abar and A against differences in the mole numbers.
  const double t = 340.0;
  // Ethanol {CH3, CH2, OH} and water {H2O}, original UNIFAC (unifac_original.tsv).
  const double Q[4] = {0.848, 0.54, 1.2, 1.4};
  const int32_t mainv[4] = {1, 1, 2, 3}, count[2] = {3, 1}, codes[4] = {10001, 10002, 10003, 10004};
  const std::vector<double> psi_a = {0, 156.4, 300, 986.5, 0, -229.1, 1318, 353.5, 0};
  auto block = [&](const std::vector<double>& x, int level, EosStore& s) {
    std::vector<double> zero(9, 0.0), psi(9), dpsi(9), lng(2), dlngt(2), dlngx(4), rw(28);
    std::vector<int32_t> iw(16);
    kvalfug::TMGROUPPSI(3, t, psi_a, zero, zero, 2, psi, dpsi);
    const double q[2] = {0.848 + 0.54 + 1.2, 1.4}, r[2] = {0.9011 + 0.6744 + 1.0, 0.92};
    const kvalfug::GroupData gd{.ns = 4, .nm = 3, .q = q, .y = r, .r = r, .qk = Q, .main = mainv, .count = count,
                                .codes = codes, .molvol = {}};
    int32_t status;
    kvalfug::TMGROUPGAM(status, 2, 2, x, lng, dlngt, dlngx, gd, psi, dpsi, iw, rw, 2);
    const double gex = x[0] * lng[0] + x[1] * lng[1];
    const auto pure = kPure.pure(t);
    kvalfug::TMMIXGE({.sqrta = pure.a, .dadt = pure.da, .d2adt2 = pure.d2a, .b = pure.b},
                     {.lng = lng, .dlngdt = dlngt, .dlngdn = dlngx, .gex = gex, .hex = 0.0}, t, level, 2, 0.0, 0.0, x,
                     s.mix);
  };
  const std::vector<double> x = {0.4, 0.6};
  EosStore s(2), hi(2), lo(2);
  block(x, 4, s);
  const double h = 1e-6;
  for (int j = 0; j < 2; ++j) {
    std::vector<double> np = x, nm = x;
    np[j] += h;
    nm[j] -= h;
    block(fractions(np), 1, hi);
    block(fractions(nm), 1, lo);
    EXPECT_NEAR(s.abar[j], ((1 + h) * hi.mix.a - (1 - h) * lo.mix.a) / (2 * h), 1e-7 * s.mix.a);
    for (int r = 0; r < 2; ++r)
      EXPECT_NEAR(s.amat[j * 2 + r], ((1 + h) * hi.abar[r] - (1 - h) * lo.abar[r]) / (2 * h), 1e-6 * s.mix.a);
  }
}
