// The dominant-eigenvalue extrapolation of the Gibbs flash's accelerated
// substitution near the ethane/n-heptane critical region, where the
// substitution converges slowly: the eigenvalue estimate sqrt(g3/g2) of
// the first pass reaches 0.95 there and is held at it (a step of 19 times
// the last change).
// The answer still holds the identities of the textbook cubic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flfixture.h"
#include "gbcase.h"

namespace {

using gbtest::Gibbs;
using gbtest::Textbook;
using gbtest::Vec;

class GbEigenCapTest : public gbtest::GibbsTest {};

TEST_F(GbEigenCapTest, SlowSubstitutionExtrapolatesWithTheCappedEigenvalue) {
  open(gbtest::description(eostest::kC2Nc7), "C2-NC7");
  pick(gbtest::ownset(eostest::kPr));
  const Textbook tb = Textbook::binary(eostest::kPr, eostest::kC2Nc7);
  const Vec z{0.6, 0.4};
  for (double p : {6500.0, 6600.0, 6700.0, 6800.0}) {
    const std::string at = "450 K " + std::to_string(p) + " kPa";
    Gibbs g;
    g.print = 2;
    g.unit = 77;
    const auto trace = gbtest::unitlines(77, (dir / "trace.txt").string(), [&] { g.run(z, 450.0, p); });
    ASSERT_EQ(g.iffail, 0) << at;
    double first = -1.0;
    for (const std::string& l : trace)
      if (const auto pos = l.find("EIG.VAL ="); pos != std::string::npos && first < 0.0)
        first = std::stod(l.substr(pos + 9));
    EXPECT_NEAR(first, 0.95, 5e-7) << at;
    // Two phases in equilibrium by the textbook cubic, balancing the feed.
    ASSERT_GT(g.fvapor, 0.0) << at;
    ASSERT_LT(g.fvapor, 1.0) << at;
    Vec ll, lv;
    tb.lnphi(g.x, 450.0, p, true, ll);
    tb.lnphi(g.y, 450.0, p, false, lv);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(std::log(g.x[i]) + ll[i], std::log(g.y[i]) + lv[i], 1e-6) << at << " fugacity " << i;
      EXPECT_NEAR((1.0 - g.fvapor) * g.x[i] + g.fvapor * g.y[i], z[i], 1e-12) << at << " balance " << i;
    }
  }
}

}  // namespace
