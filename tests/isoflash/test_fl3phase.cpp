// The three-phase stages on manufactured problems: an answer of three
// phases is chosen, the feed formed from it, and the K-values scripted so
// that the answer is the solution; the theta loop and the least-squares
// stage must find it, eliminate the phase that is not there and never
// leave a NaN. The residual routine's Jacobian against central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "fl3script.h"
#include "flfixture.h"
#include "isoflash/fl3phase.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "rrroot.h"

namespace {

using fl3test::Answer;
using fl3test::SCRIPT;
using fl3test::Vec;
using isoflash::Fl3Call;

// The vectors and cells of one stage call.
struct Stage {
  Vec feed, y, x, z, kxy, kzy, p1, p2, k1, k2;
  std::vector<int32_t> flags;
  double ty = 0.0, tx = 0.0, tz = 0.0;
  int32_t ierr = -1;
  int32_t ifixlw = 0;
  double ftotlq = 0.0;
  // Starts from the answer's feed with compositions and fractions moved
  // away from the answer (the kind of estimate the two splits give).
  Stage(const Answer& a, double ty0, double tx0, double tz0) : feed(a.feed), ty(ty0), tx(tx0), tz(tz0) {
    const std::size_t n = feed.size();
    for (Vec* v : {&kxy, &kzy, &p1, &p2, &k1, &k2}) v->assign(n, 1.0);
    flags.assign(n, 1);
    auto moved = [&](const Vec& v) {
      Vec w(n);
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) s += (w[i] = 0.7 * v[i] + 0.3 * feed[i]);
      for (double& e : w) e /= s;
      return w;
    };
    y = moved(a.y);
    x = moved(a.x);
    z = moved(a.z);
    for (std::size_t i = 0; i < n; ++i) {
      kxy[i] = x[i] > 0.0 ? y[i] / x[i] : 1.0;
      kzy[i] = z[i] > 0.0 ? y[i] / z[i] : 1.0;
    }
  }
  Fl3Call call(int32_t print = 0) {
    return {.nc = static_cast<int32_t>(feed.size()), .feed = feed, .y = y, .x = x, .z = z, .kxy = kxy, .kzy = kzy,
            .thetay = ty, .thetax = tx, .thetaz = tz, .t = 300.0, .p = 1000.0, .flags = flags, .prev1 = p1,
            .prev2 = p2, .k1 = k1, .k2 = k2, .ifixlw = ifixlw, .ftotlq = ftotlq, .kpass = 0, .ierr = ierr,
            .print = print, .unit = 61, .threshold = 2};
  }
  bool finite() const {
    for (const Vec* v : {&y, &x, &z, &kxy, &kzy})
      for (double e : *v)
        if (!std::isfinite(e)) return false;
    return std::isfinite(ty) && std::isfinite(tx) && std::isfinite(tz);
  }
};

// The answer found: fractions within tf, compositions of the phases present within tc.
void found(const Stage& s, const Answer& a, double tf, double tc, const std::string& what) {
  EXPECT_NEAR(s.ty, a.ty, tf) << what;
  EXPECT_NEAR(s.tx, a.tx, tf) << what;
  EXPECT_NEAR(s.tz, a.tz, tf) << what;
  for (std::size_t i = 0; i < a.feed.size(); ++i) {
    const Vec* got[3] = {&s.y, &s.x, &s.z};
    const Vec* want[3] = {&a.y, &a.x, &a.z};
    const double present[3] = {a.ty, a.tx, a.tz};
    for (int p = 0; p < 3; ++p) {
      if (present[p] == 0.0) continue;
      EXPECT_NEAR((*got[p])[i], (*want[p])[i], tc) << what << " phase " << p << " component " << i;
    }
  }
}

// Four components: a light one in the vapour, two that prefer liquid 1
// and one that prefers liquid 2.
const Vec kY{0.60, 0.25, 0.10, 0.05}, kX{0.05, 0.15, 0.70, 0.10}, kZ{0.02, 0.08, 0.10, 0.80};
// A liquid that is not formed: its compositions at the answer sum to 0.5.
const Vec kZvirtual{0.05, 0.05, 0.10, 0.30};

class Fl3Phase : public fltest::FlashTest {
 protected:
  void TearDown() override {
    isoflash::FL3K = isoflash::Fl3K{};
    fltest::FlashTest::TearDown();
  }
};

// ---- The residual routine.

TEST_F(Fl3Phase, ResidualsVanishAtTheAnswerAndTheJacobianIsTheirDerivative) {
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  // A fifth component absent from the feed, with ratios that make its
  // denominator 0 at u1 = 0: its compositions are 0, not 0/0.
  Vec feed = a.feed, r2(5), r3(5);
  feed.push_back(0.0);
  for (std::size_t i = 0; i < 4; ++i) {
    r2[i] = a.y[i] / a.x[i];  // positions X, Y, Z
    r3[i] = a.z[i] / a.x[i];
  }
  r2[4] = r3[4] = 0.0;
  isoflash::FL3RESDATA = {feed, r2, r3};
  kvalfug::vllectl(kvalfug::kVllNcres) = 5;
  for (int32_t itry : {3, 2}) {
    kvalfug::vllectl(kvalfug::kVllItry) = itry;
    const int32_t m = itry == 3 ? 3 : 2, n = itry == 3 ? 2 : 1;
    auto residual = [&](Vec u) {
      Vec f(3), df(6);
      int32_t flag = 1;
      isoflash::FL3RESJAC(flag, m, n, u, f, df);
      return f;
    };
    // At the answer's fractions (three phases: u2 = 1 - tz, u1 = tx/u2) the balance closes.
    if (itry == 3) {
      const Vec f = residual({a.tx / (1.0 - a.tz), 1.0 - a.tz});
      for (double e : f) EXPECT_NEAR(e, 0.0, 1e-14);
      const Vec f0 = residual({0.0, 0.5});
      for (double e : f0) EXPECT_TRUE(std::isfinite(e));
    }
    for (const Vec& u : {Vec{0.3, 0.6}, Vec{0.8, 0.25}}) {
      Vec f(3), df(6);
      int32_t flag = 2;
      isoflash::FL3RESJAC(flag, m, n, u, f, df);
      EXPECT_EQ(flag, 2);
      for (int j = 0; j < n; ++j) {
        const double h = 1e-6;
        Vec up = u, dn = u;
        up[j] += h;
        dn[j] -= h;
        const Vec fu = residual(up), fd = residual(dn);
        for (int k = 0; k < m; ++k) {
          const double central = (fu[k] - fd[k]) / (2 * h);
          EXPECT_NEAR(df[j * m + k], central, 1e-6 * (1.0 + std::fabs(central))) << itry << " " << k << j;
        }
      }
    }
  }
}

// ---- The theta loop.

TEST_F(Fl3Phase, ThetaLoopFindsTheAnswer) {
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  for (double c : {0.0, 0.5}) {
    a.script(c);
    Stage s(a, 0.35, 0.40, 0.25);
    isoflash::FLASH3(s.call());
    EXPECT_EQ(s.ierr, 0) << c;
    found(s, a, 1e-6, 1e-6, "FLASH3 c=" + std::to_string(c));
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(s.kxy[i], a.kx[i], 1e-5 * a.kx[i]) << i;
      EXPECT_NEAR(s.kzy[i], a.kz[i], 1e-5 * a.kz[i]) << i;
      // The stream's record keeps the liquids' ln phi: here ln K.
      EXPECT_NEAR(kvalfug::TWOLIQREC.l1[i], std::log(s.kxy[i]), 1e-12);
      EXPECT_NEAR(kvalfug::TWOLIQREC.l2[i], std::log(s.kzy[i]), 1e-12);
    }
  }
}

TEST_F(Fl3Phase, ThetaLoopEdgeCases) {
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  {  // A liquid 2 of zeros: IERR 21 before any K-value call; K as the caller left them.
    a.script();
    Stage s(a, 0.3, 0.45, 0.25);
    s.z.assign(4, 0.0);
    s.k1.assign(4, 7.0);
    isoflash::FLASH3(s.call(2));
    EXPECT_EQ(s.ierr, 21);
    EXPECT_EQ(SCRIPT.calls, 0);
    EXPECT_EQ(s.kxy, Vec(4, 7.0));
    EXPECT_EQ(count(lines(), "** WARNING **FLASH3 - NO MOLE FRACTIONS ARE ABOVE 0.07"), 1);
    // Below the message threshold: the same code, no warning.
    Stage q(a, 0.3, 0.45, 0.25);
    q.z.assign(4, 0.0);
    isoflash::FLASH3(q.call(1));
    EXPECT_EQ(q.ierr, 21);
    EXPECT_EQ(count(lines(), "WARNING"), 0);
  }
  {  // An answer with THETAX 1.25 (a negative vapour): converged, but out of range.
    const Answer b({0.30, 0.30, 0.40}, {0.25, 0.35, 0.40}, {0.10, 0.10, 0.80}, -0.35, 1.25, 0.10);
    b.script();
    Stage s(b, 0.2, 0.6, 0.2);
    isoflash::FLASH3(s.call(2));
    EXPECT_EQ(s.ierr, 1);
    EXPECT_NEAR(s.tx, 1.25, 1e-6);
    EXPECT_NEAR(s.ty, -0.35, 1e-6);
    EXPECT_EQ(count(lines(), "THETAY, THETAX OR THETAZ IS NOT BETWEEN -0.2 AND 1.2"), 1);
  }
  {  // A feed with a component at 0 (its K-values made up): found, that component 0 everywhere.
    Answer b(Vec{0.6, 0.3, 0.0, 0.1}, Vec{0.1, 0.6, 0.0, 0.3}, Vec{0.05, 0.15, 0.0, 0.8}, 0.3, 0.4, 0.3);
    b.kx[2] = 2.0;
    b.kz[2] = 0.5;
    b.script();
    Stage s(b, 0.3, 0.4, 0.3);
    isoflash::FLASH3(s.call());
    EXPECT_EQ(s.ierr, 0);
    EXPECT_TRUE(s.finite());
    found(s, b, 1e-6, 1e-6, "zero component");
  }
  {  // All K-values 1: nothing to split, no NaN; the fractions stay and the phases are the feed.
    const Answer b(kY, kY, kY, 0.3, 0.45, 0.25);
    b.script();
    Stage s(b, 0.3, 0.45, 0.25);
    isoflash::FLASH3(s.call());
    EXPECT_EQ(s.ierr, 0);
    EXPECT_TRUE(s.finite());
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(s.x[i], b.feed[i], 1e-12);
  }
  {  // A K-value evaluation that fails: IERR 11.
    a.script();
    SCRIPT.failat = 2;
    Stage s(a, 0.3, 0.45, 0.25);
    isoflash::FLASH3(s.call());
    EXPECT_EQ(s.ierr, 11);
  }
}

// ---- The least-squares stage.

TEST_F(Fl3Phase, LeastSquaresFindsTheAnswerAndEliminatesAbsentPhases) {
  struct Case {
    const char* what;
    Answer answer;
    double ty0, tx0, tz0;  // the start
    double c;
  };
  const Case cases[] = {
      {"three phases", Answer(kY, kX, kZ, 0.3, 0.45, 0.25), 0.35, 0.40, 0.25, 0.0},
      {"three phases, K by composition", Answer(kY, kX, kZ, 0.3, 0.45, 0.25), 0.35, 0.40, 0.25, 0.5},
      {"three phases, liquid 2 larger", Answer(kY, kX, kZ, 0.3, 0.2, 0.5), 0.3, 0.25, 0.45, 0.0},
      // Liquid 2 is not formed: down to vapour and liquid 1, from either ordering.
      {"no liquid 2", Answer(kY, kX, kZvirtual, 0.4, 0.6, 0.0), 0.35, 0.40, 0.25, 0.0},
      {"no liquid 2, started larger", Answer(kY, kX, kZvirtual, 0.4, 0.6, 0.0), 0.35, 0.15, 0.50, 0.0},
      // Liquid 1 is not formed: vapour and liquid 2.
      {"no liquid 1", Answer(kY, Vec{0.05, 0.05, 0.30, 0.10}, kZ, 0.5, 0.0, 0.5), 0.3, 0.4, 0.3, 0.0},
      // Liquid 1 started smaller sits at position 3: the phase at the
      // position chosen goes, not liquid 2.
      {"no liquid 1, started smaller", Answer(kY, Vec{0.05, 0.05, 0.30, 0.10}, kZ, 0.5, 0.0, 0.5), 0.3, 0.2, 0.5,
       0.0},
  };
  for (const Case& c : cases) {
    c.answer.script(c.c);
    Stage s(c.answer, c.ty0, c.tx0, c.tz0);
    isoflash::FLAS3O(s.call());
    EXPECT_EQ(s.ierr, 0) << c.what;
    EXPECT_TRUE(s.finite()) << c.what;
    found(s, c.answer, 1e-6, 1e-5, c.what);
    // On success KXY and KZY are the last K-values, not ratios.
    for (std::size_t i = 0; i < 4 && c.answer.tx > 0.0; ++i)
      EXPECT_NEAR(s.kxy[i], c.answer.kx[i], 1e-4 * c.answer.kx[i]) << c.what;
  }
}

TEST_F(Fl3Phase, TracesAtTheHighestLevel) {
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  a.script();
  Stage s(a, 0.35, 0.40, 0.25);
  isoflash::FLAS3O(s.call(5));
  isoflash::FLASH3(s.call(5));
  const std::vector<std::string> l = lines();
  for (const char* t : {" ENTERED FLAS3O", "After KCALC1 (in FLAS3O)", "AFTER NONLN", "  DKMAX       = ",
                        " Leaving FLAS3O - IERR=0", "ENTERED FLASH3", "## ITER =", "LEAVING FLASH3 - IERR=0"})
    EXPECT_GE(count(l, t), 1) << t;
}

TEST_F(Fl3Phase, IdenticalLiquidsLoseALiquidNeverTheVapour) {
  const Answer a(kY, kX, kX, 0.3, 0.45, 0.25);
  a.script();
  Stage s(a, 0.35, 0.40, 0.25);
  isoflash::FLAS3O(s.call(1));
  EXPECT_EQ(s.ierr, 0);
  EXPECT_NEAR(s.ty, 0.3, 1e-6);
  EXPECT_NEAR(s.tx + s.tz, 0.7, 1e-6);
  EXPECT_TRUE(s.tx == 0.0 || s.tz == 0.0);
  const std::vector<std::string> l = lines();
  EXPECT_EQ(count(l, "Liquid Phase does not exist."), 1);
  EXPECT_EQ(count(l, "Vapor Phase Y does not exist."), 0);
}

// A liquid the same as the vapour (every ratio between them 1) with a
// third phase that differs: one of the identical pair goes, never the
// third phase, whose fraction and composition are those of the answer; the
// pair left is one phase of their joint fraction and composition.
TEST_F(Fl3Phase, LiquidIdenticalToTheVapourKeepsTheThirdPhase) {
  struct Case {
    const char* what;
    Answer answer;
    double ty0, tx0, tz0;
    bool first;  // liquid 1 is the vapour's twin, else liquid 2
  };
  const Case cases[] = {{"liquid 1 as the vapour", Answer(kY, kY, kZ, 0.3, 0.3, 0.4), 0.3, 0.3, 0.4, true},
                        {"liquid 2 as the vapour", Answer(kY, kX, kY, 0.3, 0.4, 0.3), 0.3, 0.4, 0.3, false}};
  for (const Case& c : cases) {
    c.answer.script();
    Stage s(c.answer, c.ty0, c.tx0, c.tz0);
    isoflash::FLAS3O(s.call());
    EXPECT_EQ(s.ierr, 0) << c.what;
    EXPECT_TRUE(s.finite()) << c.what;
    const bool first = c.first;
    const double third = first ? s.tz : s.tx, kept = first ? c.answer.tz : c.answer.tx;
    const Vec& thirdx = first ? s.z : s.x;
    const Vec& want = first ? c.answer.z : c.answer.x;
    EXPECT_NEAR(third, kept, 1e-6) << c.what;
    // The pair: the vapour or its twin liquid, with the rest of the feed.
    const double pair = s.ty + (first ? s.tx : s.tz);
    EXPECT_NEAR(pair, 1.0 - kept, 1e-6) << c.what;
    EXPECT_TRUE(s.ty == 0.0 || (first ? s.tx : s.tz) == 0.0) << c.what;
    const Vec& pairx = s.ty > 0.0 ? s.y : first ? s.x : s.z;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(thirdx[i], want[i], 1e-5) << c.what << " " << i;
      EXPECT_NEAR(pairx[i], kY[i], 1e-5) << c.what << " " << i;
    }
  }
}

TEST_F(Fl3Phase, LiquidLiquidSplitAndTheOneLiquidLeft) {
  // Two liquids and no vapour (the vapour's compositions are only the K-values' numerator).
  const Answer a(Vec{0.3, 0.3, 0.2, 0.2}, kX, kZ, 0.0, 0.6, 0.4);
  a.script();
  Stage s(a, 0.1, 0.5, 0.4);
  s.ifixlw = 2;
  s.ftotlq = 1.0;
  isoflash::FLAS3O(s.call());
  EXPECT_EQ(s.ierr, 0);
  found(s, a, 1e-6, 1e-5, "two liquids");
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllItry), 2);

  // Two identical liquids: one liquid of the feed; the key components pick
  // it when both are components, else the residuals' choice stands.
  struct Case {
    int32_t key1, key2;
    double tx, tz;
  };
  const Answer same(Vec{0.3, 0.3, 0.2, 0.2}, kX, kX, 0.0, 0.6, 0.4);
  for (const Case& c : {Case{3, 4, 1.0, 0.0}, Case{4, 3, 0.0, 1.0}, Case{0, 3, 1.0, 0.0}, Case{3, 99, 1.0, 0.0}}) {
    same.script();
    kvalfug::vllectl(kvalfug::kVllL1Key) = c.key1;
    kvalfug::vllectl(kvalfug::kVllL2Key) = c.key2;
    Stage q(same, 0.0, 0.6, 0.4);
    q.ifixlw = 2;
    q.ftotlq = 1.0;
    isoflash::FLAS3O(q.call());
    EXPECT_EQ(q.ierr, 0) << c.key1 << " " << c.key2;
    EXPECT_EQ(q.tx, c.tx) << c.key1 << " " << c.key2;
    EXPECT_EQ(q.tz, c.tz) << c.key1 << " " << c.key2;
    EXPECT_EQ(q.ty, 0.0);
    EXPECT_EQ(c.tx > 0.0 ? q.x : q.z, same.feed);
  }
  kvalfug::vllectl(kvalfug::kVllL1Key) = kvalfug::vllectl(kvalfug::kVllL2Key) = 0;
}

TEST_F(Fl3Phase, LeastSquaresBadInput) {
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  {  // The first evaluation fails: IERR 11, the ratios as they came in.
    a.script();
    SCRIPT.failat = 1;
    Stage s(a, 0.3, 0.45, 0.25);
    const Vec kin = s.kxy;
    isoflash::FLAS3O(s.call(2));
    EXPECT_EQ(s.ierr, 11);
    EXPECT_EQ(s.kxy, kin);
    EXPECT_EQ(count(lines(), " ** WARNING ** FLAS3O - Fugacity calculations FAILED."), 1);
  }
  {  // All K-values 1: no split of any kind; one phase of the feed, no NaN.
    const Answer b(kY, kY, kY, 0.3, 0.45, 0.25);
    b.script();
    Stage s(b, 0.3, 0.45, 0.25);
    isoflash::FLAS3O(s.call());
    EXPECT_EQ(s.ierr, 0);
    EXPECT_TRUE(s.finite());
    EXPECT_DOUBLE_EQ(s.ty + s.tx + s.tz, 1.0);
    EXPECT_EQ(std::max({s.ty, s.tx, s.tz}), 1.0);
  }
}

// ---- The two-phase pass.

int g_kcalls = 0;

TEST_F(Fl3Phase, TwoPhasePassHandsOverOnASecondLiquid) {
  // A K-value calculation that reports a second liquid on its first call.
  g_kcalls = 0;
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>,
                               std::span<double> k, double, double, double&, double&, int32_t&, int32_t, int32_t,
                               int32_t&, int32_t, int32_t& status) {
    ++g_kcalls;
    EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllIhvlle), 2);
    std::fill(k.begin(), k.end(), 2.0);
    kvalfug::vllectl(kvalfug::kVllIhvlle) = 1;
    status = 0;
  };
  fltest::Flash f({0.3, 0.3, 0.2, 0.2});
  f.a.kxopt = 1;
  int32_t iigo = 0;
  isoflash::FLAS3B(f.a, iigo);
  EXPECT_EQ(iigo, 1);
  EXPECT_EQ(g_kcalls, 1);
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllIhvlle), 0);
  EXPECT_EQ(f.a.fliqhc, 0.5001);
  // Without a second liquid the general flash's answer stands: K-values
  // that put everything in the vapour.
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>,
                               std::span<double> k, double, double, double&, double&, int32_t&, int32_t, int32_t,
                               int32_t&, int32_t, int32_t& status) {
    std::fill(k.begin(), k.end(), 5.0);
    status = 0;
  };
  fltest::Flash g({0.3, 0.3, 0.2, 0.2});
  g.a.kxopt = 1;
  g.a.gtol = 1e-10;
  isoflash::FLAS3B(g.a, iigo);
  EXPECT_EQ(iigo, 2);
  EXPECT_EQ(g.a.iffail, 0);
  EXPECT_EQ(g.a.fvapor, 1.0);
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllIhvlle), 0);
  isoflash::FLALGOS = isoflash::FlAlgos{};
}

// A saved state asked for (save switch 2, KXOPT 1): the pass spares its
// K-value call for a saved two-phase state, and for a single phase unless
// all its K-values lie within 0.9..1.1 or within 0.1 % of each other over
// all components (the general flash compares components 2 on only).
Vec g_savedk;
int g_savedcalls = 0;

TEST_F(Fl3Phase, TwoPhasePassSavedStateRule) {
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t nc, std::span<const double>, std::span<const double>,
                               std::span<double> k, double, double, double& zv, double& zl, int32_t&, int32_t,
                               int32_t, int32_t&, int32_t, int32_t& status) {
    ++g_savedcalls;
    for (int32_t i = 0; i < nc; ++i) k[static_cast<std::size_t>(i)] = g_savedk[static_cast<std::size_t>(i)];
    zv = 0.9;
    zl = 0.1;
    status = 0;
  };
  const int32_t h = datamgr::ICMGTD(13, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  struct Case {
    const char* what;
    double fvapor;
    Vec k;
    int calls;
  };
  const Case cases[] = {
      {"two phases", 0.5, {2.0, 0.5, 1.0}, 1},
      {"vapour, distinct K", 1.0, {20.0, 5.0, 30.0}, 1},
      {"vapour, K near 1", 1.0, {1.05, 0.95, 1.0}, 2},
      {"vapour, K of 2 and 3 equal", 1.0, {20.0, 5.0, 5.004}, 1},
      {"vapour, all K equal", 1.0, {5.001, 5.0, 5.004}, 2},
  };
  for (const Case& c : cases) {
    g_savedk = c.k;
    g_savedcalls = 0;
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
    datamgr::set_dw(int64_t{h} + 7, 1.0 - c.fvapor);
    datamgr::set_dw(int64_t{h} + 8, 0.0);
    datamgr::set_dw(int64_t{h} + 9, 1.0 - c.fvapor);
    datamgr::set_dw(int64_t{h} + 10, c.fvapor);
    for (int i = 1; i <= 3; ++i) datamgr::set_dw(int64_t{h} + 10 + i, c.k[static_cast<std::size_t>(i - 1)]);
    fltest::Flash f({0.4, 0.4, 0.2});
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    int32_t iigo = 0;
    isoflash::FLAS3B(f.a, iigo);
    EXPECT_EQ(iigo, 2) << c.what;
    EXPECT_EQ(g_savedcalls, c.calls) << c.what;
    EXPECT_EQ(flashdrv::cflashctl(flashdrv::kCflSaveSwitch), 1) << c.what;
  }
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = 0;
  isoflash::FLALGOS = isoflash::FlAlgos{};
}

}  // namespace

// The whole three-phase flash where a closing loop meets K-values other
// than the stages': the K-values of the script through the stages, then,
// from the loop's first evaluation of its own, the K-values g_lowk.
std::vector<const double*> g_kouts;
bool g_low = false;
Vec g_lowk;
int32_t closinglow(int32_t nc, std::span<const double> y, std::span<const double> v, std::span<double> k, double t,
                   double p, int32_t option, std::span<int32_t> flags, int32_t kpass) {
  if (std::find(g_kouts.begin(), g_kouts.end(), k.data()) == g_kouts.end()) g_kouts.push_back(k.data());
  // The stages write their K-values into two vectors; a third is the loop's.
  g_low = g_low || g_kouts.size() >= 3;
  const int32_t status = fl3test::scripted(nc, y, v, k, t, p, option, flags, kpass);
  if (g_low) std::copy_n(g_lowk.begin(), nc, k.begin());
  return status;
}

// FLAS3P on f (K option 1, traced at level 2), the library's algorithms put
// back after it.
void flas3p(fltest::Flash& f) {
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  f.a.print = 2;
  isoflash::FLAS3P(f.a, 2);
  isoflash::FLALGOS = isoflash::FlAlgos{};
}

// FLAS3P on the feed of a with the closing loop's K-values lowk, the
// two-phase pass reporting a second liquid at once with the answer's
// K-values and distribution coefficients x/z.
// kcalc1 the stages' K-value entry (the script's K-values from the loop's
// first evaluation of its own on, by default).
void closingflash(const Answer& a, const Vec& lowk, fltest::Flash& f, isoflash::Fl3Kcalc1 kcalc1 = closinglow) {
  a.script();
  g_kouts.clear();
  g_low = false;
  g_lowk = lowk;
  isoflash::FL3K.kcalc1 = kcalc1;
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t nc, std::span<const double>, std::span<const double>,
                               std::span<double> k, double, double, double&, double&, int32_t&, int32_t, int32_t,
                               int32_t&, int32_t, int32_t& status) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
      k[i] = SCRIPT.kx[i];
      kvalfug::TWOLIQREC.s1[i] = SCRIPT.kz[i] / SCRIPT.kx[i];
    }
    kvalfug::vllectl(kvalfug::kVllIhvlle) = 1;
    status = 0;
  };
  flas3p(f);
}

// The closing loop of a vapour beside one liquid (the script's vapour and
// liquid 1, no liquid 2) that ends with everything in the liquid: K-values
// of 0.5 for every component, or K-values that differ by component (sum
// z K about 0.51). The answer is the liquid, with the incipient vapour
// z K / sum z K, as the one-phase answers have it.
TEST_F(Fl3Phase, ClosingLoopAllLiquidNormalisesTheVapour) {
  const Answer a(kY, kX, kZvirtual, 0.4, 0.6, 0.0);
  for (const Vec& lowk : {Vec{0.5, 0.5, 0.5, 0.5}, Vec{0.9, 0.6, 0.3, 0.2}}) {
    const std::string what = "K of the first component " + std::to_string(lowk[0]);
    fltest::Flash f(a.feed);
    closingflash(a, lowk, f);
    const std::vector<std::string> l = lines();
    ASSERT_TRUE(g_low) << what;
    EXPECT_EQ(f.a.iffail, 0) << what;
    EXPECT_EQ(count(l, " SOLVED - TWO PHASES - IPHTYP=2"), 1) << what;
    EXPECT_EQ(f.a.fvapor, 0.0) << what;
    double sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i) sum += a.feed[i] * lowk[i];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], a.feed[i] * lowk[i] / sum, 1e-12) << what << " " << i;
  }
}

// A one-phase answer holds only while its incipient phase does not sum
// above 1. The stages find the feed one liquid (its vapour, summing to
// 0.5, and liquid 2 not formed); the one-phase loop's own K-values then
// put its bubble point below (sum z K = 0.5: the liquid with the vapour
// z K / sum z K) or above the feed (sum z K = 1.6: a vapour forms, the
// liquid is no answer; its K-values start the loop of the liquid with its
// vapour, which answers the feed on them: its dew point lies below too,
// sum z / K = 0.66, and it is all vapour).
TEST_F(Fl3Phase, OnePhaseAnswerWhoseIncipientPhaseSumsAboveOneSplits) {
  const Vec yvirtual{0.30, 0.10, 0.05, 0.05};
  const Answer a(yvirtual, kX, kZvirtual, 0.0, 1.0, 0.0);
  struct Case {
    Vec k;
    bool splits;
  };
  const Case cases[] = {{{1.0, 0.5, 0.4, 0.25}, false}, {{3.0, 2.0, 1.5, 1.0}, true}};
  for (const Case& c : cases) {
    const std::string what = "K of the first component " + std::to_string(c.k[0]);
    fltest::Flash f(a.feed);
    closingflash(a, c.k, f);
    const std::vector<std::string> l = lines();
    ASSERT_TRUE(g_low) << what;
    EXPECT_GE(count(l, "LEAVING FLS3RG - IPHTYP=5"), 1) << what;
    EXPECT_EQ(f.a.iffail, 0) << what;
    EXPECT_EQ(count(l, " ONE PHASE SPLITS - IPHTYP=2"), c.splits ? 1 : 0) << what;
    if (c.splits) {
      EXPECT_EQ(f.a.fvapor, 1.0) << what;
      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], a.feed[i], 1e-12) << what << " " << i;
      continue;
    }
    EXPECT_EQ(f.a.fvapor, 0.0) << what;
    double sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i) sum += a.feed[i] * c.k[i];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], a.feed[i] * c.k[i] / sum, 1e-12) << what << " " << i;
  }
}

// The whole three-phase flash whose three settled phases meet K-values
// other than the ones they settled on when their equilibrium is tested:
// the script's K-values throughout, but the evaluations into the first
// vector the stages wrote (the least-squares stage's), made again once the
// theta loop and the settling have written into vectors of their own, get
// them times 1 + drift. Such phases are |ln(1 + drift)| apart in ln f; the
// flash answers them within 1e-4 and fails with one line beyond it.
double g_drift = 0.0;
int32_t drifting(int32_t nc, std::span<const double> y, std::span<const double> v, std::span<double> k, double t,
                 double p, int32_t option, std::span<int32_t> flags, int32_t kpass) {
  if (std::find(g_kouts.begin(), g_kouts.end(), k.data()) == g_kouts.end()) g_kouts.push_back(k.data());
  const int32_t status = fl3test::scripted(nc, y, v, k, t, p, option, flags, kpass);
  if (g_kouts.size() >= 3 && k.data() == g_kouts[0])
    for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) k[i] *= 1.0 + g_drift;
  return status;
}

TEST_F(Fl3Phase, ThreePhasesOutOfEquilibriumFailTheFlash) {
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  struct Row {
    double drift;
    int32_t iffail;
  };
  const Row rows[] = {{0.0, 0}, {5e-5, 0}, {1e-3, 1}, {-1e-3, 1}};
  for (const Row& row : rows) {
    const std::string what = "drift " + std::to_string(row.drift);
    g_drift = row.drift;
    fltest::Flash f(a.feed);
    closingflash(a, {}, f, drifting);
    const std::vector<std::string> l = lines();
    ASSERT_GE(g_kouts.size(), 3u) << what;
    EXPECT_EQ(f.a.iffail, row.iffail) << what;
    EXPECT_EQ(count(l, "FLAS3P- THREE PHASES NOT IN EQUILIBRIUM: LN F APART BY") > 0, row.iffail != 0) << what;
    if (row.iffail != 0) continue;
    // The chosen answer: its vapour fraction and vapour.
    EXPECT_NEAR(f.a.fvapor, a.ty, 1e-6) << what;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], a.y[i], 1e-6) << what << " " << i;
  }
}

// FLAS3P on the feed of a where the two-phase pass sees no second liquid:
// its K-values are the answer's y/x (the distribution coefficients x/z
// beside them) and it ends on their vapour-liquid split. The substitution
// that settles that split takes g_settlek (y/x again when empty) and, with
// g_settletwo, finds the answer's two liquids (the stream's two-liquid
// record holds them).
Vec g_settlek;
bool g_settletwo = false;
void settlingflash(const Answer& a, fltest::Flash& f) {
  a.script();
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t nc, std::span<const double>, std::span<const double>,
                               std::span<double> k, double, double, double&, double&, int32_t&, int32_t, int32_t,
                               int32_t&, int32_t, int32_t& status) {
    // The pass watches for a second liquid; the settle after it does not.
    const bool settle = kvalfug::vllectl(kvalfug::kVllIhvlle) == 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
      k[i] = settle && !g_settlek.empty() ? g_settlek[i] : SCRIPT.kx[i];
      kvalfug::TWOLIQREC.s1[i] = SCRIPT.kz[i] / SCRIPT.kx[i];
    }
    if (settle && g_settletwo) {
      kvalfug::TWOLIQREC.x1 = SCRIPT.x;
      kvalfug::TWOLIQREC.x2 = SCRIPT.z;
      kvalfug::TWOLIQREC.fracl1 = 0.45;
      kvalfug::TWOLIQREC.fracl2 = 0.25;
    }
    status = 0;
  };
  flas3p(f);
}

// The two-phase pass's vapour-liquid split stands only where substitution
// settles it with both phases and no second liquid. Settled so, it is the
// Rachford-Rice split of its K-values (written out here). Where the
// settle's K-values put the whole feed in the vapour, or find a second
// liquid, the split is no answer: the stages take over from it and find
// the three phases of the script.
TEST_F(Fl3Phase, TwoPhasePassSplitStandsOnlyWhereItSettlesAsOne) {
  select(fltest::kPrLle);
  const Answer a(kY, kX, kZ, 0.3, 0.45, 0.25);
  struct Row {
    const char* what;
    Vec settlek;
    bool two;
    bool stages;  // the stages answer (else the pass's split)
  };
  const Row rows[] = {
      {"settled split", {}, false, false},
      {"settle ends in the vapour", {5.0, 4.0, 3.0, 2.0}, false, true},
      {"settle finds a second liquid", {}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_settlek = row.settlek;
    g_settletwo = row.two;
    fltest::Flash f(a.feed);
    settlingflash(a, f);
    const std::vector<std::string> l = lines();
    EXPECT_EQ(f.a.iffail, 0);
    EXPECT_EQ(count(l, "VAPOUR AND LIQUID NOT SETTLED: THE STAGES"), row.stages ? 1 : 0);
    if (!row.stages) {
      EXPECT_NEAR(f.a.fvapor, rrtest::vapour(a.feed, a.kx), 1e-8);
      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], a.kx[i] * f.x[i], 1e-8) << i;
      continue;
    }
    EXPECT_NEAR(f.a.fvapor, a.ty, 1e-6);
    EXPECT_NEAR(f.a.ftotlq, a.tx + a.tz, 1e-6);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.y[i], a.y[i], 1e-6) << i;
  }
}
