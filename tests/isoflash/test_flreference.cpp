// The T-P flash on the cubic method sets of the two reference binaries
// against the independent flashes of tests/kvalfug/data/cubic_tp_flash.csv
// (see the README there): phase state, vapour fraction and compositions
// with the default tolerances and with a tight profile; and what any
// correct flash satisfies: equal fugacities, the component balances and a
// Gibbs energy not above the feed's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refflash.h"
#include "simdb/flashtol.h"

namespace {

using reftest::choose;
using reftest::Ref;

class ReferenceFlash : public eostest::EosRouteTest {
 protected:
  simdb::FlashTol kept{};
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    kept = simdb::FLASHTOL;
  }
  void TearDown() override {
    simdb::FLASHTOL = kept;
    eostest::EosRouteTest::TearDown();
  }
};

// Every reference state of both binaries under both equations.
struct Profile {
  const char* what;
  double ktol, kbase, ltol, gtol;  // FLASHTOL entries 4, 5, 6 and GTOL
  double agree;                    // what the flash promises on the fractions
};

TEST_F(ReferenceFlash, EveryStateAgrees) {
  const std::vector<Ref> rows = cubicref::flashes();
  const Profile profiles[] = {
      // K changes of 1e-3 and liquid-fraction changes of 1e-5 between passes.
      {"default tolerances", 1e-3, 1e-3, 1e-5, 1e-5, 1e-4},
      {"tight tolerances", 1e-10, 1e-10, 1e-11, 1e-11, 1e-7},
  };
  int states = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(reftest::description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      choose(*e);
      for (const Profile& pr : profiles) {
        simdb::flashtol(4) = pr.ktol;
        simdb::flashtol(5) = pr.kbase;
        simdb::flashtol(6) = pr.ltol;
        for (const Ref& r : rows) {
          if (r.system != s->name || r.eos != e->name) continue;
          SCOPED_TRACE(std::string(pr.what) + " " + r.system + " " + r.eos + " T=" + std::to_string(r.t) +
                       " P=" + std::to_string(r.p) + " z1=" + std::to_string(r.z[0]));
          // FLASTP with the flash algorithm option 0.
          fltest::Flash f(r.z, r.t, r.p);
          reftest::flash(f, *s, pr.gtol);
          EXPECT_EQ(f.a.iffail, 0);
          reftest::compare(r, f, pr.agree);
          EXPECT_NEAR(f.a.fliqhc, 1.0 - r.beta, pr.agree);
          ++states;
        }
      }
      simdb::FLASHTOLINIT();
    }
    PACLOS();
    opened = false;
  }
  EXPECT_EQ(states, 2 * 144);
}

// What holds for any correct flash, on the two-phase states with the tight
// profile: the component balances z = V y + L x, equal fugacities of each
// component in both phases (the fugacity routines of the K-values,
// evaluated here on the returned compositions with real roots), and a
// Gibbs energy of the split below that of the feed as either phase.
TEST_F(ReferenceFlash, IdentitiesOfTheSplit) {
  const std::vector<Ref> rows = cubicref::flashes();
  int splits = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(reftest::description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      choose(*e);
      for (int k : {4, 5, 6}) simdb::flashtol(k) = 1e-11;
      for (const Ref& r : rows) {
        if (r.system != s->name || r.eos != e->name || r.state != "2PH") continue;
        SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
        fltest::Flash f(r.z, r.t, r.p);
        reftest::flash(f, *s, 1e-11);
        ASSERT_EQ(f.a.iffail, 0);
        EXPECT_NEAR(f.a.fvapor + f.a.fliqhc, 1.0, 1e-15);
        // Balances exact to rounding, or to single precision where DRICE
        // closed a collapsed bracket.
        const double bal = flashdrv::cflashctl(flashdrv::kCflBalance) == 1 ? 1e-7 : 1e-14;
        reftest::splitidentities(r, f, bal, 1e-7);
        ++splits;
      }
      simdb::FLASHTOLINIT();
    }
    PACLOS();
    opened = false;
  }
  EXPECT_EQ(splits, 39);
}

}  // namespace
