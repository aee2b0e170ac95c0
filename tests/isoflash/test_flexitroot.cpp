// The exit test of a one-phase answer on its cubic's root of higher Gibbs
// energy: nearly pure carbon dioxide (0.995, with propane, k_ij 0.13) under
// Peng-Robinson at 299.5 K, either side of its narrow two-phase band
// (6,629.1 to 6,631.8 kPa), where the feed's two roots lie within 1e-4 RT
// a mole of each other, closer than the test's trial phases resolve. A
// one phase handed on the higher root must be moved by the exit test's
// split step (a vapour, where a trial liquid near it lies 1e-4 below its
// plane) or by the last word on the answer's root (a liquid, that no trial
// finds unstable) to the same composition on the lower root (its record's
// Z that root's); handed on the lower root it stands. Roots and
// Gibbs energies by the textbook cubic of gbcase.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flfixture.h"
#include "gbcase.h"
#include "isoflash/flalgos.h"
#include "isoflash/flexitstable.h"

namespace {

using gbtest::Textbook;
using gbtest::Vec;

class ExitRoot : public gbtest::GibbsTest {
 protected:
  void TearDown() override {
    isoflash::FLALGOS = isoflash::FlAlgos{};
    gbtest::GibbsTest::TearDown();
  }
};

// The feed z as the one phase of an answer at t, p: a vapour (y = z) or a
// liquid (x = z), the other phase of no amount z itself (K = 1), the
// records' Z those of z's vapour and liquid roots.
void onephase(fltest::Flash& f, const Textbook& tb, bool vapour) {
  Vec tmp;
  for (std::size_t i = 0; i < f.z.size(); ++i) f.x[i] = f.y[i] = f.z[i], f.k[i] = 1.0;
  f.a.fvapor = vapour ? 1.0 : 0.0;
  f.a.fliqhc = f.a.ftotlq = vapour ? 0.0 : 1.0;
  f.a.fwater = 0.0;
  f.a.iffail = 0;
  f.vr[0] = tb.lnphi(f.z, f.a.t, f.a.p, false, tmp);
  f.lr[0] = tb.lnphi(f.z, f.a.t, f.a.p, true, tmp);
}

TEST_F(ExitRoot, OnePhaseOnTheHigherRootMovesToTheLowerOne) {
  open(gbtest::description(eostest::kCo2C3), "co2c3");
  pick(gbtest::ownset(eostest::kPr));
  const Textbook tb = Textbook::binary(eostest::kPr, eostest::kCo2C3);
  const Vec z{0.995, 0.005};
  constexpr double t = 299.5;
  struct Case {
    double p;
    bool liquidlower;  // by the textbook cubic
  };
  for (const Case c : {Case{6628.5, false}, Case{6632.5, true}, Case{6631.9, true}}) {
    const std::string at = std::to_string(c.p) + " kPa";
    // The state: two roots 1e-6 to 1e-4 RT apart, the feed stable.
    Vec ll, lv;
    const double zl = tb.lnphi(z, t, c.p, true, ll), zv = tb.lnphi(z, t, c.p, false, lv);
    double gap = 0.0;
    for (std::size_t i = 0; i < 2; ++i) gap += z[i] * (ll[i] - lv[i]);
    ASSERT_GT(zv, 1.1 * zl) << at;
    ASSERT_EQ(tb.gibbsroot(z, t, c.p), c.liquidlower) << at;
    ASSERT_GT(std::fabs(gap), 1e-6) << at;
    ASSERT_LT(std::fabs(gap), 1e-4) << at;
    ASSERT_GE(tb.mintpd(z, t, c.p), -1e-7) << at;

    for (const bool vapour : {false, true}) {
      SCOPED_TRACE(at + (vapour ? " handed as vapour" : " handed as liquid"));
      fltest::Flash f(z, t, c.p);
      onephase(f, tb, vapour);
      const bool higher = vapour == c.liquidlower;
      // As the T-P flash treats its answer: the exit test, its split step
      // where that finds the answer unstable, and the last word on the
      // answer's root.
      if (isoflash::FLEXITUNSTABLE(f.a)) {
        ASSERT_TRUE(higher);
        ASSERT_TRUE(isoflash::FLEXITSPLIT(f.a));
      }
      isoflash::FLEXITROOT(f.a);
      EXPECT_EQ(f.a.iffail, 0);
      // On the lower root whichever it was handed on.
      EXPECT_EQ(f.a.fvapor, c.liquidlower ? 0.0 : 1.0);
      EXPECT_EQ(f.a.fliqhc, c.liquidlower ? 1.0 : 0.0);
      const Vec& phase = c.liquidlower ? f.x : f.y;
      for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(phase[i], z[i], 1e-12) << i;
      if (c.liquidlower)
        EXPECT_NEAR(f.a.liqrec[0], zl, 1e-9 * zl);
      else
        EXPECT_NEAR(f.a.vaprec[0], zv, 1e-9 * zv);
      if (higher) {
        EXPECT_FALSE(isoflash::FLEXITUNSTABLE(f.a));
      }
    }
  }
}

// The liquid on the higher root at 6,628.5 kPa, whose composition on the
// vapour root the exit test is made to find unstable as well (an exit
// check that finds every answer unstable): the last word has no answer to
// give, and the flash fails rather than leave the liquid with IFFAIL 0.
TEST_F(ExitRoot, HigherRootWithNoStableOtherRootFails) {
  open(gbtest::description(eostest::kCo2C3), "co2c3");
  pick(gbtest::ownset(eostest::kPr));
  const Textbook tb = Textbook::binary(eostest::kPr, eostest::kCo2C3);
  fltest::Flash f({0.995, 0.005}, 299.5, 6628.5);
  onephase(f, tb, false);
  ASSERT_FALSE(isoflash::FLEXITUNSTABLE(f.a));
  isoflash::FLALGOS.exitcheck = [](const isoflash::TpFlashArgs&) { return true; };
  isoflash::FLEXITROOT(f.a);
  EXPECT_EQ(f.a.iffail, 1);
}

}  // namespace
