// The Gibbs flash on databases written by the builder: the reference T-P
// flashes of the cubic binaries, the identities of every answer checked with
// the textbook cubic written out in gbcase.h, the saved-state start, the
// refusals and the cache resets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flfixture.h"
#include "gbcase.h"
#include "isoflash/flmixprs.h"
#include "isoflash/stabl.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"

namespace {

using gbtest::Gibbs;
using gbtest::Textbook;
using gbtest::Vec;

class FlasgbTest : public gbtest::GibbsTest {};

// The identities of a two-phase answer by the textbook cubic: equal
// fugacities, the balance, a Gibbs energy below the feed's and no trial
// phase below the tangent plane at the liquid.
void twophase(const Textbook& tb, const Vec& z, double t, double p, const Gibbs& g, const std::string& at) {
  Vec ll, lv;
  tb.lnphi(g.x, t, p, true, ll);
  tb.lnphi(g.y, t, p, false, lv);
  double gsplit = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    EXPECT_NEAR(std::log(g.x[i]) + ll[i], std::log(g.y[i]) + lv[i], 1e-6) << at << " fugacity " << i;
    EXPECT_NEAR((1.0 - g.fvapor) * g.x[i] + g.fvapor * g.y[i], z[i], 1e-12) << at << " balance " << i;
    gsplit += (1.0 - g.fvapor) * g.x[i] * (std::log(g.x[i]) + ll[i]) + g.fvapor * g.y[i] * (std::log(g.y[i]) + lv[i]);
  }
  EXPECT_LT(gsplit, tb.gibbs(z, t, p)) << at;
  EXPECT_GE(tb.mintpd(g.x, t, p), -1e-8) << at;
}

TEST_F(FlasgbTest, ReferenceFlashesOfTheCubicBinaries) {
  int checked = 0, extrapolated = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(gbtest::description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      pick(gbtest::ownset(*e));
      const Textbook tb = Textbook::binary(*e, *s);
      for (const cubicref::Flash& f : cubicref::flashes()) {
        if (f.system != s->name || f.eos != e->name) continue;
        const std::string at =
            f.system + " " + f.eos + " " + std::to_string(f.t) + " K " + std::to_string(f.p) + " kPa";
        Gibbs g;
        g.print = 2;
        g.unit = 77;
        const auto trace = gbtest::unitlines(77, (dir / "trace.txt").string(), [&] { g.run(f.z, f.t, f.p); });
        ASSERT_EQ(g.iffail, 0) << at;
        EXPECT_EQ(g.fwater, 0.0);
        EXPECT_EQ(g.fliqhc, g.ftotlq);
        EXPECT_EQ(g.fliqhc, 1.0 - g.fvapor);
        if (f.state == "2PH") {
          // ln K settles to 1e-7 per substitution step: the vapour fraction
          // carries that over the spread of the compositions.
          EXPECT_NEAR(g.fvapor, f.beta, 1e-7 / std::fabs(f.y[0] - f.x[0])) << at;
          for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(g.x[i], f.x[i], 1e-7) << at;
            EXPECT_NEAR(g.y[i], f.y[i], 1e-7) << at;
            EXPECT_DOUBLE_EQ(g.k[i], g.y[i] / g.x[i]);
          }
          twophase(tb, f.z, f.t, f.p, g, at);
        } else {
          // One phase: labelled as the reference labels its root; that phase is
          // the feed, the other the feed normalised, every K 1.
          EXPECT_EQ(g.fvapor, f.state == "V" ? 1.0 : 0.0) << at;
          EXPECT_EQ(f.state == "V" ? g.y : g.x, f.z) << at;
          for (double k : g.k) EXPECT_EQ(k, 1.0) << at;
          EXPECT_GE(tb.mintpd(f.z, f.t, f.p), -1e-8) << at;
        }
        // The extrapolations of the accelerated substitution: the eigenvalue
        // at most 0.95, and each pass that goes on lowered the Gibbs energy.
        double obfun = 1.0;
        int loops = 0;
        for (const std::string& l : trace)
          if (const auto pos = l.find("EIG.VAL ="); pos != std::string::npos) {
            EXPECT_LE(std::stod(l.substr(pos + 9)), 0.95) << at;
            const double o = std::stod(l.substr(l.find("OBFUN =") + 7));
            if (++loops > 1) {
              EXPECT_LE(o, obfun + 1e-10) << at;
            }
            obfun = o;
          }
        extrapolated = std::max(extrapolated, loops);
        ++checked;
      }
    }
    PACLOS();
    opened = false;
  }
  EXPECT_EQ(checked, 144);
  EXPECT_GE(extrapolated, 2);  // an improving extrapolation is kept
}

TEST_F(FlasgbTest, AlkaneMixtureAnswersHoldTheIdentities) {
  for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
    open(gbtest::alkanes(*e), e->name);
    pick(1);
    const Textbook tb = Textbook::alkanes(*e);
    const Vec z{0.5, 0.2, 0.15, 0.1, 0.05};
    int split = 0;
    for (double t : {200.0, 250.0, 300.0, 350.0})
      for (double p : {500.0, 2000.0, 5000.0}) {
        const std::string at = std::string(e->name) + " " + std::to_string(t) + " K " + std::to_string(p) + " kPa";
        Gibbs g;
        g.run(z, t, p);
        ASSERT_EQ(g.iffail, 0) << at;
        if (g.fvapor > 0.0 && g.fvapor < 1.0) {
          twophase(tb, z, t, p, g, at);
          ++split;
        } else {
          EXPECT_GE(tb.mintpd(z, t, p), -1e-8) << at;
          for (double k : g.k) EXPECT_EQ(k, 1.0) << at;
        }
      }
    EXPECT_GE(split, 3) << e->name;
    PACLOS();
    opened = false;
  }
}

// A two-phase state of the ethane/n-heptane reference (Peng-Robinson).
cubicref::Flash c2nc7split() { return gbtest::reference("C2-NC7", "PR", 350.0, 1000.0, 0.6); }

TEST_F(FlasgbTest, SavedStateIsReusedUnlessItsKValuesAreTrivial) {
  open(gbtest::description(eostest::kC2Nc7), "s");
  pick(gbtest::ownset(eostest::kPr));
  const cubicref::Flash f = c2nc7split();
  ASSERT_EQ(f.z.size(), 2u);
  const int32_t area = datamgr::ICMGTR(12, 0);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = area;
  // The analysis starts from the saved K-values, the trial phases too: a
  // saved set below 1 everywhere gives trials too close to the feed to show
  // its split, so only the other two are held to the answer.
  struct Case {
    double k1, k2;
    int calls;  // K-value evaluations
    bool answer;
  };
  for (const Case& c : {Case{1.005, 0.999, 1, true}, Case{0.5, 0.4, 0, false}, Case{3.0, 0.2, 0, true}}) {
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
    for (int e = 1; e <= 10; ++e) datamgr::set_dw(area + e, 0.0);
    datamgr::set_dw(area + 8, 0.25);  // FWATER
    datamgr::set_dw(area + 11, c.k1);
    datamgr::set_dw(area + 12, c.k2);
    Gibbs g;
    g.ifixlw = 1;
    const int32_t before = kvalfug::KCALLAREA.calls;
    g.run(f.z, f.t, f.p);
    EXPECT_EQ(kvalfug::KCALLAREA.calls - before, c.calls) << c.k1;
    EXPECT_EQ(g.iffail, 0) << c.k1;
    EXPECT_EQ(g.fwater, 0.25) << c.k1;  // only a saved state supplies free water
    if (c.answer) {
      EXPECT_NEAR(g.fvapor, f.beta, 1e-6) << c.k1;
    }
  }
  // IFIXLW other than 1 never reads the saved state.
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  Gibbs g;
  const int32_t before = kvalfug::KCALLAREA.calls;
  g.run(f.z, f.t, f.p);
  EXPECT_EQ(kvalfug::KCALLAREA.calls - before, 1);
  EXPECT_EQ(g.fwater, 0.0);
}

TEST_F(FlasgbTest, TinyFeedFractionIsRaisedForTheAnalysisOnly) {
  open(gbtest::alkanes(eostest::kPr), "t");
  pick(1);
  const Vec tiny{0.5, 0.2, 0.15, 0.15 - 1e-15, 1e-15}, raised{0.5, 0.2, 0.15, 0.15 - 1e-15, 1e-12};
  Gibbs a, b;
  a.run(tiny, 250.0, 2000.0);
  b.run(raised, 250.0, 2000.0);
  ASSERT_EQ(a.iffail, 0);
  ASSERT_GT(a.fvapor, 0.0);
  ASSERT_LT(a.fvapor, 1.0);
  EXPECT_EQ(a.fvapor, b.fvapor);
  for (std::size_t i = 0; i < tiny.size(); ++i) {
    EXPECT_EQ(a.x[i], b.x[i]) << i;
    EXPECT_EQ(a.y[i], b.y[i]) << i;
  }
  EXPECT_GT(a.x[4], 1e-14);  // the analysis' 1e-12, not the feed's 1e-15
  // A single vapour returns the feed as given.
  Gibbs v;
  v.run(tiny, 400.0, 100.0);
  ASSERT_EQ(v.fvapor, 1.0);
  EXPECT_EQ(v.y, tiny);
}

// A request that cannot be flashed: IFFAIL 1, no K-value evaluated, the
// reason on both units, no phase fractions, K = 1 and x = y = z.
void refused(Gibbs& g, const Vec& z, double t, double p, const std::string& dir, const std::string& reason) {
  const int32_t before = kvalfug::KCALLAREA.calls;
  g.unit = 77;
  g.unit2 = 78;
  std::vector<std::string> second;
  const auto first = gbtest::unitlines(77, dir + "/u77.txt", [&] {
    second = gbtest::unitlines(78, dir + "/u78.txt", [&] { g.run(z, t, p); });
  });
  EXPECT_EQ(g.iffail, 1) << reason;
  EXPECT_EQ(kvalfug::KCALLAREA.calls, before) << reason;
  EXPECT_EQ(gbtest::count(first, reason), 1) << reason;
  EXPECT_EQ(gbtest::count(second, reason), 1) << reason;
  EXPECT_EQ(g.fvapor + g.fliqhc + g.ftotlq + g.fwater, 0.0) << reason;
  for (std::size_t i = 0; i < z.size(); ++i) {
    EXPECT_EQ(g.k[i], 1.0) << reason;
    if (std::isfinite(z[i])) {
      EXPECT_EQ(g.x[i], z[i]) << reason;
    }
  }
}

TEST_F(FlasgbTest, RefusesWhatItCannotFlash) {
  // More components than the route takes: refused before anything is read.
  Gibbs big;
  refused(big, Vec(51, 1.0 / 51), 300.0, 1000.0, dir.string(), " 51 COMPONENTS TO BE FLASHED");
  Gibbs none;
  refused(none, {}, 300.0, 1000.0, dir.string(), "COMPONENT COUNTS 0 AND 0 DO NOT FIT");

  open(gbtest::description(eostest::kC2Nc7), "r");
  pick(gbtest::ownset(eostest::kPr));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    Vec z;
    double t, p;
    const char* reason;
  };
  for (const Case& c : {Case{{0.6, 0.4}, 0.0, 1000.0, "NOT A POSITIVE NUMBER"},
                        Case{{0.6, 0.4}, nan, 1000.0, "NOT A POSITIVE NUMBER"},
                        Case{{0.6, 0.4}, 300.0, -1.0, "NOT A POSITIVE NUMBER"},
                        Case{{0.6, 0.4}, 300.0, inf, "NOT A POSITIVE NUMBER"},
                        Case{{1.1, -0.1}, 300.0, 1000.0, "OF COMPONENT 2 IS NOT A FRACTION"},
                        Case{{nan, 0.4}, 300.0, 1000.0, "OF COMPONENT 1 IS NOT A FRACTION"},
                        Case{{0.0, 0.0}, 300.0, 1000.0, "THE FEED HOLDS NO COMPONENT"}}) {
    Gibbs g;
    refused(g, c.z, c.t, c.p, dir.string(), c.reason);
  }
  // K methods the stability branch cannot evaluate: not a cubic equation of
  // state (ideal, Chao-Seader, an activity method), an excess-energy mixing
  // rule, and sub-option 4, which would leave earlier results in place.
  auto& k = propmethods::METHODCODES.kvalue;
  const propmethods::KValueEntry saved = k;
  struct Method {
    int32_t code, option;
    const char* reason;
  };
  for (const Method& m : {Method{1, 2, "K METHOD 1 IS NOT A CUBIC"}, Method{120, 2, "K METHOD 120 IS NOT A CUBIC"},
                          Method{401, 2, "K METHOD 401 IS NOT A CUBIC"},
                          Method{109, 2, "K METHOD 109 MIXES BY AN EXCESS GIBBS ENERGY"},
                          Method{112, 2, "K METHOD 112 MIXES BY AN EXCESS GIBBS ENERGY"},
                          Method{113, 2, "K METHOD 113 MIXES BY AN EXCESS GIBBS ENERGY"},
                          Method{101, 4, "K SUB-OPTION 4"}}) {
    k.code = m.code;
    k.option = m.option;
    Gibbs g;
    refused(g, {0.6, 0.4}, 350.0, 1000.0, dir.string(), m.reason);
    k = saved;
  }
}

TEST_F(FlasgbTest, SplitThatCannotBeSolvedIsAFailureNotAStop) {
  // Rigorous K-values of a feed with one real root, on real roots only: every
  // K is 1, so the first split of the analysis has nothing to solve.
  open(gbtest::description(eostest::kC2Nc7), "c");
  pick(gbtest::ownset(eostest::kPr));
  propmethods::METHODDATA.iseudi = 1;
  flashdrv::cflashctl(kvalfug::kCflKxFlag) = 1;
  const Vec z{0.6, 0.4};
  Gibbs g;
  g.run(z, 600.0, 1000.0);
  EXPECT_EQ(g.iffail, 1);
  EXPECT_TRUE(g.fvapor == 0.0 || g.fvapor == 1.0);
  EXPECT_EQ(g.fliqhc, 1.0 - g.fvapor);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(g.k[i], 1.0);
    EXPECT_TRUE(std::isfinite(g.x[i]) && std::isfinite(g.y[i]));
  }
  // The analysis itself: status 2 and no verdict.
  Vec lnk{0.0, 0.0}, x(2), y(2);
  double fv = -1.0;
  int32_t isb = -1, status = -1;
  isoflash::STABL(2, 350.0, 1000.0, lnk, z, x, y, fv, isb, 0, status);
  EXPECT_EQ(status, isoflash::kStabSplitFailed);
  EXPECT_EQ(isb, 0);
}

TEST_F(FlasgbTest, CacheResetMakesBothRoutesFormTheirParametersAgain) {
  open(gbtest::description(eostest::kC2Nc7), "k");
  pick(gbtest::ownset(eostest::kPr));
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 350.0, p = 1000.0;
  auto kvalues = [&] {
    Vec k(2);
    double zv = 0.0, zl = 0.0;
    int32_t phase = 12, pkg = 0, status = 0;
    kvalfug::KCALC(2, 2, y, x, k, t, p, zv, zl, phase, 0, 1, pkg, 0, status);
    EXPECT_EQ(status, 0);
    return k;
  };
  auto lnphi = [&] {
    Vec l(2);
    double z = 0.0;
    int32_t status = -1;
    isoflash::EOSPHASE(2, 1, 1, status, t, p, z, x, l, {});
    EXPECT_EQ(status, 0);
    return l;
  };
  const Vec k0 = kvalues(), l0 = lnphi();
  // A changed critical attraction of ethane in the block in core: both
  // routes keep the values they formed at this temperature ...
  const int64_t a1 = int64_t{propmethods::METHODDATA.rdatabase} + 3;
  datamgr::set_dw(a1, 1.2 * datamgr::dw(a1));
  EXPECT_EQ(kvalues(), k0);
  EXPECT_EQ(lnphi(), l0);
  // ... until the reset.
  isoflash::GBKRESET();
  const Vec k1 = kvalues(), l1 = lnphi();
  EXPECT_GT(std::fabs(k1[0] / k0[0] - 1.0), 1e-3);
  EXPECT_GT(std::fabs(l1[0] - l0[0]), 1e-3);
}

TEST_F(FlasgbTest, EveryCubicCodeFlashesAsTheQuadraticRule) {
  // The sets of the reference binary differ only in the pair-data layout of
  // their code (every first-set k_ij = 0.01, further sets alike): the Gibbs
  // flash reads the first set of each and mixes by 1 - k_ij, the codes 111,
  // 114, 116, 117, 121, 122 and 502 too (their factor taken as the sum k_ij
  // itself would all but remove the cross attraction and split the feed
  // otherwise).
  open(gbtest::description(eostest::kC2Nc7), "q");
  const cubicref::Flash f = c2nc7split();
  pick(gbtest::ownset(eostest::kPr));
  Gibbs ref;
  ref.run(f.z, f.t, f.p);
  ASSERT_EQ(ref.iffail, 0);
  for (int code : eostest::codes(eostest::kPr)) {
    pick(eostest::setnumber(eostest::kPr, code));
    Gibbs g;
    g.run(f.z, f.t, f.p);
    EXPECT_EQ(g.iffail, 0) << code;
    EXPECT_NEAR(g.fvapor, ref.fvapor, 1e-12) << code;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(g.x[i], ref.x[i], 1e-12) << code;
  }
}

TEST(GbReducedVapourPressure, WorkedValuesAndLimits) {
  struct Case {
    double tr, w, prs, tol;
  };
  // Lee-Kesler at Tr = 0.5, w = 0 and the supercritical form at Tr = 2,
  // w = 0.3 (worked values of the pseudo-critical phase check); the
  // exponent limited to 50; a logarithm below -50 gives 0.
  for (const Case& c : {Case{0.5, 0.0, 0.004654, 1e-6}, Case{2.0, 0.3, 6873.4, 0.1},
                        Case{2.0, 10.0, std::exp(50.0), 0.0}, Case{0.2, 1.0, 0.0, 0.0}})
    EXPECT_NEAR(isoflash::FLREDPVAP(c.tr, c.w), c.prs, c.tol) << c.tr << " " << c.w;
}

// With the Gibbs switch on, the general flash hands a water-free feed to the
// Gibbs flash and returns its answer as it stands.
TEST_F(FlasgbTest, TheGeneralFlashReturnsTheGibbsFlashsAnswer) {
  open(gbtest::description(eostest::kC2Nc7), "h");
  pick(gbtest::ownset(eostest::kPr));
  const cubicref::Flash f = c2nc7split();
  Gibbs g;
  g.run(f.z, f.t, f.p);
  ASSERT_EQ(g.iffail, 0);
  isoflash::FLALGOS = isoflash::FlAlgos{};
  simdb::runswitch(45) = 1;
  fltest::Flash fl(f.z, f.t, f.p);
  isoflash::FLASHT(fl.a);
  simdb::runswitch(45) = 0;
  EXPECT_EQ(fl.a.iffail, 0);
  EXPECT_DOUBLE_EQ(fl.a.fvapor, g.fvapor);
  EXPECT_NEAR(fl.a.fvapor, f.beta, 1e-9);
  for (std::size_t i = 0; i < f.z.size(); ++i) {
    EXPECT_DOUBLE_EQ(fl.x[i], g.x[i]);
    EXPECT_DOUBLE_EQ(fl.y[i], g.y[i]);
  }
  PACLOS();
  opened = false;
}

}  // namespace
