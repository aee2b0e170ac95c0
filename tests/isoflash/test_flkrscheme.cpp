// The K/R scheme of the general flash with a scripted K-value routine in
// place of the library's: the empty feed, one pass, the held liquid
// fraction, the saved state, the phase options of the next call, the pass
// limit, the K phase flags, failed K-value evaluations, and the restart of
// a pass whose single phase cannot be settled.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "flfixture.h"
#include "isoflash/rrsolve.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"
#include "rrroot.h"

namespace {

using namespace fltest;
using Vec = std::vector<double>;

// What the scripted K-value routine answers and what it saw.
struct Script {
  Vec k{2.0, 0.5};                                      // the K-values of every call
  std::function<void(int call, std::span<double>)> vary;  // changes them per call (from 1)
  int32_t flag = 0, status = 0;
  double zv = 0.9, zl = 0.1;
  std::vector<int32_t> kphase, code;  // arguments 10 and 12 of each call
  std::vector<Vec> y, x;              // the compositions of each call
};
Script SCRIPT;

// A fresh script whose K-values start at k and change by 0.2/call: DKPCT
// stays above 1e-3 for a dozen passes.
void drifting(const Vec& k) {
  SCRIPT = Script{};
  SCRIPT.k = k;
  SCRIPT.vary = [](int call, std::span<double> v) {
    for (double& e : v) e *= 1.0 + 0.2 / call;
  };
}

void scripted(int32_t, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
              double, double, double& zv, double& zl, int32_t& phasesel, int32_t, int32_t koption, int32_t& pkgstat,
              int32_t, int32_t& status) {
  SCRIPT.y.emplace_back(y.begin(), y.begin() + nc);
  SCRIPT.x.emplace_back(x.begin(), x.begin() + nc);
  SCRIPT.kphase.push_back(phasesel);
  SCRIPT.code.push_back(koption);
  for (int32_t i = 0; i < nc; ++i) k[static_cast<std::size_t>(i)] = SCRIPT.k[static_cast<std::size_t>(i)];
  if (SCRIPT.vary) SCRIPT.vary(static_cast<int>(SCRIPT.code.size()), k);
  zv = SCRIPT.zv;
  zl = SCRIPT.zl;
  pkgstat = SCRIPT.flag;
  status = SCRIPT.status;
}

using rrtest::vapour;  // the written-out Rachford-Rice root

class KrScheme : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    FLALGOS = isoflash::FlAlgos{};
    FLALGOS.kcalc = scripted;
    // The stability checks of an answer (of a one-phase answer, and the
    // trial phases of the exit) would evaluate the set's own equation for
    // the scripted flash: they are left out here.
    FLALGOS.flasgb = [](isoflash::TpFlashArgs&, int32_t) {};
    FLALGOS.exitcheck = [](const isoflash::TpFlashArgs&) { return false; };
    SCRIPT = Script{};
  }
  // A two-component flash through FLASHT: an equation-of-state method
  // (IEOS 1), K-values afresh, GTOL 1e-10.
  static void flasht(Flash& f) {
    f.a.ncomp = f.a.nflash = static_cast<int32_t>(f.z.size());
    f.a.ieos = 1;
    if (f.a.kxopt == 0) f.a.kxopt = 1;
    if (f.a.gtol == 0.0) f.a.gtol = 1e-10;
    isoflash::FLASHT(f.a);
  }
  int splits() {  // split evaluations written since the last look (flash trace switch, print level 2)
    return count(lines(), " KRITIC=");
  }
};

TEST_F(KrScheme, ConstantKValuesGiveTheRachfordRiceSplit) {
  Flash f({0.5, 0.3, 0.2, 0.0});
  SCRIPT.k = {3.0, 0.9, 0.05, 10.0};
  flasht(f);
  EXPECT_EQ(f.a.iffail, 0);
  // Two calls: the first pass never tests convergence.
  EXPECT_EQ(SCRIPT.code, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(f.a.kxopt, 2);
  const double v = vapour(f.z, SCRIPT.k);
  EXPECT_NEAR(f.a.fvapor, v, 1e-9);
  EXPECT_NEAR(f.a.fliqhc, 1.0 - v, 1e-9);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.x[i], f.z[i] / (1.0 + v * (SCRIPT.k[i] - 1.0)), 1e-8) << i;
    EXPECT_NEAR(f.y[i], SCRIPT.k[i] * f.x[i], 1e-15) << i;
    EXPECT_EQ(f.xk[i], SCRIPT.k[i]);
  }
  EXPECT_NEAR(f.a.gflsh, 0.0, 1e-10);
  EXPECT_EQ(f.a.gabs, std::fabs(f.a.gflsh));
}

TEST_F(KrScheme, EmptyFeedOnePassAndHeldLiquid) {
  // An empty feed: zeros, no K-values.
  Flash e({0.5, 0.5});
  e.a.trate = 1e-30;
  e.x = e.y = {0.3, 0.7};
  flasht(e);
  EXPECT_EQ(e.a.iffail, 0);
  EXPECT_TRUE(SCRIPT.code.empty());
  for (double v : {e.a.ftotlq, e.a.fliqhc, e.a.fwater, e.a.fvapor, e.a.gflsh, e.x[0], e.x[1], e.y[0], e.y[1]})
    EXPECT_EQ(v, 0.0);
  // KXFLAG 1: one pass, whatever the K change.
  Flash o({0.5, 0.5});
  o.a.kxflag = 1;
  flasht(o);
  EXPECT_EQ(SCRIPT.code.size(), 1u);
  EXPECT_NEAR(o.a.fvapor, 0.5, 1e-9);
  // IFIXLW 1: FLIQHC held; one split evaluation per pass, GFLSH = sum y - sum x.
  simdb::runswitch(40) = 1;
  SCRIPT = Script{};
  Flash h({0.5, 0.5});
  h.a.ifixlw = 1;
  h.a.initfl = 1;
  h.a.fliqhc = 0.3;
  h.a.print = 2;
  flasht(h);
  EXPECT_EQ(h.a.fliqhc, 0.3);
  EXPECT_DOUBLE_EQ(h.a.fvapor, 0.7);
  const double x1 = 0.5 / (0.7 * 2.0 + 0.3), x2 = 0.5 / (0.7 * 0.5 + 0.3);
  EXPECT_NEAR(h.a.gflsh, 2.0 * x1 + 0.5 * x2 - x1 - x2, 1e-15);
  EXPECT_EQ(splits(), static_cast<int>(SCRIPT.code.size()));
}

// With the liquid fraction held, a split residual above 1e4 ends the
// passes as a failure: nearly all liquid held (FLIQHC 1 - 1e-6) with a
// K-value of 1e12 gives GFLSH = sum z (K - 1) / (L + V K) of about 5e5.
TEST_F(KrScheme, HeldLiquidWithADivergentResidualFails) {
  SCRIPT.k = {1e12, 0.5};
  Flash h({0.5, 0.5});
  h.a.ifixlw = 1;
  h.a.initfl = 1;
  h.a.fliqhc = 1.0 - 1e-6;
  flasht(h);
  EXPECT_GT(h.a.gflsh, 1e4);
  EXPECT_EQ(h.a.gabs, std::fabs(h.a.gflsh));
  EXPECT_EQ(h.a.iffail, 1);
}

// A saved two-phase state asked for (save switch 2, KXOPT 1) spares the
// first pass its K-value call; a saved single phase with trusted K-values too.
TEST_F(KrScheme, SavedStateReuse) {
  const int32_t h = datamgr::ICMGTD(13, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  struct Case {
    const char* what;
    double fvapor;
    Vec k;
    size_t calls;
  };
  const Case cases[] = {
      // The saved fraction is the root of the saved K-values.
      {"two phases", 0.5, {2.0, 0.5, 1.0}, 1},
      // K of components 2 and 3 far apart.
      {"vapour, distinct K", 1.0, {20.0, 5.0, 30.0}, 1},
      {"vapour, K near 1", 1.0, {1.05, 0.95, 1.0}, 2},
      // Components 2 and 3 with K-values within 0.1 % (the first is not compared).
      {"vapour, K of 2 and 3 equal", 1.0, {20.0, 5.0, 5.004}, 2},
  };
  for (const Case& c : cases) {
    SCRIPT = Script{};
    SCRIPT.k = c.k;
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
    datamgr::set_dw(int64_t{h} + 7, 1.0 - c.fvapor);
    datamgr::set_dw(int64_t{h} + 8, 0.0);
    datamgr::set_dw(int64_t{h} + 9, 1.0 - c.fvapor);
    datamgr::set_dw(int64_t{h} + 10, c.fvapor);
    for (int i = 1; i <= 3; ++i) datamgr::set_dw(int64_t{h} + 10 + i, c.k[static_cast<std::size_t>(i - 1)]);
    Flash f({0.4, 0.4, 0.2});
    flasht(f);
    EXPECT_EQ(SCRIPT.code.size(), c.calls) << c.what;
    EXPECT_EQ(f.a.iffail, 0) << c.what;
    EXPECT_NEAR(f.a.fvapor, std::min(1.0, vapour(f.z, c.k)), 1e-9) << c.what;
    EXPECT_EQ(flashdrv::cflashctl(flashdrv::kCflSaveSwitch), 1) << c.what;
  }
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = 0;
}

// KPHASE 112 (liquid side reused) or 1012 (vapour side) goes to the next
// call only when a phase stays absent with its composition unchanged, from
// the second K/R iteration, for sets whose K option digit is 3 or 4.
TEST_F(KrScheme, PhaseOptionOfTheNextCall) {
  struct Case {
    int32_t digit;
    Vec k;
    int32_t reuse;
  };
  const Case cases[] = {{3, {5.0, 3.0}, 1012}, {4, {0.2, 0.3}, 112}, {2, {5.0, 3.0}, 12}};
  for (const Case& c : cases) {
    drifting(c.k);
    const int32_t kept = propmethods::METHODCODES.kvalue.option;
    propmethods::METHODCODES.kvalue.option = c.digit;
    Flash f({0.5, 0.5});
    flasht(f);
    propmethods::METHODCODES.kvalue.option = kept;
    ASSERT_GT(SCRIPT.kphase.size(), 5u);
    // Calls 1 to 3 precede the test of the second K/R iteration.
    for (std::size_t i = 0; i < SCRIPT.kphase.size(); ++i)
      EXPECT_EQ(SCRIPT.kphase[i], i < 3 ? 12 : c.reuse) << c.digit << " call " << i + 1;
  }
}

// The pass limit: K-values that alternate between two sets never settle;
// the 100th K/R iteration accepts an FLIQHC change of 50 x FLASHTOL entry 6.
TEST_F(KrScheme, PassLimit) {
  struct Case {
    double swing;
    int32_t iffail;
    std::size_t calls;
  };
  // A K swing of 2e-5 moves FLIQHC by about 2e-5 (above 5 x 1e-5 late, within 5e-4 at
  // the 100th); a swing of 2e-3 by about 2e-3. The answered split, whose
  // K-values changed by 4e-5 in its last pass, has them evaluated once more
  // at its own phases (the check of a split that may not give equal
  // fugacities; they agree within 1e-4).
  const Case cases[] = {{2e-5, 0, 102u}, {2e-3, 1, 101u}};
  for (const Case& c : cases) {
    SCRIPT = Script{};
    SCRIPT.vary = [&](int call, std::span<double> k) { k[0] *= call % 2 ? 1.0 + c.swing : 1.0 - c.swing; };
    simdb::flashtol(4) = 1e-9;  // the K-values never count as converged
    Flash f({0.5, 0.5});
    flasht(f);
    simdb::FLASHTOLINIT();
    EXPECT_EQ(f.a.iffail, c.iffail) << c.swing;
    EXPECT_EQ(SCRIPT.code.size(), c.calls) << c.swing;
    // The compositions are the last split's, not relaxed ones.
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(f.a.fvapor * f.y[i] + f.a.fliqhc * f.x[i], f.z[i], 1e-14) << c.swing;
  }
}

// The K phase flags 1 (all liquid) and 2 (all vapour) decide the split of
// a pass after the first: one more evaluation at the answer, then the pass
// ends.
TEST_F(KrScheme, KPhaseFlags) {
  simdb::runswitch(40) = 1;
  struct Case {
    int32_t flag;
    double fliqhc;
    int evaluations;
    double fvapor;
  };
  const Case cases[] = {{2, 0.3, 2, 1.0}, {2, 0.0, 1, 1.0}, {1, 0.3, 2, 0.0}, {1, 1.0, 1, 0.0}};
  for (const Case& c : cases) {
    SCRIPT = Script{};
    SCRIPT.flag = c.flag;
    Flash f({0.5, 0.5});
    f.a.kxopt = 2;
    f.a.initfl = 1;
    f.a.kxflag = 1;
    f.a.fliqhc = c.fliqhc;
    f.a.print = 2;
    lines();
    flasht(f);
    EXPECT_EQ(splits(), c.evaluations) << c.flag << " " << c.fliqhc;
    EXPECT_NEAR(f.a.fvapor, c.fvapor, 1e-15) << c.flag << " " << c.fliqhc;
  }
}

// A K-value evaluation that reports a failure, or gives a K-value that is
// not a number, ends the scheme with IFFAIL 1 and one warning.
TEST_F(KrScheme, FailedKValueEvaluation) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    int32_t status;
    double k1;
    int failcall;
  };
  const Case cases[] = {{3, 2.0, 1}, {0, nan, 1}, {0, inf, 1}, {4, 2.0, 2}, {0, nan, 2}};
  for (const Case& c : cases) {
    SCRIPT = Script{};
    SCRIPT.vary = [&](int call, std::span<double> k) {
      if (call == c.failcall) {
        k[0] = c.k1;
        SCRIPT.status = c.status;
      }
    };
    const int32_t before = datamgr::MSGSTATE.wcount;
    Flash f({0.5, 0.5});
    flasht(f);
    EXPECT_EQ(f.a.iffail, 1) << c.status << " " << c.k1;
    EXPECT_EQ(SCRIPT.code.size(), static_cast<std::size_t>(c.failcall));
    EXPECT_EQ(datamgr::MSGSTATE.wcount - before, 1);
    for (double v : {f.a.fvapor, f.a.fliqhc, f.x[0], f.x[1], f.y[0], f.y[1]}) EXPECT_TRUE(std::isfinite(v));
  }
}

// A pass whose split the pseudo-critical test calls single-phase restarts
// once to estimate the missing phase (IEOS 1); where no estimate can run
// (IEOS 3) a second request in the same pass ends the scheme with IFFAIL 1
// instead of repeating the pass for ever.
TEST_F(KrScheme, RestartOfASinglePhasePass) {
  struct Case {
    int32_t ieos, iffail;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {{1, 0, {1, 0, 1, 1}}, {3, 1, {1, 1}}};
  for (const Case& c : cases) {
    SCRIPT = Script{};
    SCRIPT.k = {1.5, 0.8};  // within a factor of ten: FLKSPREAD looks at the roots
    SCRIPT.zv = SCRIPT.zl = 0.3;
    Flash f({0.5, 0.5}, 300.0, 1e5);
    f.tc = {500.0, 500.0};
    f.a.kxopt = 2;
    f.a.ieos = c.ieos;
    f.a.gtol = 1e-10;
    f.a.ncomp = f.a.nflash = 2;
    isoflash::FLASHT(f.a);
    EXPECT_EQ(f.a.iffail, c.iffail) << c.ieos;
    EXPECT_EQ(
        std::vector<int32_t>(SCRIPT.code.begin(), SCRIPT.code.begin() + std::min<std::size_t>(4, SCRIPT.code.size())),
        c.codes)
        << c.ieos;
    EXPECT_EQ(f.a.fvapor, 0.0) << c.ieos;  // 100 MPa: a liquid
  }
}

// The trace lines of the passes and of the liquid-fraction loop at the
// print levels that write them (the flash trace switch on).
TEST_F(KrScheme, TraceLines) {
  simdb::runswitch(40) = 1;
  struct Case {
    int32_t print;
    int32_t digit;  // K option digit of the set
    Vec k;
    std::vector<const char*> labels, absent;
  };
  const Case cases[] = {
      {1,
       2,
       {2.0, 0.5},
       {" K/R ITER", "DKPCT", "AVG", "ZV", "ZL", "FLIQHC", "FWATER", "FVAPOR", "GFLSH", "FLASHT CONVERGED ON FLIQHC - ",
        "RTOL=", "T1=", "ARSIGN="},
       {"NFLASW", " IRITER      FLIQHC", "KXITER =", "RSTOR,FLIQHC", "FLASHT - KPHASE ="}},
      {2,
       3,
       {5.0, 3.0},
       {"NFLASW", " AFTER KCALC", " KRITIC=", "KXNEW=", " IRITER      FLIQHC", "RSTOR,FLIQHC",
        "RSIGN=", "FLASHT - KPHASE =", " SAME"},
       {"KXITER =", "YSTOR"}},
      // Every pass traces its K phase option, whatever the set's digit.
      {2, 2, {2.0, 0.5}, {"FLASHT - KPHASE ="}, {" SAME", " CHANGING"}},
      {3,
       2,
       {2.0, 0.5},
       {"KXITER =", " COMP        FEED           Y           X           K       YSTOR",
        "TRATE=", "FVAPOR=", "FTOTLQ="},
       {}},
  };
  for (const Case& c : cases) {
    drifting(c.k);
    const int32_t kept = propmethods::METHODCODES.kvalue.option;
    propmethods::METHODCODES.kvalue.option = c.digit;
    Flash f({0.5, 0.5});
    f.a.print = c.print;
    lines();
    flasht(f);
    propmethods::METHODCODES.kvalue.option = kept;
    const std::vector<std::string> l = lines();
    for (const char* label : c.labels) EXPECT_GT(count(l, label), 0) << c.print << " " << label;
    for (const char* label : c.absent) EXPECT_EQ(count(l, label), 0) << c.print << " " << label;
  }
}

// GTOL 0 is met where the bracket collapses (DRICE closes the balance to
// single precision); one that is not a number, which FLASTP refuses,
// still gives no NaN when the general flash is called directly.
TEST_F(KrScheme, GtolZeroOrNotANumber) {
  for (double gtol : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCRIPT = Script{};
    SCRIPT.k = {3.0, 0.9, 0.05};
    Flash f({0.5, 0.3, 0.2});
    f.a.ncomp = f.a.nflash = 3;
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = gtol;
    isoflash::FLASHT(f.a);
    EXPECT_EQ(f.a.iffail, 0) << gtol;
    EXPECT_NEAR(f.a.fvapor, vapour(f.z, SCRIPT.k), 1e-6) << gtol;
    for (double v : {f.a.fliqhc, f.a.gflsh, f.x[0], f.x[1], f.x[2], f.y[0], f.y[1], f.y[2]})
      EXPECT_TRUE(std::isfinite(v)) << gtol;
  }
}

// Passes of a one-phase split near critical conditions (equation of state
// 1, K-values within a factor of ten, vapour and liquid Z 0.05 apart): the
// first K/R iteration restarts once to estimate the missing liquid (a call
// with option code 0), and from the second the K-values count as settled
// when (ZV - ZL) DKPCT is below 0.005. K-values that all grow by the
// factor 1 + r each call change by DKPCT = r / (1 + r): 0.099 settles at
// the second K/R iteration (five calls); 0.101 only at the tenth, when the
// vapour fraction has stood still for four passes and the stall factor
// 0.001 shrinks DKPCT (13 calls).
TEST_F(KrScheme, NearCriticalOnePhaseSettlesOnTheZDifference) {
  for (const double dkpct : {0.099, 0.101}) {
    SCOPED_TRACE(dkpct);
    SCRIPT = Script{};
    SCRIPT.k = {3.0, 2.0};
    SCRIPT.zv = 0.35;
    SCRIPT.zl = 0.3;
    const double r = dkpct / (1.0 - dkpct);
    SCRIPT.vary = [r](int call, std::span<double> k) {
      for (double& v : k) v *= std::pow(1.0 + r, call);
    };
    Flash f({0.5, 0.5});
    flasht(f);
    EXPECT_EQ(f.a.iffail, 0);
    EXPECT_EQ(f.a.fvapor, 1.0);
    std::vector<int32_t> codes{0, 1, 0, 1, 1};  // settled at the second K/R iteration
    if (0.05 * dkpct >= 0.005) codes.resize(13, 1);
    EXPECT_EQ(SCRIPT.code, codes);
  }
}

// The first pass never ends the scheme, whatever the K phase flag says: a
// flag of 2 (all vapour) from the start still leaves two calls.
TEST_F(KrScheme, KPhaseFlagIsNotTakenOnTheFirstPass) {
  SCRIPT.flag = 2;
  Flash f({0.5, 0.5});
  flasht(f);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_EQ(SCRIPT.code, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(f.a.fvapor, 1.0);
}

// The incipient phase of a one-phase split (equation of state 1, K-values
// within a factor of ten, Z 0.05 apart) from the K-values of an extra call
// with option code 0: the liquid of a vapour, x_i = y_i / K_i / S over the
// components other than water (here the last, taken out as free water)
// whose critical temperature is above T, S their sum of y_i / K_i; the
// vapour of a liquid, y_i = K_i x_i / S over those whose critical
// temperature is below T. A sum of 0.01 or less leaves the phase as it
// was. The call after the estimate sees it. Which phase the split left
// (y = z: vapour, x = z: liquid) is read from the estimate's call.
TEST_F(KrScheme, IncipientPhaseEstimate) {
  propmethods::THSETHEAD.fwpos = 4;
  // T 300 K; the critical temperatures the estimate reads (the database's
  // components, methane, n-pentane, water and n-octane, make a feed rich
  // in the first a vapour and one rich in the others a liquid).
  const Vec k0{3.0, 2.0, 1.5, 2.5}, tc{250.0, 500.0, 400.0, 647.0};
  const Vec feeds[] = {{0.6, 0.1, 0.2, 0.1}, {0.89, 0.005, 0.005, 0.1}, {0.02, 0.68, 0.2, 0.1},
                       {0.003, 0.5, 0.397, 0.1}};
  int seen[2][2] = {};  // [vapour][estimated]
  for (const Vec& z : feeds) {
    SCOPED_TRACE(testing::Message() << z[0] << " " << z[1]);
    SCRIPT = Script{};
    SCRIPT.k = k0;
    SCRIPT.zv = 0.35;
    SCRIPT.zl = 0.3;
    SCRIPT.vary = [](int call, std::span<double> k) {
      for (double& v : k) v *= 1.0 + 0.01 * call;
    };
    Flash f(z);
    f.tc = tc;
    f.a.tc = f.tc;
    flasht(f);
    // The estimate's call: the first with option code 0 after the first pass.
    std::size_t j = 1;
    while (j < SCRIPT.code.size() && SCRIPT.code[j] != 0) ++j;
    ASSERT_LT(j + 1, SCRIPT.code.size());
    Vec k(k0);
    for (double& v : k) v *= 1.0 + 0.01 * static_cast<double>(j + 1);  // that call's K-values
    const auto is = [&](const Vec& c) {
      for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(c[i] - z[i]) > 1e-14) return false;
      return true;
    };
    const bool vapour = is(SCRIPT.y[j]);
    ASSERT_TRUE(vapour || is(SCRIPT.x[j]));
    const Vec& present = vapour ? SCRIPT.y[j] : SCRIPT.x[j];
    const auto takes = [&](std::size_t i) { return i != 3 && (vapour ? tc[i] > 300.0 : tc[i] < 300.0); };
    const auto term = [&](std::size_t i) { return vapour ? present[i] / k[i] : k[i] * present[i]; };
    double sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i)
      if (takes(i)) sum += term(i);
    Vec want = vapour ? SCRIPT.x[j] : SCRIPT.y[j];
    if (sum > 0.01)
      for (std::size_t i = 0; i < 4; ++i) want[i] = takes(i) ? term(i) / sum : 0.0;
    ++seen[vapour][sum > 0.01];
    const Vec& got = vapour ? SCRIPT.x[j + 1] : SCRIPT.y[j + 1];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
  }
  // Both phases estimated, and each left alone once.
  for (int v = 0; v < 2; ++v)
    for (int e = 0; e < 2; ++e) EXPECT_EQ(seen[v][e], 1) << v << " " << e;
}

// With K-values that count as settled (DKPCT below 1e-3) but alternate so
// that the liquid fraction swings by about 2e-5 each pass: above FLASHTOL
// entry 6 (1e-5), within five times it, which the passes after the 60th
// accept: the first pass and 61 K/R iterations, and the evaluation that
// checks the fugacities of a split reached after more than eight.
TEST_F(KrScheme, FiveTimesTheToleranceAfterPassSixty) {
  SCRIPT.vary = [](int call, std::span<double> k) { k[0] *= call % 2 ? 1.0 + 2e-5 : 1.0 - 2e-5; };
  Flash f({0.5, 0.5});
  flasht(f);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_EQ(SCRIPT.code.size(), 63u);
}

// A held liquid fraction with KXFLAG 3: the scheme ends as stalled when
// |GFLSH| is above 0.1 and moves by less than 2e-6 between passes, even
// though the K-values have not settled (a trace component, z = 1e-4,
// changes by 1 % a pass). Without the stall exit the passes would run to
// their limit and fail.
TEST_F(KrScheme, HeldFractionStallExit) {
  SCRIPT.k = {2.0, 0.5, 0.01};
  SCRIPT.vary = [](int call, std::span<double> k) { k[2] *= 1.0 + 0.01 * call; };
  Flash f({0.5, 0.4999, 1e-4});
  f.a.ifixlw = 1;
  f.a.initfl = 1;
  f.a.fliqhc = 0.1;
  f.a.kxflag = 3;
  flasht(f);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_EQ(f.a.fliqhc, 0.1);
  EXPECT_GT(std::fabs(f.a.gflsh), 0.1);
  EXPECT_EQ(SCRIPT.code.size(), 2u);
}

// The K phase flag (1 liquid, 2 vapour) ends the passes of a split that
// looks single-phase only after the oscillation watch (pass 30): before it,
// K-values that still move (by 10 % a call, away from 1, so that the
// near-one-phase test's DKPCT stays above 0.05) go on being evaluated, here
// until the vapour fraction, unchanged four passes from pass 10 on, scales
// DKPCT below the tolerance (eleven evaluations).
TEST_F(KrScheme, KPhaseFlagWaitsForTheWatchPass) {
  struct Case {
    int32_t flag;
    double k, step;  // the K-values k and k/2 times step^call
    double fvapor;
  };
  const Case cases[] = {{2, 3.0, 1.1, 1.0}, {1, 0.3, 1.0 / 1.1, 0.0}};
  for (const Case& c : cases) {
    SCRIPT = Script{};
    SCRIPT.k = {c.k, c.k / 2.0};
    SCRIPT.flag = c.flag;
    static double step;
    step = c.step;
    SCRIPT.vary = [](int call, std::span<double> k) {
      for (double& e : k) e *= std::pow(step, call);
    };
    Flash f({0.5, 0.5});
    flasht(f);
    const std::string what = "flag " + std::to_string(c.flag);
    EXPECT_EQ(f.a.fvapor, c.fvapor) << what;
    EXPECT_EQ(SCRIPT.code.size(), 11u) << what;
  }
}

// The check of a split with a vapour of 2.5 % of the feed (z = 0.05/0.95,
// K = 3 and 0.9: Rachford-Rice V = 0.025), which the scheme reaches on its
// second call: its phase below 5 % of the feed is the check's only reason
// to look (K-values wider than 0.61..1.65, no K change left). The K-values
// of the calls after it differ: the check must end on a split of equal
// fugacities under them or fail.
//  - A constant K of 3.2 for the first component settles by substitution:
//    the answer is the Rachford-Rice split of those K-values (V = 0.068).
//  - K-values that alternate by 10 % from call to call never settle: under
//    a set the Gibbs flash does not evaluate (ideal K-values) the flash
//    fails; under Peng-Robinson the Gibbs flash's finish gives its own
//    split, which the scripted K-values do not make equal: it fails too.
TEST_F(KrScheme, SplitCheckSettlesOrFails) {
  struct Case {
    int32_t set;
    bool alternating;
    int32_t iffail;
  };
  const Case cases[] = {{kIdeal, false, 0}, {kIdeal, true, 1}, {kPr, true, 1}};
  for (const Case& c : cases) {
    const std::string what = "set " + std::to_string(c.set) + (c.alternating ? " alternating" : " settling");
    select(c.set);
    SCRIPT = Script{};
    SCRIPT.k = {3.0, 0.9};
    if (c.alternating) {
      SCRIPT.vary = [](int call, std::span<double> k) {
        if (call <= 2) return;
        const double f = call % 2 == 0 ? 1.1 : 1.0 / 1.1;
        k[0] *= f;
        k[1] /= f;
      };
    } else {
      SCRIPT.vary = [](int call, std::span<double> k) {
        if (call > 2) k[0] = 3.2;
      };
    }
    Flash f({0.05, 0.95});
    flasht(f);
    EXPECT_EQ(f.a.iffail, c.iffail) << what;
    EXPECT_GT(SCRIPT.code.size(), 2u) << what;  // the check evaluated the split
    if (c.iffail != 0) continue;
    const Vec k{3.2, 0.9};
    EXPECT_NEAR(f.a.fvapor, vapour(f.z, k), 1e-9) << what;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(k[i] * f.x[i] / f.y[i]), 0.0, 1e-4) << what << " " << i;
  }
}

}  // namespace
