// The T-P flash on the cubic method sets of the two reference binaries
// against the independent flashes of tests/kvalfug/data/cubic_tp_flash.csv
// (see the README there): phase state, vapour fraction and compositions
// with the default tolerances and with a tight profile; and what any
// correct flash satisfies: equal fugacities, the component balances and a
// Gibbs energy not above the feed's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/tpflash.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace {

using Vec = std::vector<double>;

// The reference T-P flashes.
using Ref = cubicref::Flash;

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
  // The reference binary with a Peng-Robinson set (1) and a
  // Soave-Redlich-Kwong set (2), each with the Wilson K-values as its
  // estimate (K option digit 2; the components carry no correlations).
  static eostest::json description(const eostest::System& s) {
    eostest::json d = eostest::description(s);
    d["method_sets"] = eostest::json::array();
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      eostest::json m = eostest::methodset(s, *e, eostest::quadratic(*e), e->name);
      m["options"] = {{"1", 2}};
      d["method_sets"].push_back(m);
    }
    return d;
  }
  static void choose(const eostest::Eos& e) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, &e == &eostest::kPr ? 1 : 2);
  }
  // FLASTP as a client's flash calls it: the flash algorithm option 0, an
  // equation-of-state K-value method, K-values computed afresh.
  static void flash(fltest::Flash& f, const eostest::System& s, double gtol) {
    for (std::size_t i = 0; i < 2; ++i) f.tc[i] = s.tc[i];
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = gtol;
    isoflash::FLASTP(f.a);
  }
};

// Every reference state of both binaries under both equations.
struct Profile {
  const char* what;
  double ktol, kbase, ltol, gtol;  // FLASHTOL entries 4, 5, 6 and GTOL
  double agree;                    // what the flash promises on the fractions
};

void compare(const Ref& r, const fltest::Flash& f, double agree) {
  const std::string state = f.a.fvapor >= 1.0 ? "V" : f.a.fvapor <= 0.0 ? "L" : "2PH";
  EXPECT_EQ(state, r.state);
  EXPECT_NEAR(f.a.fvapor, r.beta, agree);
  EXPECT_NEAR(f.a.fliqhc, 1.0 - r.beta, agree);
  for (std::size_t i = 0; i < 2; ++i) {
    // The compositions of the phases present.
    if (r.beta < 1.0) {
      EXPECT_NEAR(f.x[i], r.x[i], agree) << i;
    }
    if (r.beta > 0.0) {
      EXPECT_NEAR(f.y[i], r.y[i], agree) << i;
    }
  }
}

TEST_F(ReferenceFlash, EveryStateAgrees) {
  const std::vector<Ref> rows = cubicref::flashes();
  const Profile profiles[] = {
      // K changes of 1e-3 and liquid-fraction changes of 1e-5 between passes.
      {"default tolerances", 1e-3, 1e-3, 1e-5, 1e-5, 1e-4},
      {"tight tolerances", 1e-10, 1e-10, 1e-11, 1e-11, 1e-7},
  };
  int states = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(description(*s), s->name);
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
          fltest::Flash f(r.z, r.t, r.p);
          flash(f, *s, pr.gtol);
          EXPECT_EQ(f.a.iffail, 0);
          compare(r, f, pr.agree);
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
    open(description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      choose(*e);
      for (int k : {4, 5, 6}) simdb::flashtol(k) = 1e-11;
      for (const Ref& r : rows) {
        if (r.system != s->name || r.eos != e->name || r.state != "2PH") continue;
        SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
        fltest::Flash f(r.z, r.t, r.p);
        flash(f, *s, 1e-11);
        ASSERT_EQ(f.a.iffail, 0);
        const double v = f.a.fvapor, l = f.a.fliqhc;
        EXPECT_NEAR(v + l, 1.0, 1e-15);
        // Exact to rounding, or to single precision where DRICE closed a collapsed bracket.
        const double bal = flashdrv::cflashctl(flashdrv::kCflBalance) == 1 ? 1e-7 : 1e-14;
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(v * f.y[i] + l * f.x[i], r.z[i], bal) << i;
        // Real roots only for these evaluations.
        propmethods::METHODDATA.iseudi = 1;
        const std::vector<int32_t> flags{1, 1};
        auto lnphi = [&](bool vapour, const Vec& c) {
          Vec out(2);
          double zf = 0.0;
          int32_t st = 0, num = 0;
          if (vapour) {
            kvalfug::FVCALC(2, c, out, r.t, r.p, zf, 0, flags, 0, st, num);
          } else {
            kvalfug::FLCALC(2, c, out, r.t, r.p, zf, 0, flags, 0, st, num);
          }
          EXPECT_EQ(st, 0);
          return out;
        };
        const Vec lv = lnphi(true, f.y), ll = lnphi(false, f.x);
        auto g = [&](const Vec& c, const Vec& lp) {
          double sum = 0.0;
          for (std::size_t i = 0; i < 2; ++i) sum += c[i] * (std::log(c[i]) + lp[i]);
          return sum;
        };
        for (std::size_t i = 0; i < 2; ++i)
          EXPECT_NEAR(std::log(f.y[i]) + lv[i], std::log(f.x[i]) + ll[i], 1e-7) << i;
        const double split = v * g(f.y, lv) + l * g(f.x, ll);
        const double feed = std::min(g(r.z, lnphi(true, r.z)), g(r.z, lnphi(false, r.z)));
        EXPECT_LT(split, feed);
        propmethods::METHODDATA.iseudi = 0;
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
