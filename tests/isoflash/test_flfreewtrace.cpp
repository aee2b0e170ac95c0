// The trace of the flash with free water: the lines each print level
// writes for a wet feed split into vapour, hydrocarbon liquid and water,
// the numbers its closing lines state, the tables of the two-phase
// results, the line of the first pass on a saved state, and the quiet
// failure of the two-phase results.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgargs.h"
#include "datamgr/workarray.h"
#include "flfixture.h"
#include "fwfixture.h"
#include "flscript.h"
#include "isoflash/flfreew.h"
#include "isoflash/fls3rg.h"
#include "isoflash/flwork.h"
#include "propmethods/thsethead.h"

namespace {

using Vec = std::vector<double>;
using fltest::Flash;
using isoflash::FwState;

using fltest::kXwd;
using fltest::kYwd;

class FreeWaterTrace : public fltest::FreeWaterTest {
 protected:
  // The lines that start with head.
  static int starting(const std::vector<std::string>& lines, const std::string& head) {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(head, 0) == 0 ? 1 : 0;
    return n;
  }
  // The numbers after head in the last line that starts with it.
  static Vec numbers(const std::vector<std::string>& lines, const std::string& head) {
    Vec v;
    for (const std::string& l : lines) {
      if (l.rfind(head, 0) != 0) continue;
      v.clear();
      std::istringstream in(l.substr(head.size()));
      for (double d = 0.0; in >> d;) v.push_back(d);
    }
    return v;
  }
  // The last line that starts with head.
  static std::string last(const std::vector<std::string>& lines, const std::string& head) {
    std::string found;
    for (const std::string& l : lines)
      if (l.rfind(head, 0) == 0) found = l;
    return found;
  }
  // The line after the last one that starts with head.
  static std::string after(const std::vector<std::string>& lines, const std::string& head) {
    std::string next;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].rfind(head, 0) == 0) next = lines[i + 1];
    return next;
  }
};

// A feed made of a vapour, a hydrocarbon liquid and water at 0.3, 0.5 and
// 0.2 with K = (5, 0.2, YWD/XWD): the flash goes through its first pass, the
// estimate, the phase decision and the three-phase split. Each line is
// written from the print level given (FLS3W2 and FLWONE see level 0 below
// 2), the first-pass table at level 3 only, the closing tables at level 2
// with the water's row alone.
TEST_F(FreeWaterTrace, LinesOfEachPrintLevelForAWetFeed) {
  const double k1 = 5.0, k2 = 0.2;
  const double y2 = ((1.0 - kXwd) - (1.0 - kYwd) / k1) / (1.0 / k2 - 1.0 / k1), y1 = 1.0 - kYwd - y2;
  const Vec y{y1, y2, kYwd}, x{y1 / k1, y2 / k2, kXwd};
  const Vec z{0.3 * y[0] + 0.5 * x[0], 0.3 * y[1] + 0.5 * x[1], 0.3 * y[2] + 0.5 * x[2] + 0.2};
  struct Line {
    const char* head;
    int from;   // the print level from which it is written
    int only;   // written at this level alone (0: from `from` on)
  };
  const Line table[] = {
      {" ENTERED FLS3W1 T=", 1, 0},
      {"AFTER FLS3W2 - IIGO=", 2, 0},
      {" FV=", 2, 0},
      {" ENTERED FLS3W2 T=", 2, 0},
      {" FLS3W2- 1930  YWD= ", 2, 0},
      {" KXITER =", 3, 3},
      {" FLS3W1- YWD=", 2, 0},
      {" FLS3W1-  COMP            FEED          XKVALU", 2, 0},
      {"AFTER FLS3W2 - N0CV=", 2, 0},
      {" FLS3W1-  COMP               Y            XLIQ", 2, 0},
      {" FLS3W1-  EVAPOR ELIQHC EWATER=", 2, 0},
      {" FLS3W1-  ETOTLQ=ELIQHC+EWATER=", 2, 0},
      {"AFTER FLWPH1 - IERR3=", 2, 0},
      {"  THETA Y X Z =", 1, 0},
      {" ENTERED FLAS3W", 1, 0},
      {" XWD =", 2, 0},
      {" -100-- ITER =", 3, 0},
      {" ###### ITER = ", 3, 0},
      {" THETAX = ", 3, 0},
      {" SUM1   = ", 3, 0},
      {" NORM  = ", 3, 0},
      {" D1     = ", 3, 0},
      {" XL     = ", 3, 0},
      {" COMP              Y               X               Z", 4, 0},
      {" COMP         XKVALU             KXY             KZY", 4, 0},
      {" ITER    THETAY", 3, 0},
      {" ITER=", 1, 0},
      {" CHANGE IN THETAS", 2, 0},
      {"IN   Y X Z =", 2, 0},
      {"OUT  Y X Z =", 2, 0},
      {"DIFF Y X Z =", 2, 0},
      {"REL  Y X Z =", 2, 0},
      {" LEAVING FLAS3W - IERR=0", 1, 0},
      {"AFTER FLAS3W - IERR3=0", 2, 0},
      {" FLS3W1- THETAY THETAX THETAZ =", 2, 0},
      {"IFFAIL=0", 2, 0},
      {" FLS3W1-  FVAPOR FLIQHC FWATER=", 2, 0},
      {" FLS3W1-  FTOTLQ=FLIQHC+FWATER=", 2, 0},
      {"  SUM=", 2, 0},
      {" LEAVING FLS3W1 - IFFAIL=0", 1, 0},
  };
  for (const int32_t print : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(print);
    flscript::use(flscript::constant({k1, k2, kYwd / kXwd}));
    Flash f(z);
    f.a.print = print;
    f.a.gtol = 1e-10;
    f.a.ieos = 7;
    f.a.itpfix = 2;
    lines();
    isoflash::FLS3W1(f.a, 9);
    const std::vector<std::string> out = lines();
    ASSERT_EQ(f.a.iffail, 0);
    EXPECT_NEAR(f.a.fwater, 0.2, 1e-7);
    if (print == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    for (const Line& l : table) {
      const bool written = l.only != 0 ? print == l.only : print >= l.from;
      EXPECT_EQ(starting(out, l.head) > 0, written) << l.head;
    }
    if (print < 2) continue;
    // The entry line of the first pass names the iterated variable and the
    // equation-of-state switch.
    EXPECT_NE(last(out, " ENTERED FLS3W2 T=").find(" ITPFIX=2  IEOS=7 "), std::string::npos);
    // The closing lines state the flash's own numbers.
    const Vec ftot = numbers(out, " FLS3W1-  FTOTLQ=FLIQHC+FWATER=");
    ASSERT_EQ(ftot.size(), 1u);
    EXPECT_NEAR(ftot[0], f.a.fliqhc + f.a.fwater, 1e-7);
    const Vec est = numbers(out, " FLS3W1-  EVAPOR ELIQHC EWATER="), etot = numbers(out, " FLS3W1-  ETOTLQ=ELIQHC+EWATER=");
    ASSERT_EQ(est.size(), 3u);
    ASSERT_EQ(etot.size(), 1u);
    EXPECT_NEAR(etot[0], est[1] + est[2], 1e-7);
    double sy = 0.0, sx = 0.0, d = 0.0;
    isoflash::FLSUMDIFF(3, f.y, f.x, sy, sx, d);
    const Vec sums = numbers(out, "  SUM=");
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_NEAR(sums[0], sy, 1e-7);
    EXPECT_NEAR(sums[1], sx, 1e-7);
    // DIFF is IN - OUT, REL that over IN.
    const Vec in = numbers(out, "IN   Y X Z ="), now = numbers(out, "OUT  Y X Z ="), diff = numbers(out, "DIFF Y X Z ="),
              rel = numbers(out, "REL  Y X Z =");
    ASSERT_EQ(diff.size(), 3u);
    ASSERT_EQ(rel.size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(diff[j], in[j] - now[j], 1e-7) << j;
      EXPECT_NEAR(rel[j], (in[j] - now[j]) / in[j], 1e-6) << j;
    }
    // The closing tables: the water's row alone at print level 2.
    const std::string row = after(out, " FLS3W1-  COMP               Y            XLIQ");
    EXPECT_EQ(row.substr(0, 5), print == 2 ? "    3" : "    1") << row;
    EXPECT_EQ(after(out, " FLS3W1-  COMP            FEED          XKVALU").substr(0, 5), print == 2 ? "    3" : "    1");
    // The K-value row of water: its feed and YWD/XWD.
    if (print == 2) {
      std::istringstream r(after(out, " FLS3W1-  COMP            FEED          XKVALU"));
      int c = 0;
      double zw = 0.0, kw = 0.0;
      r >> c >> zw >> kw;
      EXPECT_NEAR(zw, z[2], 1e-7 * z[2]);
      EXPECT_NEAR(kw, kYwd / kXwd, 1e-6);
    }
  }
}

// The two-phase results' tables (print level 3) on K = (3, 0.5) without
// water: before the first pass the split's compositions and K-values, after
// each split its compositions and their sums, after each later pass the
// phases and the K-values against those of the pass before.
TEST_F(FreeWaterTrace, TablesOfTheTwoPhaseResults) {
  for (const int32_t print : {1, 2, 3}) {
    SCOPED_TRACE(print);
    flscript::use(flscript::constant({3.0, 0.5, 20.0}));
    Flash f({0.5, 0.5, 0.0});
    f.y = f.x = {0.5, 0.5, 0.0};
    f.a.print = print;
    FwState s(3);
    s.zc = f.z;
    int32_t region = isoflash::kRegionYX, path = 0;
    double teta = 0.0;
    lines();
    isoflash::FLWTWO(f.a, s, teta, region, path);
    const std::vector<std::string> out = lines();
    ASSERT_EQ(path, isoflash::kFwSolved);
    const int passes = static_cast<int>(flscript::KCALLS.size());
    EXPECT_EQ(starting(out, " FLWTWO- VAPOR AND LIQUID"), print >= 2 ? 1 : 0);
    EXPECT_EQ(starting(out, " FLWTWO-  COMP      YD= VAPOR      XD= LIQ1     ZD= WATER      XKVALU"),
              print >= 3 ? 1 : 0);
    EXPECT_EQ(starting(out, "  TOP OF LOOP - ITERK="), print >= 3 ? passes : 0);
    EXPECT_EQ(starting(out, " SUM="), print >= 3 ? passes : 0);
    EXPECT_EQ(starting(out, " COMP        Y PHASE     X PHASE"), print >= 3 ? passes - 1 : 0);
    EXPECT_EQ(starting(out, " COMP         KXYOLD   XKD= KVALUE  REL DIFFERENCE"), print >= 3 ? passes - 1 : 0);
    if (print < 3) continue;
    // The sums of the last split's phases, and its rows: components 1 and 2.
    const Vec sums = numbers(out, " SUM=");
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_NEAR(sums[0], s.yd[0] + s.yd[1] + s.yd[2], 1e-7);
    EXPECT_NEAR(sums[1], s.xd[0] + s.xd[1] + s.xd[2], 1e-7);
    std::istringstream r(after(out, " COMP         KXYOLD   XKD= KVALUE  REL DIFFERENCE"));
    int c = 0;
    double old = 0.0, now = 0.0, rel = -1.0;
    r >> c >> old >> now >> rel;
    EXPECT_EQ(c, 1);
    EXPECT_EQ(now, 3.0);
    EXPECT_EQ(rel, 0.0);  // constant K-values
  }
}

// The quiet failure (print level below the message threshold) leaves no
// phase fractions; the failure with a message keeps those of entry.
TEST_F(FreeWaterTrace, QuietFailureOfTheTwoPhaseResultsClearsTheFractions) {
  struct Case {
    int32_t region, threshold;
    bool kfails;
    int32_t path;
  };
  for (const Case c : {Case{isoflash::kRegionY, 2, false, isoflash::kFwQuiet},
                       Case{isoflash::kRegionYX, 2, true, isoflash::kFwQuiet},
                       Case{isoflash::kRegionYX, 0, true, isoflash::kFwFailed}}) {
    SCOPED_TRACE(std::to_string(c.region) + " " + std::to_string(c.threshold));
    flscript::use([fails = c.kfails](int, std::span<const double>, std::span<const double>, std::span<double> k,
                                     int32_t& status) {
      k[0] = 3.0;
      k[1] = 0.5;
      k[2] = 20.0;
      status = fails ? 1 : 0;
    });
    Flash f({0.5, 0.5, 0.0});
    f.y = f.x = {0.5, 0.5, 0.0};
    f.a.fvapor = f.a.fliqhc = f.a.ftotlq = 0.5;
    f.a.fwater = 0.25;
    FwState s(3);
    s.zc = f.z;
    s.threshold = c.threshold;
    int32_t region = c.region, path = 0;
    double teta = 0.0;
    isoflash::FLWTWO(f.a, s, teta, region, path);
    EXPECT_EQ(path, c.path);
    const bool quiet = c.path == isoflash::kFwQuiet;
    EXPECT_EQ(f.a.fvapor, quiet ? 0.0 : 0.5);
    EXPECT_EQ(f.a.fliqhc, quiet ? 0.0 : 0.5);
    EXPECT_EQ(f.a.ftotlq, quiet ? 0.0 : 0.5);
    EXPECT_EQ(f.a.fwater, quiet ? 0.0 : 0.25);
  }
}

// The first pass on a saved state (K = (2, 0.5) on z = (0.5, 0.5): V =
// 0.5) writes, after the balance, the line of its K/R pass: the pass 0, the
// balance's root steps, the change of the K-values from those of the pass
// before (XKSTOR, cleared: every K changed) and the fractions.
TEST_F(FreeWaterTrace, FirstPassLineOnASavedState) {
  int32_t h = datamgr::ICMGTD(13, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  const Vec saved{0.5, 0.0, 0.5, 0.5, 2.0, 0.5, 1.0};  // FLIQHC, FWATER, FTOTLQ, FVAPOR, K
  for (std::size_t i = 0; i < saved.size(); ++i) datamgr::set_dw(int64_t{h} + 7 + static_cast<int64_t>(i), saved[i]);
  flscript::use(flscript::constant({2.0, 0.5, 1.0}));
  Flash f({0.5, 0.5, 0.0});
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  f.vr = {0.9};
  f.lr = {0.01};
  f.a.vaprec = f.vr;
  f.a.liqrec = f.lr;
  int32_t iigo = 0;
  lines();
  isoflash::FLS3W2(f.a, 2, iigo);
  const std::vector<std::string> out = lines();
  datamgr::CMFRER(h);
  EXPECT_EQ(iigo, 1);
  EXPECT_EQ(starting(out, "  K/R ITER"), 1);
  const std::string tp = after(out, "  K/R ITER");
  ASSERT_EQ(tp.rfind("TP 0/", 0), 0u) << tp;
  // Pass 0, no root step (the saved fraction is the root), K changed: "0/0/0/1/1/1".
  EXPECT_EQ(tp.substr(0, 15), "TP 0/0/0/1/1/1 ") << tp;
  std::istringstream in(tp.substr(15));
  double dkpct = 0.0, avg = 0.0, zv = 0.0, zl = 0.0, fl = 0.0, fw = 0.0, fv = 0.0;
  in >> dkpct >> avg >> zv >> zl >> fl >> fw >> fv;
  EXPECT_NEAR(dkpct, 1.0, 1e-7);
  EXPECT_EQ(avg, 0.5);
  EXPECT_NEAR(zv, 0.9, 1e-7);
  EXPECT_NEAR(zl, 0.01, 1e-9);
  EXPECT_NEAR(fv, 0.5, 1e-7);
  // The balance's header and row at print level 2, its table not (level 4).
  EXPECT_EQ(starting(out, "  IRITER          FLIQHC"), 1);
  EXPECT_EQ(starting(out, " COMP            FEED"), 0);
}

}  // namespace
