// The Gibbs flash on databases written by the builder: the reference T-P
// flashes of the cubic binaries, the identities of every answer checked with
// the textbook cubic written out in gbcase.h, the saved-state start, the
// refusals and the cache resets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gbcase.h"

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
  int checked = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(gbtest::description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      pick(gbtest::set101(*e));
      const Textbook tb = Textbook::binary(*e, *s);
      for (const cubicref::Flash& f : cubicref::flashes()) {
        if (f.system != s->name || f.eos != e->name) continue;
        const std::string at = f.system + " " + f.eos + " " + std::to_string(f.t) + " K " + std::to_string(f.p) + " kPa";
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
        for (const std::string& l : trace)
          if (const auto pos = l.find("EIG.VAL ="); pos != std::string::npos)
            EXPECT_LE(std::stod(l.substr(pos + 9)), 0.95) << at;
        ++checked;
      }
    }
    PACLOS();
    opened = false;
  }
  EXPECT_EQ(checked, 144);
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

}  // namespace
