// The steps of the flash with free water on scripted K-values: the first
// K-value pass with and without a saved state, the liquid-fraction search's
// clamps, restart and best point, the phase decision's largest liquid
// fraction, failure count, single-phase tightening and trace lines, the
// two-phase results' K-values and tolerance widening, and the composition
// estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgargs.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "flfixture.h"
#include "fwfixture.h"
#include "flscript.h"
#include "isoflash/flfreew.h"
#include "isoflash/fls3rg.h"
#include "isoflash/flsplit.h"
#include "isoflash/flwork.h"
#include "kvalfug/vllectl.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace {

using Vec = std::vector<double>;
using fltest::Flash;
using isoflash::FwSearch;
using isoflash::FwState;

using fltest::kXwd;
using fltest::kYwd;

class FreeWaterSteps : public fltest::FreeWaterTest {
 protected:
  // The number after label in the nth line (from 0) that holds it; NaN when none.
  static double value(const std::vector<std::string>& lines, const std::string& label, int nth = 0) {
    for (const std::string& l : lines) {
      const auto at = l.find(label);
      if (at == std::string::npos || nth-- > 0) continue;
      return std::stod(l.substr(at + label.size()));
    }
    return std::nan("");
  }
  // FLWPH1 on f from the K-values k at print level print and FLIQHC
  // 0.5001 (s takes f's feed): its error code into ierr, the lines it wrote.
  std::vector<std::string> decide(Flash& f, FwState& s, const Vec& k, int32_t print, int32_t& ierr) {
    std::copy(k.begin(), k.end(), f.k.begin());
    f.a.print = print;
    f.a.fliqhc = 0.5001;
    s.zc = f.z;
    ierr = -1;
    lines();
    isoflash::FLWPH1(f.a, s, ierr);
    return lines();
  }
  static int messages() {
    const auto& m = datamgr::MSGSTATE;
    return m.mcount + m.wcount + m.ecount + m.acount;
  }
};

// The first pass: one evaluation without a saved state; the saved state's
// balance (K = (2, 0.5) on z = (0.5, 0.5): V = 0.5, x = z/(1 + V (K - 1)),
// y = K x) before the evaluation, or in its place with KXFLAG 1; a saved
// vapour with all K near one is not balanced; an empty feed; a failure.
// The saved fraction is the exact root of its K-values: the balance must
// accept it as it stands, not step away from it.
TEST_F(FreeWaterSteps, FirstKValuePass) {
  const int32_t h = datamgr::ICMGTD(13, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  struct Case {
    const char* what;
    double trate;
    int32_t save, kxflag;
    double fvapor;  // saved
    Vec k;          // saved
    int32_t status;
    std::size_t calls;
    int32_t code, iigo;
  };
  const Case cases[] = {
      {"no saved state", 1.0, 0, 0, 0.0, {}, 0, 1, 0, 1},
      {"empty feed", 1e-30, 0, 0, 0.0, {}, 0, 0, 0, 2},
      {"a feed just above empty", 1.1e-30, 0, 0, 0.0, {}, 0, 1, 0, 1},
      {"saved two phases", 1.0, 2, 0, 0.5, {2.0, 0.5, 1.0}, 0, 1, 1, 1},
      {"saved two phases, KXFLAG 1", 1.0, 2, 1, 0.5, {2.0, 0.5, 1.0}, 0, 0, 0, 2},
      {"saved vapour, K near one", 1.0, 2, 0, 1.0, {1.05, 1.05, 1.05}, 0, 1, 0, 1},
      {"failed evaluation", 1.0, 0, 0, 0.0, {}, 1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flscript::use([&](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t& st) {
      for (double& v : k) v = 3.0;
      st = c.status;
    });
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = c.save;
    if (c.save == 2) {
      datamgr::set_dw(int64_t{h} + 7, 1.0 - c.fvapor);
      datamgr::set_dw(int64_t{h} + 8, 0.0);
      datamgr::set_dw(int64_t{h} + 9, 1.0 - c.fvapor);
      datamgr::set_dw(int64_t{h} + 10, c.fvapor);
      for (int i = 1; i <= 3; ++i) datamgr::set_dw(int64_t{h} + 10 + i, c.k[static_cast<std::size_t>(i - 1)]);
    }
    Flash f({0.5, 0.5, 0.0});
    f.xs = f.ys = f.xk = {9.0, 9.0, 9.0};
    f.a.trate = c.trate;
    f.a.kxopt = 1;
    f.a.kxflag = c.kxflag;
    f.a.gtol = 1e-12;
    f.a.gflsh = 7.0;
    int32_t iigo = 0;
    isoflash::FLS3W2(f.a, 0, iigo);
    EXPECT_EQ(iigo, c.iigo);
    EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllIhvlle), 0);
    ASSERT_EQ(flscript::KCALLS.size(), c.calls);
    if (c.calls == 1) {
      EXPECT_EQ(flscript::KCALLS[0].code, c.code);
    }
    if (c.save == 0 && c.trate > 1e-30) {
      EXPECT_EQ(f.a.fliqhc, 0.5001);
      EXPECT_EQ(f.xs, Vec(3, 0.0));
      EXPECT_EQ(f.ys, Vec(3, 0.0));
      EXPECT_EQ(f.xk, Vec(3, 0.0));
    }
    if (c.trate <= 1e-30) {
      EXPECT_EQ(f.a.fvapor + f.a.fliqhc + f.a.fwater + f.a.ftotlq + f.a.gflsh, 0.0);
      EXPECT_EQ(f.x, Vec(3, 0.0));
      EXPECT_EQ(f.y, Vec(3, 0.0));
    }
    if (c.fvapor == 0.5) {
      // The balance on the saved K-values: V = 0.5, x = (1/3, 2/3), y = (2/3, 1/3).
      EXPECT_NEAR(f.a.fvapor, 0.5, 1e-6);
      const Vec x = c.kxflag == 1 ? f.x : flscript::KCALLS[0].x, y = c.kxflag == 1 ? f.y : flscript::KCALLS[0].y;
      EXPECT_NEAR(x[0], 1.0 / 3.0, 1e-6);
      EXPECT_NEAR(x[1], 2.0 / 3.0, 1e-6);
      EXPECT_NEAR(y[0], 2.0 / 3.0, 1e-6);
      EXPECT_NEAR(y[1], 1.0 / 3.0, 1e-6);
      if (c.kxflag == 1) {
        EXPECT_EQ(f.a.gabs, std::fabs(f.a.gflsh));
      } else {
        EXPECT_EQ(f.a.kxopt, 2);
      }
    }
  }
}

// The search on fixed K-values, started inside a table of points: FL and
// GF of positions 1 to 4 and the evaluations made. Each case names the FL
// of the first trial after the one evaluated on entry.
TEST_F(FreeWaterSteps, LiquidFractionSearch) {
  struct Point {
    double fl, gf;
  };
  struct Case {
    const char* what;
    std::vector<Point> table;
    int32_t nfw, restart, kxfail;
    double flmax, next;  // the FL expected at the second evaluation
    const char* text;    // a trace line expected
  };
  // The secant through (0.2, 0.005) and (0.3, 0.006) gives 0.2 - 0.005/0.01 = -0.3;
  // through (0.5, -0.007) and (0.4, -0.008) 0.5 + 0.007/0.01 = 1.2.
  const Case cases[] = {
      {"secant below 0", {{0.2, 0.005}, {0.3, 0.006}}, 2, 0, 0, 0.9, 3e-5, ""},
      {"secant above FLMAX", {{0.5, -0.007}, {0.4, -0.008}}, 2, 0, 0, 0.9, (1.0 - 3e-5) * 0.9, ""},
      {"the 50th evaluation restarts",
       {{0.2, 0.5}, {0.3, 0.6}, {0.4, 0.7}},
       49, 0, 0, 0.9, 0.5001, "START AGAIN WITH SAME KVALUES AND FLIQHC=0.5001"},
      {"after the restart the best point", {{0.37, 1e-5}, {0.3, 0.6}, {0.4, 0.7}}, 49, 1, 0, 0.9, 0.37,
       "USE \"BEST FLIQHC\""},
      {"vapour evaluation failed", {}, 0, 0, 1, 0.9, 0.9, "VAPOR KCALC FAILED, SET FLIQHC=FLMAX"},
      {"liquid evaluation failed", {}, 0, 0, 2, 0.9, 0.0, "LIQUID KCALC FAILED, SET FLIQHC=0.0"},
  };
  const Vec z{0.5, 0.45, 0.05}, k{3.0, 0.4, 20.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Flash f(z);
    f.k = k;
    f.a.print = 2;
    f.a.fliqhc = 0.6;
    FwSearch q;
    q.iter = 2;
    q.nfw = c.nfw;
    q.restart = c.restart;
    q.kxfail = c.kxfail;
    q.flmax = c.flmax;
    for (std::size_t j = 0; j < c.table.size(); ++j) {
      q.fl[j] = c.table[j].fl;
      q.gfp[j] = c.table[j].gf;
      q.agf[j] = std::fabs(c.table[j].gf);
      q.sign[j] = c.table[j].gf < 0.0 ? -1 : 1;
    }
    if (c.table.size() == 2) {
      // The point evaluated on entry must be neither better than the table
      // nor of the other sign: the secant then runs through the table.
      const double g0 = c.table[0].gf;
      f.a.fliqhc = g0 > 0.0 ? 0.9 : 0.05;
      double fw = 0.0, fv = 0.0, tl = 0.0, fl = f.a.fliqhc, gf = 0.0;
      Vec x(3), y(3);
      isoflash::FLWATSPLIT(3, 3, 0, z[2], tl, fl, fw, fv, gf, z, x, y, k);
      ASSERT_GT(gf * g0, 0.0);
      ASSERT_GT(std::fabs(gf), std::fabs(c.table[1].gf));
    }
    lines();
    const int32_t igo = isoflash::FLWPH2(f.a, q);
    const std::vector<std::string> out = lines();
    EXPECT_EQ(igo, 21);
    const double next = value(out, " FL=", 1);
    EXPECT_NEAR(next, c.next, 1e-7 * std::max(c.next, 1e-4));
    if (*c.text != '\0') {
      EXPECT_EQ(count(out, c.text), 1);
    }
  }
  // With the restart used and the evaluated point the best: the search
  // hands it back at once.
  Flash f(z);
  f.k = k;
  f.a.print = 2;
  f.a.fliqhc = 0.3;
  FwSearch q;
  q.iter = 2;
  q.nfw = 49;
  q.restart = 1;
  for (std::size_t j = 0; j < 3; ++j) {
    q.fl[j] = 0.1 * static_cast<double>(j + 5);
    q.gfp[j] = q.agf[j] = 10.0 + static_cast<double>(j);
    q.sign[j] = 1;
  }
  lines();
  EXPECT_EQ(isoflash::FLWPH2(f.a, q), 21);
  const std::vector<std::string> out = lines();
  EXPECT_EQ(count(out, "LAST POINT IS THE \"BEST\" - GET NEW KVALUES"), 1);
  EXPECT_EQ(count(out, " FL="), 1);
  EXPECT_EQ(f.a.fliqhc, 0.3);
}

// The largest liquid fraction (1 - z_w)/(1 - XWD) when XWD < z_w, else 1;
// the failure codes around the 200th failure since the open; the tightening
// of a single vapour after five outer passes at no liquid: three passes.
TEST_F(FreeWaterSteps, PhaseDecision) {
  propmethods::THSETHEAD.xwsol = 0.002;
  for (const double zw : {0.3, 0.001}) {
    Flash f({0.5 * (1.0 - zw), 0.5 * (1.0 - zw), zw});
    flscript::use(flscript::constant({2.0, 0.5, 30.0}));
    FwState s(3);
    int32_t ierr = -1;
    const std::vector<std::string> out = decide(f, s, {2.0, 0.5, 30.0}, 2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(value(out, " FLMAX ="), zw > 0.002 ? (1.0 - zw) / (1.0 - 0.002) : 1.0, 1e-8) << zw;
  }
  propmethods::THSETHEAD.xwsol = kXwd;

  struct Count {
    int32_t before, threshold, ierr;
    bool message;
  };
  for (const Count c : {Count{199, 0, 90, true}, Count{200, 0, 50, false}, Count{10, 5, 90, false}}) {
    SCOPED_TRACE(c.before);
    isoflash::flmsgcnt(5) = c.before;
    flscript::use([](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t& st) {
      for (double& v : k) v = 2.0;
      st = 1;
    });
    Flash f({0.4, 0.4, 0.2});
    f.k = {2.0, 0.5, 30.0};
    FwState s(3);
    s.zc = f.z;
    s.threshold = c.threshold;
    const int before = messages();
    int32_t ierr = 0;
    isoflash::FLWPH1(f.a, s, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(messages() - before, c.message ? 1 : 0);
  }

  // All K far above one, changing by 10 %/call: each search ends at no
  // liquid with two evaluations, the outer loop at its stuck test.
  flscript::use([](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    for (double& v : k) v = 50.0 * (1.0 + 0.1 * call);
  });
  Flash f({0.5, 0.49, 0.01});
  FwState s(3);
  int32_t ierr = -1;
  const std::vector<std::string> out = decide(f, s, {50.0, 50.0, 50.0}, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(f.a.fvapor, 1.0);
  EXPECT_EQ(count(out, " ITER1="), 3);
}

// The phase decision's tables (print level 3): before each search and at
// the end the vapour, liquid and K-value of each component of the feed
// copy above 0 and a " SUMS" line with the sums of y and x (the last ones
// those of the result); none at print level 2. The tightening of a single
// phase is set off by a blank line and states its K-value tolerance, the
// feed-fraction threshold (the outer loop's is twice it), with a table
// after each of its passes at print level 3. Print level 0 writes nothing.
TEST_F(FreeWaterSteps, PhaseDecisionTraces) {
  const auto index = [](const std::vector<std::string>& out, const std::string& label, int nth = 0) {
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i].find(label) != std::string::npos && nth-- == 0) return i;
    return out.size();
  };
  for (const int32_t print : {2, 3}) {
    SCOPED_TRACE(print);
    Flash f({0.35, 0.0, 0.65});
    flscript::use(flscript::constant({2.0, 0.5, 30.0}));
    FwState s(3);
    int32_t ierr = -1;
    const std::vector<std::string> out = decide(f, s, {2.0, 0.5, 30.0}, print, ierr);
    ASSERT_EQ(ierr, 0);
    const int searches = count(out, " FLMAX =");
    EXPECT_GE(searches, 1);
    EXPECT_EQ(count(out, "XKVALU WAS CALCD FROM VAPOR AND XLIQ"), print == 3 ? searches : 0);
    EXPECT_EQ(count(out, " COMP       VAPOR            XLIQ"), print == 3 ? searches + 1 : 0);
    EXPECT_EQ(count(out, " SUMS"), print == 3 ? searches + 1 : 0);
    if (print < 3) continue;
    // Rows of components 1 and 3 only (component 2 is not in the feed).
    const std::size_t head = index(out, " COMP       VAPOR            XLIQ", searches);
    ASSERT_LT(head + 3, out.size());
    std::istringstream r1(out[head + 1]), r3(out[head + 2]);
    int c1 = 0, c3 = 0;
    double y1 = 0, x1 = 0, k1 = 0;
    r1 >> c1 >> y1 >> x1 >> k1;
    r3 >> c3;
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(c3, 3);
    EXPECT_NEAR(y1, s.y[0], 1e-7 * std::fabs(s.y[0]));
    EXPECT_NEAR(x1, s.x[0], 1e-7 * std::fabs(s.x[0]));
    EXPECT_EQ(k1, 2.0);
    std::istringstream sums(out[head + 3].substr(5));
    double sx = 0, sy = 0;
    sums >> sy >> sx;
    EXPECT_NEAR(sx, s.x[0] + s.x[1] + s.x[2], 1e-7);
    EXPECT_NEAR(sy, s.y[0] + s.y[1] + s.y[2], 1e-7);
  }

  // The tightening of a single vapour (all K far above one) or a single
  // liquid (all far below, no water), after the outer loop's stuck test;
  // the lines of print level 1 (none at 0, none of level 2 at 1).
  struct Single {
    double k, zw;
    const char *stuck, *iph;
  };
  for (const Single c : {Single{50.0, 0.01, "\"FLIQHC\" IS STUCK, NO HC LIQUID, DECLARE SOLVED",
                                "IPHTYP=1 - SINGLE PHASE VAPOR - ITERATE TO TIGHTEN KVALUES"},
                         Single{0.02, 0.0, "\"FLIQHC\" IS STUCK, NO VAPOR, DECLARE SOLVED",
                                "IPHTYP=5 - SINGLE PHASE HC LIQUID - ITERATE TO TIGHTEN KVALUES"}}) {
    for (const int32_t print : {0, 1, 3}) {
      SCOPED_TRACE(std::to_string(c.k) + " " + std::to_string(print));
      static double base;
      base = c.k;
      flscript::use([](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
        for (double& v : k) v = base * (1.0 + 0.1 * call);
      });
      Flash f({0.5, 0.5 - c.zw, c.zw});
      FwState s(3);
      s.tolk = 2e-4;
      int32_t ierr = -1;
      const std::vector<std::string> out = decide(f, s, {c.k, c.k, c.k}, print, ierr);
      ASSERT_EQ(ierr, 0);
      if (print == 0) {
        EXPECT_TRUE(out.empty());
        continue;
      }
      for (const char* line : {" ENTERED FLWPH1 --", " CHECK FOR ONE PHASE OR TWO PHASES OR THREE PHASES",
                               " ITER=", c.stuck, " FL=", " LEAVING FLWPH1 - IERR=0 ITER="})
        EXPECT_GT(count(out, line), 0) << line;
      EXPECT_EQ(count(out, " XWD =") > 0, print >= 2);
      const std::size_t at = index(out, c.iph);
      ASSERT_LT(at + 1, out.size());
      ASSERT_GT(at, 0u);
      EXPECT_EQ(out[at - 1], "");
      EXPECT_EQ(out[at + 1].rfind(" KVALUE TOLERANCE=", 0), 0u);
      EXPECT_EQ(value(out, " KVALUE TOLERANCE=", 1), 2e-4);
      EXPECT_NEAR(value(out, " KVALUE TOLERANCE="), 4e-4, 1e-18);  // the outer loop's
      const int passes = count(out, " ITER1=");
      EXPECT_GE(passes, 1);
      for (int p = 0; p < passes && print == 3; ++p)
        EXPECT_EQ(out[index(out, " ITER1=", p) + 1], " COMP       VAPOR            XLIQ          XKVALU");
    }
  }
}

// Near-critical K-values under an equation of state (the hydrocarbons'
// within a factor of 10, the two roots alike): from the second outer pass
// the line of print level 1 says so; print level 0 writes nothing.
TEST_F(FreeWaterSteps, PhaseDecisionNearCriticalLine) {
  for (const int32_t print : {0, 1}) {
    SCOPED_TRACE(print);
    flscript::use([](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
      const Vec v{1.5 + 0.01 * call, 1.2, 30.0};
      std::copy(v.begin(), v.end(), k.begin());
    });
    Flash f({0.5, 0.49, 0.01});
    f.a.ieos = 1;
    FwState s(3);
    int32_t ierr = -1;
    const std::vector<std::string> out = decide(f, s, {1.5, 1.2, 30.0}, print, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(count(out, "KRITIC=0  -  SUPERCRITICAL CONDITIONS") > 0, print == 1);
    EXPECT_EQ(out.empty(), print == 0);
  }
}

// XWD and YWD are those of the phase decision's own evaluations, not those
// on entry (0 here, as a set selection or an evaluation without the
// free-water step leaves them): with z_w 0.3 the first pass takes FLMAX
// 0.7/(1 - 0), the pass after the first evaluation (whose K1 differs from
// the second's) 0.7/0.998, and the result KZY(water) = YWD and DECKZY =
// 1/YWD - 1.
TEST_F(FreeWaterSteps, PhaseDecisionTakesTheWaterOfItsEvaluations) {
  propmethods::THSETHEAD.xwsol = propmethods::THSETHEAD.kwpure = 0.0;
  flscript::use([](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    propmethods::THSETHEAD.xwsol = 0.002;
    propmethods::THSETHEAD.kwpure = 0.03;
    const Vec v{call == 1 ? 2.2 : 2.0, 0.5, 15.0};
    std::copy(v.begin(), v.end(), k.begin());
  });
  Flash f({0.35, 0.35, 0.3});
  FwState s(3);
  int32_t ierr = -1;
  const std::vector<std::string> out = decide(f, s, {2.0, 0.5, 15.0}, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(value(out, " FLMAX ="), 0.7, 1e-7);
  EXPECT_NEAR(value(out, " FLMAX =", 1), 0.7 / 0.998, 1e-7);
  EXPECT_EQ(s.kzy[2], 0.03);
  EXPECT_NEAR(s.deckzy, 1.0 / 0.03 - 1.0, 1e-12);
  propmethods::THSETHEAD.xwsol = kXwd;
  propmethods::THSETHEAD.kwpure = kYwd;
}

// Region 2: a K-value of 0 enters the split as 1e-30 (V from z1 (K1 - 1)/(1 +
// V (K1 - 1)) = z2/(1 - V), z = (0.5, 0.5), K1 = 3: V = 0.25). Region 4: a
// non-positive K-value of a vapour component is a failed evaluation.
TEST_F(FreeWaterSteps, TwoPhaseKValues) {
  flscript::use(flscript::constant({3.0, 0.0, 20.0}));
  Flash f({0.5, 0.5, 0.0});
  f.y = {0.5, 0.5, 0.0};
  f.x = {0.5, 0.5, 0.0};
  FwState s(3);
  s.zc = f.z;
  int32_t region = isoflash::kRegionYX, path = 0;
  double teta = 0.0;
  isoflash::FLWTWO(f.a, s, teta, region, path);
  EXPECT_EQ(path, isoflash::kFwSolved);
  EXPECT_NEAR(f.a.fvapor, 0.25, 1e-9);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(std::isfinite(f.x[i]) && std::isfinite(f.y[i])) << i;
  }
  EXPECT_NEAR(f.x[1], 0.5 / 0.75, 1e-9);

  flscript::use(flscript::constant({3.0, -1.0, 20.0}));
  Flash g({0.5, 0.3, 0.2});
  g.y = {0.6, 0.38, 0.02};
  g.x = {0.0, 0.0, 1.0};
  g.a.fvapor = 0.4;
  FwState t(3);
  t.zc = g.z;
  t.threshold = 0;
  region = isoflash::kRegionYZ;
  isoflash::FLWTWO(g.a, t, teta, region, path);
  EXPECT_EQ(path, isoflash::kFwFailed);
  EXPECT_NE(std::string(datamgr::MSGARGS.line.sv()).find("KVALUE CALCS FAILED"), std::string::npos);
  EXPECT_EQ(g.a.fvapor, 0.4);
}

// The two-phase results' first pass at the T, P and compositions of the last
// evaluation (whose vapour summed to 2, as a split leaves it) takes its
// K-values without a call; another composition or temperature is evaluated. Constant K = (3,
// 0.5) on z = (0.5, 0.5): V from z1 (K1 - 1)/(1 + V (K1 - 1)) + z2 (K2 -
// 1)/(1 + V (K2 - 1)) = 0 is 0.75.
TEST_F(FreeWaterSteps, TwoPhaseFirstPassTakesTheLastEvaluation) {
  struct Case {
    const char* what;
    double dy, dt;  // relative change of y1, change of T from the last evaluation
    std::size_t calls;
  };
  for (const Case c : {Case{"same", 0.0, 0.0, 1}, Case{"y1 changed by 1e-9", 1e-9, 0.0, 2},
                       Case{"T changed", 0.0, 1e-6, 2}}) {
    SCOPED_TRACE(c.what);
    flscript::use(flscript::constant({3.0, 0.5, 20.0}));
    Flash f({0.5, 0.5, 0.0});
    FwState s(3);
    s.zc = f.z;
    Vec y0{1.2, 0.8, 0.0}, x0{0.2, 0.8, 0.0};
    int32_t kxfail = -1;
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y0, x0, false, kxfail));
    flscript::KCALLS.clear();
    f.y = {0.6 * (1.0 + c.dy), 0.4, 0.0};
    f.x = x0;
    f.a.t += c.dt;
    int32_t region = isoflash::kRegionYX, path = 0;
    double teta = 0.0;
    isoflash::FLWTWO(f.a, s, teta, region, path);
    EXPECT_EQ(flscript::KCALLS.size(), c.calls);
    EXPECT_EQ(path, isoflash::kFwSolved);
    EXPECT_NEAR(f.a.fvapor, 0.75, 1e-9);
  }
}

// An evaluation at the T, P and liquid composition (scaled to sum 1, equal
// to 1e-14) of the last one keeps that call's liquid side (phase option
// 112), whatever the vapour; another liquid, T or P, or a last evaluation
// that failed, evaluates both phases (12). A stage's first evaluation at
// the very compositions of the last takes it without a call.
TEST_F(FreeWaterSteps, KValueCallKeepsTheLiquidOfTheLastCall) {
  struct Case {
    const char* what;
    double dy, dx, scale, dt, dp;  // relative change of y1 and x1, factor on x, change of T and P
    bool first, failed;            // the stage's first evaluation; the last evaluation failed
    std::vector<int32_t> kphase;   // of the calls made
  };
  const Case cases[] = {
      {"same compositions", 0.0, 0.0, 1.0, 0.0, 0.0, false, false, {112}},
      {"another vapour", 0.1, 0.0, 1.0, 0.0, 0.0, false, false, {112}},
      {"the liquid scaled", 0.1, 0.0, 2.0, 0.0, 0.0, false, false, {112}},
      {"the liquid changed by 1e-9", 0.0, 1e-9, 1.0, 0.0, 0.0, false, false, {12}},
      {"another T", 0.0, 0.0, 1.0, 1e-6, 0.0, false, false, {12}},
      {"another P", 0.0, 0.0, 1.0, 0.0, 1e-6, false, false, {12}},
      {"after a failed evaluation", 0.0, 0.0, 1.0, 0.0, 0.0, false, true, {12}},
      {"a stage's first, same compositions", 0.0, 0.0, 1.0, 0.0, 0.0, true, false, {}},
      {"a stage's first, another vapour", 0.1, 0.0, 1.0, 0.0, 0.0, true, false, {112}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flscript::use([&](int call, std::span<const double>, std::span<const double>, std::span<double> k,
                      int32_t& st) {
      for (double& v : k) v = 2.0;
      st = call == 2 && c.failed ? 1 : 0;
    });
    Flash f({0.5, 0.5, 0.0});
    FwState s(3);
    Vec y{0.6, 0.4, 0.0}, x{0.2, 0.8, 0.0};
    int32_t kxfail = -1;
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y, x, false, kxfail));
    if (c.failed) {
      ASSERT_FALSE(isoflash::fwkvalues(f.a, s, y, x, false, kxfail));
    }
    flscript::KCALLS.clear();
    y[0] *= 1.0 + c.dy;
    x[0] *= 1.0 + c.dx;
    for (double& v : x) v *= c.scale;
    f.a.t += c.dt;
    f.a.p += c.dp;
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y, x, c.first, kxfail));
    std::vector<int32_t> kphase;
    for (const flscript::KCall& k : flscript::KCALLS) kphase.push_back(k.kphase);
    EXPECT_EQ(kphase, c.kphase);
  }
}

// What else forces both phases to be evaluated at the T, P and liquid of
// the last evaluation: a set whose kept liquid side is not the liquid's
// fugacities alone (a liquid-liquid K method, Henry's-law solutes),
// composition derivatives asked for, another K-value option (the kept
// liquid's dK/dT exists only when that call asked for it), or, where the
// liquid's routine reads the presence flags (an activity method), a vapour
// that marks another component present.
TEST_F(FreeWaterSteps, KValueCallEvaluatesBothPhasesWhenTheLiquidCannotBeKept) {
  struct Case {
    const char* what;
    int32_t code, sub, henry;  // the K method's code, route option and Henry flag
    int32_t kvopt, kvopt2;  // the K-value option of the first and the second call
    double y3;              // the vapour's third fraction at the second call
    bool first;             // the second call is a stage's first evaluation
    int32_t kphase;         // of the second call
  };
  const Case cases[] = {
      {"temperature derivatives both times", 0, 0, 0, 1, 1, 0.0, false, 112},
      {"a liquid-liquid K method", 510, 0, 0, 0, 0, 0.0, false, 12},
      {"Henry's-law solutes", 0, 0, 1, 0, 0, 0.0, false, 12},
      {"composition derivatives", 0, 0, 0, 10, 10, 0.0, false, 12},
      {"dK/dT asked for after a call without", 0, 0, 0, 0, 1, 0.0, false, 12},
      {"a stage's first at the same compositions, another option", 0, 0, 0, 0, 1, 0.0, true, 12},
      {"a vapour component appears, activity method", 0, 4, 0, 0, 0, 1e-3, false, 12},
      {"a vapour component appears, equation of state", 0, 0, 0, 0, 0, 1e-3, false, 112},
  };
  const propmethods::KValueEntry kept = propmethods::METHODCODES.kvalue;
  propmethods::THSETHEAD.fwpos = 0;  // component 3 is a hydrocarbon here
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flscript::use(flscript::constant({2.0, 0.5, 0.1}));
    propmethods::METHODCODES.kvalue.code = c.code;
    propmethods::METHODCODES.kvalue.option = c.sub;
    propmethods::METHODCODES.kvalue.henry = c.henry;
    Flash f({0.5, 0.5, 0.0});
    FwState s(3);
    Vec y{0.6, 0.4, 0.0}, x{0.2, 0.8, 0.0};
    f.a.kvopt = c.kvopt;
    int32_t kxfail = -1;
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y, x, false, kxfail));
    flscript::KCALLS.clear();
    f.a.kvopt = c.kvopt2;
    if (!c.first) y[0] *= 1.1;
    y[2] = c.y3;
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y, x, c.first, kxfail));
    ASSERT_EQ(flscript::KCALLS.size(), 1U);
    EXPECT_EQ(flscript::KCALLS[0].kphase, c.kphase);
    propmethods::METHODCODES.kvalue = kept;
  }
  propmethods::THSETHEAD.fwpos = 3;
}

// The state block is set up anew for every flash: its vectors are zeros of
// the new length, and the evaluation of the flash before is forgotten, so
// that a first evaluation at the very compositions of that one still calls
// for both phases.
TEST_F(FreeWaterSteps, AStateSetUpAnewKeepsNothingOfTheFlashBefore) {
  flscript::use(flscript::constant({2.0, 0.5, 0.1}));
  Flash f({0.5, 0.5, 0.0});
  FwState s(5);
  Vec y{0.6, 0.4, 0.0}, x{0.2, 0.8, 0.0};
  int32_t kxfail = -1;
  ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y, x, false, kxfail));
  const std::array vectors{&FwState::zc,  &FwState::x,   &FwState::y,      &FwState::zw,
                           &FwState::kxy, &FwState::kzy, &FwState::kxyold, &FwState::kzyold,
                           &FwState::xkd, &FwState::xd,  &FwState::yd,     &FwState::zd};
  for (auto v : vectors) (s.*v).assign(5, 7.0);
  s.thetay = s.thetax = s.thetaz = s.deckzy = 7.0;
  isoflash::fwreset(s, 3);
  for (auto v : vectors) EXPECT_EQ(s.*v, Vec(3, 0.0));
  EXPECT_EQ(s.thetay + s.thetax + s.thetaz + s.deckzy, 0.0);
  flscript::KCALLS.clear();
  ASSERT_TRUE(isoflash::fwkvalues(f.a, s, y, x, true, kxfail));
  ASSERT_EQ(flscript::KCALLS.size(), 1U);
  EXPECT_EQ(flscript::KCALLS[0].kphase, isoflash::kFwBothPhases);
}

// The K-value of component 1 changing by the relative step r per pass: r
// above TOLK (1e-4) converges at pass 41 when below 10 TOLK, at pass 61 when
// below 100 TOLK, and fails at pass 100 otherwise.
TEST_F(FreeWaterSteps, TwoPhaseToleranceWidening) {
  struct Case {
    double r;
    std::size_t passes;
    int32_t path;
  };
  for (const Case c : {Case{5e-4, 41, isoflash::kFwSolved}, Case{5e-3, 61, isoflash::kFwSolved},
                       Case{5e-2, 100, isoflash::kFwQuiet}}) {
    SCOPED_TRACE(c.r);
    flscript::use([r = c.r](int call, std::span<const double>, std::span<const double>, std::span<double> k,
                            int32_t&) {
      k[0] = 3.0 / std::pow(1.0 - r, call);
      k[1] = 0.5;
      k[2] = 20.0;
    });
    Flash f({0.5, 0.5, 0.0});
    f.y = f.x = {0.5, 0.5, 0.0};
    FwState s(3);
    s.zc = f.z;
    int32_t region = isoflash::kRegionYX, path = 0;
    double teta = 0.0;
    isoflash::FLWTWO(f.a, s, teta, region, path);
    EXPECT_EQ(flscript::KCALLS.size(), c.passes);
    EXPECT_EQ(path, c.path);
  }
}

// The composition estimate takes the free water z_w - XWD - YWD, or 1 % of
// z_w when that is negative (z_w 0.05: 0.029; z_w 0.01: 0.0001).
TEST_F(FreeWaterSteps, FreeWaterOfTheEstimate) {
  for (const double zw : {0.05, 0.01}) {
    SCOPED_TRACE(zw);
    flscript::use(flscript::constant({5.0, 0.2, kYwd / kXwd}));
    Flash f({0.5 * (1.0 - zw), 0.5 * (1.0 - zw), zw});
    f.a.print = 2;
    f.a.gtol = 1e-10;
    lines();
    isoflash::FLS3W1(f.a, 2);
    const std::vector<std::string> out = lines();
    const std::string label = " FLS3W1-  EVAPOR ELIQHC EWATER=";
    ASSERT_EQ(count(out, label), 1);
    for (const std::string& l : out) {
      if (l.find(label) == std::string::npos) continue;
      std::istringstream in(l.substr(l.find(label) + label.size()));
      double v = 0.0, h = 0.0, w = 0.0;
      in >> v >> h >> w;
      EXPECT_NEAR(w, zw == 0.05 ? 0.029 : 0.0001, 1e-12);
      EXPECT_NEAR(v + h + w, 1.0, 1e-7);
    }
  }
}

// A three-phase split is accepted with each fraction within -0.02..1.02:
// the feed made of the phases of K = (1.05, 0.95, YWD/XWD) at THETAX 1.0199
// (or 1.0201), THETAZ 9e-5 and THETAY = 1 - THETAX - THETAZ (-0.01999 or
// -0.02019), with little water in the phases (YWD 2e-4, XWD 1e-4) so that
// some is free. The split starts from the phase decision's last evaluation
// (taken, not repeated: two calls in all); the first pass's hydrocarbon
// K-values lie 1e-4 above those, within the decision's K tolerance, and
// with K this close to one they give the decision a vapour (THETAY about
// 0.02), so that the split is reached.
TEST_F(FreeWaterSteps, ThreePhaseSplitWithinItsRange) {
  const double k1 = 1.05, k2 = 0.95, xwd = 1e-4, ywd = 2e-4;
  propmethods::THSETHEAD.xwsol = xwd;
  propmethods::THSETHEAD.kwpure = ywd;
  // y1 + y2 = 1 - YWD and y1/k1 + y2/k2 = 1 - XWD.
  const double y2 = ((1.0 - xwd) - (1.0 - ywd) / k1) / (1.0 / k2 - 1.0 / k1), y1 = 1.0 - ywd - y2;
  const Vec y{y1, y2, ywd}, x{y1 / k1, y2 / k2, xwd};
  for (const double tx : {1.0199, 1.0201}) {
    SCOPED_TRACE(tx);
    const double tz = 9e-5, ty = 1.0 - tx - tz;
    Flash f({ty * y[0] + tx * x[0], ty * y[1] + tx * x[1], ty * y[2] + tx * x[2] + tz});
    flscript::use([&](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
      const double up = call == 1 ? 1.0 + 1e-4 : 1.0;
      const Vec split{k1 * up, k2 * up, ywd / xwd};
      for (std::size_t i = 0; i < 3; ++i) k[i] = split[i];
    });
    f.a.print = 1;
    f.a.gtol = 1e-10;
    lines();
    isoflash::FLS3W1(f.a, 0);
    const std::vector<std::string> out = lines();
    EXPECT_EQ(count(out, " ENTERED FLAS3W"), 1);
    EXPECT_EQ(count(out, "THETAY, THETAX OR THETAZ IS NOT BETWEEN -0.02 AND 1.02"), tx < 1.02 ? 0 : 1);
    EXPECT_EQ(f.a.iffail, tx < 1.02 ? 0 : 1);
    if (tx > 1.02) {
      EXPECT_EQ(flscript::KCALLS.size(), 2U);
    }
  }
}

// The phase decision over scripted K-value sequences, with a tolerance
// base TOLK of 2^-13, so that the relative K changes below are exact: the
// outer loop ends at DKMAX = KTOL = 2 TOLK exactly (one evaluation), the
// single-phase tightening goes on at DKMAX = TOLK (a second pass); a
// liquid stuck at its largest fraction without vapour for five outer
// passes is declared solved, as a vapour stuck without liquid; K-values
// that never settle fail at the 62nd outer iteration (61 iterations, 60
// evaluations: IERR 40, 90 with the failure count below 200).
TEST_F(FreeWaterSteps, PhaseDecisionByScriptedKValues) {
  constexpr double kTolk = 1.0 / 8192.0;
  using Script = flscript::KScript;
  const auto sequence = [](std::vector<Vec> ks) -> Script {
    return [ks](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
      const Vec& v = ks[std::min(static_cast<std::size_t>(call), ks.size()) - 1];
      std::copy(v.begin(), v.end(), k.begin());
    };
  };
  const auto scaled = [](Vec base, double growth) -> Script {
    return [base, growth](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
      for (std::size_t i = 0; i < k.size(); ++i) k[i] = base[i] * (1.0 + growth * call);
    };
  };
  const auto alternating = [](int call, std::span<const double>, std::span<const double>, std::span<double> k,
                              int32_t&) {
    const Vec v = call % 2 == 1 ? Vec{2.2, 0.45, 30.0} : Vec{2.0, 0.5, 30.0};
    std::copy(v.begin(), v.end(), k.begin());
  };
  struct Row {
    const char* what;
    Vec z, k0;  // feed, K-values on entry
    Script script;
    int32_t ierr;
    std::size_t calls;  // K-value evaluations
    int passes;         // tightening passes
    const char* line;   // a trace line expected, or none
  };
  const Row rows[] = {
      {"outer loop at DKMAX = KTOL", {0.4, 0.4, 0.2}, {2.0 - 1.0 / 2048.0, 0.5, 32.0},
       sequence({{2.0, 0.5, 32.0}}), 0, 1, 0, nullptr},
      {"tightening at DKMAX = TOLK", {0.5, 0.49, 0.01}, {64.0 - 1.0 / 128.0, 64.0, 64.0},
       sequence({{64.0 - 1.0 / 128.0, 64.0, 64.0}, {64.0, 64.0, 64.0}}), 0, 3, 2,
       "IPHTYP=1 - SINGLE PHASE VAPOR - ITERATE TO TIGHTEN KVALUES"},
      {"liquid stuck without vapour", {0.5, 0.3, 0.2}, {0.02, 0.01, 0.001}, scaled({0.02, 0.01, 0.001}, 0.1), 0, 5, 0,
       "\"FLIQHC\" IS STUCK, NO VAPOR, DECLARE SOLVED"},
      {"vapour stuck without liquid", {0.5, 0.49, 0.01}, {50.0, 50.0, 50.0}, scaled({50.0, 50.0, 50.0}, 0.1), 0, 8, 3,
       "\"FLIQHC\" IS STUCK, NO HC LIQUID, DECLARE SOLVED"},
      {"K-values that never settle", {0.4, 0.4, 0.2}, {2.0, 0.5, 30.0}, alternating, 90, 60, 0,
       "FLWPH1 - MAXIMUM NUMBER OF OUTER LOOP ITERATIONS"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    flscript::use(r.script);
    Flash f(r.z);
    FwState s(3);
    s.tolk = kTolk;
    s.threshold = 9;  // the failure text on the debug unit, not as a message
    int32_t ierr = -1;
    const std::vector<std::string> out = decide(f, s, r.k0, 1, ierr);
    EXPECT_EQ(ierr, r.ierr);
    EXPECT_EQ(flscript::KCALLS.size(), r.calls);
    EXPECT_EQ(count(out, " ITER1="), r.passes);
    if (r.line != nullptr) {
      EXPECT_EQ(count(out, r.line), 1);
    }
    if (r.ierr == 0) {
      EXPECT_EQ(count(out, " LEAVING FLWPH1 - IERR=0"), 1);
    }
  }
}

// The liquid rebuilt once from the vapour (equation of state 1, K-values
// within a factor of ten so that the conditions count as near-critical,
// all vapour, y = z): x_i = y_i / K_i / S over
// the components other than water whose critical temperature is above T
// (here the first; the second's lies below), 0 for the rest, S their sum
// of y_i / K_i; a sum of 0.01 exactly (0.5 / 50) rebuilds nothing, leaving
// the liquid of the search's all-vapour split, x_i = z_i / K_i. The
// evaluation after the rebuild is the second.
TEST_F(FreeWaterSteps, LiquidRebuiltFromTheVapour) {
  const Vec k{50.0, 20.0, 30.0};
  for (const double z1 : {0.6, 0.5}) {
    SCOPED_TRACE(z1);
    flscript::use(flscript::constant(k));
    Flash f({z1, 0.99 - z1, 0.01});
    f.tc = {500.0, 250.0, 500.0};
    f.a.tc = f.tc;
    f.a.ieos = 1;
    FwState s(3);
    int32_t ierr = -1;
    decide(f, s, {45.0, 20.0, 30.0}, 1, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_GE(flscript::KCALLS.size(), 2u);
    const Vec& x = flscript::KCALLS[1].x;
    const double sum = z1 / k[0];
    Vec want{1.0, 0.0, 0.0};
    if (!(sum > 0.01))
      for (std::size_t i = 0; i < 3; ++i) want[i] = f.z[i] / k[i];
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(x[i], want[i], 1e-12) << i;
    EXPECT_EQ(flscript::KCALLS[1].y, f.z);
  }
}

}  // namespace
