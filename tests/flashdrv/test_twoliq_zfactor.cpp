// Word 7 of the two liquids of the stream-vector flash: water and n-octane
// under one Peng-Robinson set for both K-value positions (no interaction
// parameter) split into a water-rich and an octane-rich liquid, whose
// compressibility factors differ by an order of magnitude. Each liquid
// vector's word 7 is the liquid root of the equation at that vector's own
// composition, computed here (to the word's single precision).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "uflfixture.h"

namespace {

using Vec = std::vector<double>;

// Constants of H2O and NC8 as the project's component table gives them
// (data/components.tsv, the lines the database below names: Tc, Pc and the
// acentric factor from Poling, Prausnitz and O'Connell, The Properties of
// Gases and Liquids, 5th edition (2001), Appendix A).
constexpr double kTc[2] = {647.14, 568.70}, kPc[2] = {22064.0, 2490.0}, kOmega[2] = {0.344, 0.399};
constexpr double kR = 8.314471;

// The liquid root (the smallest above B) of Peng and Robinson (1976) with
// van der Waals mixing and no interaction parameter at T, P and x.
double liquidz(double t, double p, const Vec& x) {
  double a = 0.0, b = 0.0;
  Vec ai(2), bi(2);
  for (std::size_t i = 0; i < 2; ++i) {
    const double m = 0.37464 + 1.54226 * kOmega[i] - 0.26992 * kOmega[i] * kOmega[i];
    const double alpha = std::pow(1.0 + m * (1.0 - std::sqrt(t / kTc[i])), 2);
    ai[i] = eostest::kPr.omegaa * kR * kR * kTc[i] * kTc[i] / kPc[i] * alpha;
    bi[i] = eostest::kPr.omegab * kR * kTc[i] / kPc[i];
    b += x[i] * bi[i];
  }
  for (std::size_t i = 0; i < 2; ++i)
    for (std::size_t j = 0; j < 2; ++j) a += x[i] * x[j] * std::sqrt(ai[i] * ai[j]);
  const double aa = a * p / (kR * kR * t * t), bb = b * p / (kR * t);
  // Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0, by Newton
  // from just above B, which converges to the smallest root above B.
  double z = bb * 1.0001;
  for (int k = 0; k < 100; ++k) {
    const double f = ((z - (1.0 - bb)) * z + (aa - 3.0 * bb * bb - 2.0 * bb)) * z - (aa * bb - bb * bb - bb * bb * bb);
    const double d = (3.0 * z - 2.0 * (1.0 - bb)) * z + (aa - 3.0 * bb * bb - 2.0 * bb);
    z -= f / d;
  }
  return z;
}

using TwoLiquidZ = eostest::EosRouteTest;

TEST_F(TwoLiquidZ, EachLiquidVectorCarriesItsOwnCompressibilityFactor) {
  openbuilt(R"({"name": "WOPR", "components": [
                 {"id": "WATER", "library": "H2O"}, {"id": "OCTANE", "library": "NC8"}],
               "method_sets": [{"name": "PR-LLE", "codes": {"1": 102, "2": 102},
                                "method_data": [{"records": [1, 2], "eos": "PR"}]}]})",
            "wopr");
  struct Case {
    double t, p, water;
  };
  for (const Case c : {Case{300.0, 1000.0, 0.5}, Case{350.0, 2000.0, 0.3}}) {
    SCOPED_TRACE(testing::Message() << "T " << c.t << " P " << c.p);
    const ufltest::Vector f = ufltest::feed(1.0, c.t, c.p, {c.water, 1.0 - c.water});
    const ufltest::Products o = ufltest::flash(f, 1, 1);
    ASSERT_EQ(o.status, 0);
    // Two liquids, no vapour.
    EXPECT_EQ(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    ASSERT_GT(o.wat[0], 0.0f);
    for (const ufltest::Vector* v : {&o.liq, &o.wat}) {
      const Vec x{(*v)[10] / (*v)[0], (*v)[11] / (*v)[0]};
      const double z = liquidz(c.t, c.p, x);
      EXPECT_NEAR((*v)[6], z, 1e-6 * z) << "water fraction " << x[0];
    }
    // The two factors differ by far more than the tolerance.
    EXPECT_GT(std::fabs(o.liq[6] - o.wat[6]), 0.5 * std::fmin(o.liq[6], o.wat[6]));
  }
}

}  // namespace
