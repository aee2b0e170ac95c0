// Failure exits of the general flash that no ordinary feed reaches, shown
// with a scripted K-value routine in place of the set's: the finish of a
// slow contraction on the set's own K-values (water dissolved in the
// hydrocarbon phases under a free-water set) must settle or fail the flash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flfixture.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"
#include "rrroot.h"

namespace {

using namespace fltest;
using Vec = std::vector<double>;

// The scripted K-values: k on every call, multiplied by 1 + swing and
// 1 - swing on alternate calls up to call `until` (all calls when 0); after
// it, `later` where given.
struct Swing {
  Vec k;
  double swing = 0.0;
  int until = 0, calls = 0;
  Vec later;
};
Swing SWING;

void swinging(int32_t, int32_t nc, std::span<const double>, std::span<const double>, std::span<double> k, double,
              double, double& zv, double& zl, int32_t&, int32_t, int32_t, int32_t& pkgstat, int32_t,
              int32_t& status) {
  ++SWING.calls;
  const bool on = SWING.until == 0 || SWING.calls <= SWING.until;
  const double f = on ? (SWING.calls % 2 ? 1.0 + SWING.swing : 1.0 - SWING.swing) : 1.0;
  const Vec& base = on || SWING.later.empty() ? SWING.k : SWING.later;
  for (int32_t i = 0; i < nc; ++i) k[static_cast<std::size_t>(i)] = base[static_cast<std::size_t>(i)] * f;
  // The free-water cells as the set's water route leaves them: water
  // dissolves up to half the hydrocarbon liquid, so none stands free.
  propmethods::THSETHEAD.xwsol = 0.5;
  propmethods::THSETHEAD.kwpure = 0.0;
  zv = 0.9;
  zl = 0.1;
  pkgstat = 0;
  status = 0;
}

using rrtest::vapour;  // the written-out Rachford-Rice root

// The status the scripted Gibbs flash answers.
int32_t GIBBSFAIL = 0;

class FailExits : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    FLALGOS = isoflash::FlAlgos{};
    FLALGOS.kcalc = swinging;
    // The stability checks would evaluate the set's own equation for the
    // scripted flash: left out.
    FLALGOS.flasgb = [](isoflash::TpFlashArgs&, int32_t) {};
    FLALGOS.exitcheck = [](const isoflash::TpFlashArgs&) { return false; };
  }
  void TearDown() override {
    simdb::FLASHTOLINIT();
    FlashTest::TearDown();
  }
};

// The free-water set (C1, NC5, water, NC8) with 1 % water in the feed, all
// of it dissolved. K-values that swing by 0.2 % from call to call keep the
// K/R passes contracting slowly until they run out; the finish on the
// set's own K-values then either meets K-values that settle (the swing
// ends with the passes: the answer is the Rachford-Rice split of the
// K-values, written out here) or K-values that never do, which fail the
// flash whatever its last split looks like.
TEST_F(FailExits, SlowSplitFinishThatNeverSettlesFails) {
  select(kPrWater);
  const Vec z{0.3, 0.3, 0.01, 0.39}, k{3.0, 0.9, 0.5, 0.05};
  struct Row {
    const char* what;
    int until;  // the swing's last call (0: never ends)
    int32_t iffail;
  };
  const Row rows[] = {{"settling", 101, 0}, {"never settling", 0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SWING = Swing{k, 2e-3, row.until, 0, {}};
    simdb::flashtol(4) = 1e-9;  // the passes never count their K-values converged
    Flash f(z);
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    f.a.zwater = z[kWater - 1];
    isoflash::FLASHT(f.a);
    EXPECT_GT(SWING.calls, 101);  // the finish ran
    EXPECT_EQ(f.a.iffail, row.iffail);
    if (row.iffail != 0) continue;
    EXPECT_EQ(f.a.fwater, 0.0);
    EXPECT_NEAR(f.a.fvapor, vapour(z, k), 1e-8);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], k[i] * f.x[i], 1e-8) << i;
  }
}

// The Gibbs flash's finish of a slow split under the plain set, where the
// minimisation (scripted: the feed as one vapour) settles on one phase or
// does not. The swinging K-values leave the scheme's split; the finish
// settles it by substitution (the swing ending with the passes) or cannot
// (the swing never ends). A gas of 97 % methane with pentane is stable at
// 300 K and 1000 kPa, so every split of it lies above the one phase: the
// vapour is the answer, with the minimisation's status. The split of the
// heavier feed (methane beside pentane and octane) lies below the one
// phase, which the minimisation then missed: the split answers where it
// settles, and the flash fails where it does not, or where it settles with
// a phase below the flash's limit of a phase fraction, which is that one
// phase again (K-values after the swing whose sum of z K exceeds 1 by 1e-7:
// a vapour of 0.9 methane and some 6e-8 of the feed, which lowers the
// Gibbs energy below the one phase's).
TEST_F(FailExits, GibbsFinishOnOnePhaseStandsOnlyWhereItsRuleSays) {
  const Vec gas{0.97, 0.03, 0.0, 0.0}, gask{1.03, 0.1, 1.0, 1.0};
  const Vec heavy{0.3, 0.3, 0.0, 0.4}, heavyk{3.0, 0.9, 0.5, 0.05};
  const double up = 1.0 + 1e-7;
  const Vec trace{3.0 * up, 0.8 / 3.0 * up, 1.0, 0.05 * up};
  struct Row {
    const char* what;
    const Vec *z, *k;
    int until;           // the swing's last call (0: never ends)
    int32_t gibbsfail;   // the minimisation's status
    int32_t iffail;      // the flash's
    bool split;          // the settled split answers (else the vapour)
    const Vec* later = nullptr;  // the K-values after the swing
  };
  const Row rows[] = {
      {"stable gas, one phase settled", &gas, &gask, 101, 0, 0, false},
      {"stable gas, one phase not settled", &gas, &gask, 101, 1, 1, false},
      {"lower split that settles", &heavy, &heavyk, 101, 0, 0, true},
      {"lower split that never settles", &heavy, &heavyk, 0, 0, 1, false},
      {"lower split that settles on a trace of vapour", &heavy, &heavyk, 101, 0, 1, false, &trace},
  };
  select(kPr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SWING = Swing{*row.k, 2e-3, row.until, 0, row.later ? *row.later : Vec{}};
    GIBBSFAIL = row.gibbsfail;
    FLALGOS.flasgb = [](isoflash::TpFlashArgs& b, int32_t option) {
      if (option != 10) return;  // the finish's minimisation only
      const auto n = static_cast<std::size_t>(b.nflash);
      for (std::size_t i = 0; i < n; ++i) b.y[i] = b.z[i];
      b.fvapor = 1.0;
      b.fliqhc = 0.0;
      b.iffail = GIBBSFAIL;
    };
    simdb::flashtol(4) = 1e-9;  // the passes never count their K-values converged
    Flash f(*row.z);
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    isoflash::FLASHT(f.a);
    EXPECT_GT(SWING.calls, 101);  // the finish ran
    EXPECT_EQ(f.a.iffail, row.iffail);
    if (row.split) {
      EXPECT_NEAR(f.a.fvapor, vapour(*row.z, *row.k), 1e-8);
      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], (*row.k)[i] * f.x[i], 1e-8) << i;
      continue;
    }
    EXPECT_EQ(f.a.fvapor, 1.0);
    EXPECT_EQ(f.a.fliqhc, 0.0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], (*row.z)[i], 1e-12) << i;
  }
}

// The exit tests of a flash with the scripted K-values: how many ran, and
// whether the second and later find the answer unstable.
struct Checks {
  int count = 0;
  bool laterunstable = false;
};
Checks CHECKS;

// A narrow split of two components (K-values 1.2 and 0.85, which move its
// vapour fraction some 34 times as far as ln K) is settled on the
// set's K-values after the flash. The settled split is another answer: it
// is put to the exit test again, and fails the flash where that test finds
// it unstable. Stable, the answer is the Rachford-Rice split written out.
TEST_F(FailExits, SettledNarrowSplitIsTestedAgain) {
  select(kPr);
  const Vec z{0.5, 0.5, 0.0, 0.0}, k{1.2, 0.85, 1.0, 1.0};
  for (const bool unstable : {false, true}) {
    SCOPED_TRACE(unstable ? "settled split unstable" : "settled split stable");
    SWING = Swing{k, 0.0, 0, 0, {}};
    CHECKS = Checks{0, unstable};
    FLALGOS.exitcheck = [](const isoflash::TpFlashArgs&) {
      return ++CHECKS.count >= 2 && CHECKS.laterunstable;
    };
    Flash f(z);
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    isoflash::FLASTP(f.a);
    EXPECT_EQ(CHECKS.count, 2);  // the flash's own test and the settled split's
    EXPECT_EQ(f.a.iffail, unstable ? 1 : 0);
    if (unstable) continue;
    EXPECT_NEAR(f.a.fvapor, vapour(z, k), 1e-8);
  }
}

}  // namespace
