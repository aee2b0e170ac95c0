// The T-P flash dispatcher on method sets the builder writes: its route
// table, the fallback to the general flash after each algorithm's failure,
// the message limits, the call-count wrap, the closing steps (pressure step
// against its closed form, the save area), the comparison mode, the
// pseudo-root lines and the one real-root re-flash, the final trace and the
// checks of its input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "addons/altwater.h"
#include "datamgr/coremem.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "flfixture.h"
#include "isoflash/flwork.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methoddata.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace {

using namespace fltest;
using isoflash::flmsgcnt;
using isoflash::nnflst;
using Calls = std::vector<std::string>;

using Dispatcher = FlashTest;

// Route table: the set, the flash algorithm option (RUNSWITCHES word 41),
// the water fraction of the feed, further switches, the algorithms that
// fail (with their IFFAIL), and the calls made in order.
TEST_F(Dispatcher, RouteTable) {
  struct Case {
    const char* what;
    Set set;
    int32_t option;
    double water;
    int32_t gibbs, electrolyte;
    std::map<std::string, int32_t> fail;
    Calls calls;
  };
  const Case cases[] = {
      {"option 0 counts as 1", kPr, 0, 0.0, 0, 0, {}, {"FLASHT"}},
      {"option 1", kPr, 1, 0.0, 0, 0, {}, {"FLASHT"}},
      {"option 7", kPr, 7, 0.0, 0, 0, {}, {"FLASHT"}},
      // A one-phase answer of the two-phase flash or its Newton try (the
      // recorders leave no vapour) goes to the Gibbs flash's stability
      // analysis when the set's equation allows it and the feed has no free
      // water.
      {"option 2", kPr, 2, 0.0, 0, 0, {}, {"FLASHN", "FLASGB"}},
      {"negative option", kPr, -1, 0.0, 0, 0, {}, {"FLASHN", "FLASGB"}},
      {"comparison", kPr, 3, 0.0, 0, 0, {}, {"FLASHN", "FLASGB", "FLSDIF1", "FLASHT", "FLSDIF2"}},
      {"no water in the feed", kPrWater, 2, 0.0, 0, 0, {}, {"FLASHN", "FLASGB"}},
      {"water 0.9999994", kPrWater, 2, 0.9999994, 0, 0, {}, {"FLS3W1"}},
      {"water 0.99999951: all water", kPrWater, 2, 0.99999951, 0, 0, {}, {"FLASHT"}},
      {"a water component outside the set", kPr, 2, 0.5, 0, 0, {}, {"FLASHN", "FLASGB"}},
      {"liquid-liquid equal to vapour-liquid", kPrLle, 2, 0.0, 0, 0, {}, {"FLAS3P"}},
      {"liquid-liquid different", kPrLle124, 2, 0.0, 0, 0, {}, {"FLASHT"}},
      {"ideal K with liquid-liquid", kIdealLle, 2, 0.0, 0, 0, {}, {"FLASHT"}},
      {"POLYSYH", kPolysyh, 2, 0.0, 0, 0, {}, {"FLASHT"}},
      {"NOPOLYSYH with a polymer method", kNopolysyh, 2, 0.0, 0, 0, {}, {"FLASHN"}},
      {"polymer method", kHsc, 2, 0.0, 0, 0, {}, {"FLASHT"}},
      {"Gibbs switch", kPr, 2, 0.0, 1, 0, {}, {"FLASHT"}},
      {"electrolyte switch", kPr, 2, 0.0, 0, 1, {}, {"EDLFLS"}},
      // Fallbacks.
      {"FLASHN fails, equation of state", kPr, 2, 0.0, 0, 0, {{"FLASHN", 1}}, {"FLASHN", "FLASHC", "FLASGB"}},
      {"both fail", kPr, 2, 0.0, 0, 0, {{"FLASHN", 1}, {"FLASHC", 1}}, {"FLASHN", "FLASHC", "FLASHT"}},
      {"FLASHN fails, ideal K", kIdeal, 2, 0.0, 0, 0, {{"FLASHN", 1}}, {"FLASHN", "FLASHT"}},
      {"FLASHN 111", kPr, 2, 0.0, 0, 0, {{"FLASHN", 111}}, {"FLASHN", "FLASHC", "FLASGB"}},
      {"FLASHN below 0", kPr, 2, 0.0, 0, 0, {{"FLASHN", -1}}, {"FLASHN"}},
      {"FLS3W1 fails", kPrWater, 2, 0.3, 0, 0, {{"FLS3W1", 1}}, {"FLS3W1", "FLASHT"}},
      {"FLAS3P fails", kPrLle, 2, 0.0, 0, 0, {{"FLAS3P", 2}}, {"FLAS3P", "FLASHT"}},
  };
  for (const Case& c : cases) {
    select(c.set);
    simdb::runswitch(41) = c.option;
    simdb::runswitch(45) = c.gibbs;
    addons::PKGWATERMODE = c.electrolyte;
    SPY = Spy{};
    SPY.iffail = c.fail;
    const double w = c.water;
    Flash f({0.5 * (1 - w), 0.3 * (1 - w), w, 0.2 * (1 - w)});
    isoflash::FLASTP(f.a);
    addons::PKGWATERMODE = 0;
    EXPECT_EQ(SPY.calls, c.calls) << c.what;
  }
}

// Failure lines: numbered message 1000000214 for every failure but FLASHN's
// 111; the effective print level decides (the flash timing level 2 raises
// print level 0 to 1).
TEST_F(Dispatcher, FailureLines) {
  struct Case {
    Set set;
    std::map<std::string, int32_t> fail;
    int32_t print, timing, lines;
  };
  const Case cases[] = {{kPr, {{"FLASHN", 1}, {"FLASHC", 1}}, 1, 0, 2},  // "Flash-N - Negative", "FLASHC - NEGATIVE"
                        {kPr, {{"FLASHN", 111}, {"FLASHC", 1}}, 1, 0, 1},
                        {kPr, {{"FLASHN", 111}}, 1, 0, 0},
                        {kIdeal, {{"FLASHN", 1}}, 1, 0, 1},
                        {kPrWater, {{"FLS3W1", 1}}, 1, 0, 1},
                        {kPrWater, {{"FLS3W1", 1}}, 0, 0, 0},
                        {kPrWater, {{"FLS3W1", 1}}, 0, 2, 1},
                        {kPrLle, {{"FLAS3P", 1}}, 1, 0, 1}};
  simdb::runswitch(41) = 2;
  for (const Case& c : cases) {
    select(c.set);
    simdb::runswitch(28) = c.timing;
    SPY = Spy{};
    SPY.iffail = c.fail;
    Flash f({0.3, 0.2, 0.3, 0.2});
    f.a.print = c.print;
    const int32_t before = datamgr::MSGSTATE.ecount, counted = flmsgcnt(1);
    isoflash::FLASTP(f.a);
    EXPECT_EQ(datamgr::MSGSTATE.ecount - before, c.lines) << c.set << " " << c.print;
    EXPECT_EQ(flmsgcnt(1) - counted, c.lines);
  }
  const std::vector<std::string> l = lines();
  EXPECT_EQ(count(l, " ** ERROR ** FLAS3W - Water FLASH ("), 1);
  EXPECT_EQ(count(l, " ** ERROR ** FLAS3P - 3 phase FLASH ("), 1);
  EXPECT_EQ(count(l, "FLASHC - NEGATIVE FLASH ("), 2);
  EXPECT_EQ(count(l, " FLASTP Before  FLASHC - ISEUDI="), 3);
}

// The 200th failure line is the last (unless RUNSWITCHES word 47 lifts the
// limit); the 11th "Skip FLAS3P" line is not written.
TEST_F(Dispatcher, MessageLimits) {
  simdb::runswitch(41) = 2;
  select(kPrWater);
  SPY.iffail = {{"FLS3W1", 1}};
  flmsgcnt(1) = 198;
  const int32_t e0 = datamgr::MSGSTATE.ecount;
  for (int i = 0; i < 3; ++i) {
    Flash f({0.3, 0.2, 0.3, 0.2});
    f.a.print = 1;
    isoflash::FLASTP(f.a);
  }
  EXPECT_EQ(datamgr::MSGSTATE.ecount - e0, 2);
  EXPECT_EQ(flmsgcnt(1), 200);
  simdb::runswitch(47) = 1;
  Flash g({0.3, 0.2, 0.3, 0.2});
  g.a.print = 1;
  isoflash::FLASTP(g.a);
  EXPECT_EQ(datamgr::MSGSTATE.ecount - e0, 3);

  select(kPrLle124);
  (void)lines();
  for (int i = 0; i < 11; ++i) {
    Flash f({0.3, 0.2, 0.3, 0.2});
    f.a.print = 1;
    isoflash::FLASTP(f.a);
  }
  EXPECT_EQ(count(lines(), "Skip FLAS3P since KVAL(VLE) is not the same as KVAL(LLE)"), 10);
  EXPECT_EQ(flmsgcnt(6), 10);
}

// The call count wraps after 999,999,999 into FLMSGCNT word 10.
TEST_F(Dispatcher, CallCountWraps) {
  nnflst() = 999999998;
  Flash f({0.5, 0.5, 0.0, 0.0});
  isoflash::FLASTP(f.a);
  EXPECT_EQ(nnflst(), 999999999);
  EXPECT_EQ(flmsgcnt(10), 0);
  isoflash::FLASTP(f.a);
  EXPECT_EQ(nnflst(), 0);
  EXPECT_EQ(flmsgcnt(10), 1);
}

// The closing steps after a specific algorithm and the exit of the general
// flash give the same pressure step: f P with p = P/6.89478 psia and f =
// 0.05 above 2000 psia, (1000 - p) 5e-5 + 0.1 above 1000, (500 - p) 2e-4 +
// 0.2 above 500, 0.5 - 6e-4 p below; ITPFIX 1 returns T and the caller's
// temperature step.
TEST_F(Dispatcher, PressureStep) {
  const auto f = [](double psia) {
    if (psia > 2000) return 0.05;
    if (psia > 1000) return (1000 - psia) * 5e-5 + 0.1;
    if (psia > 500) return (500 - psia) * 2e-4 + 0.2;
    return 0.5 - 6e-4 * psia;
  };
  for (bool general : {false, true}) {
    spyon(!general);
    simdb::runswitch(41) = general ? 0 : 2;
    for (double psia : {14.7, 250.0, 500.0, 500.0001, 750.0, 1000.0, 1500.0, 2000.0, 2000.0001, 5000.0}) {
      Flash fl({0.5, 0.5, 0.0, 0.0}, 300.0, psia * 6.89478);
      fl.a.itpfix = 2;
      isoflash::FLASTP(fl.a);
      EXPECT_NEAR(fl.a.steps[1], f(psia) * fl.a.p, 1e-12 * fl.a.p) << psia;
      EXPECT_EQ(fl.a.itstep, fl.a.steps[1]);
      EXPECT_EQ(fl.a.itval, fl.a.p);
    }
    Flash fl({0.5, 0.5, 0.0, 0.0}, 310.0, 3447.39);  // 500 psia: 0.2 P
    fl.a.itpfix = 1;
    SPY.iffail = {{"FLASHN", -1}, {"KR", 0}};
    isoflash::FLASTP(fl.a);
    EXPECT_NEAR(fl.a.steps[1], 0.2 * 3447.39, 1e-4);
    EXPECT_EQ(fl.a.itval, 310.0);
    EXPECT_EQ(fl.a.itstep, 30.0);
  }
  // A negative IFFAIL passes unchanged; the package's failure is 1.
  spyon(true);
  simdb::runswitch(41) = 2;
  Flash fl({0.5, 0.5, 0.0, 0.0});
  SPY.iffail = {{"FLASHN", -3}};
  isoflash::FLASTP(fl.a);
  EXPECT_EQ(fl.a.iffail, -3);
  SPY.iffail = {{"EDLFLS", 7}};
  addons::PKGWATERMODE = 1;
  isoflash::FLASTP(fl.a);
  addons::PKGWATERMODE = 0;
  EXPECT_EQ(fl.a.iffail, 1);
  EXPECT_EQ(fl.a.gflsh, 1.0);
  EXPECT_EQ(fl.a.gabs, 1.0);
}

// The save area: written with the save switch up, read back by FLCOPYSTATE.
TEST_F(Dispatcher, SaveArea) {
  const int32_t h = datamgr::ICMGTD(14, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  for (bool general : {false, true}) {
    spyon(!general);
    simdb::runswitch(41) = general ? 0 : 2;
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
    SPY.act = [](TpFlashArgs& a, const std::string&) {
      a.fliqhc = 0.25;
      a.fwater = 0.125;
      a.ftotlq = 0.375;
      a.fvapor = 0.625;
      for (int i = 0; i < 4; ++i) a.k[static_cast<std::size_t>(i)] = 0.5 + i;
    };
    Flash f({0.25, 0.25, 0.25, 0.25}, 321.0, 654.0);
    isoflash::FLASTP(f.a);
    EXPECT_EQ(flashdrv::cflashctl(flashdrv::kCflSaveSwitch), 1);
    double l = 0, w = 0, t = 0, v = 0;
    std::vector<double> k(4);
    isoflash::FLCOPYSTATE(l, w, t, v, 4, k);
    EXPECT_EQ(std::vector<double>({l, w, t, v}), std::vector<double>({0.25, 0.125, 0.375, 0.625}));
    EXPECT_EQ(k, std::vector<double>({0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(datamgr::dw(int64_t{h} + 1), 321.0);
    EXPECT_EQ(datamgr::dw(int64_t{h} + 4), 654.0);
  }
}

// Comparison mode: the general flash starts from exactly the entry values
// (fractions, control words, x, y, K and the work vectors), so its outputs
// equal those of a plain general flash from the same entry.
TEST_F(Dispatcher, ComparisonModeStartsFromTheEntry) {
  // A deterministic stand-in for the general flash: its results are a
  // function of everything it starts from.
  SPY.act = [](TpFlashArgs& a, const std::string& name) {
    if (name == "FLASHN") {
      for (auto v : {a.x, a.y, a.k, a.xstor, a.ystor, a.dx, a.dxold, a.dy, a.dyold, a.xkstor}) v[0] = -7.0;
      a.fvapor = a.fliqhc = a.ftotlq = a.fwater = -7.0;
      a.kxflag = a.kxopt = a.initfl = -7;
      return;
    }
    double s = a.fvapor + 2 * a.fliqhc + 3 * a.ftotlq + 5 * a.fwater + a.kxflag + 7 * a.kxopt + 11 * a.initfl;
    for (auto v : {a.x, a.y, a.k, a.xstor, a.ystor, a.dx, a.dxold, a.dy, a.dyold, a.xkstor})
      for (double e : v) s = 1.5 * s + e;
    a.fvapor = s;
  };
  const auto start = [](Flash& f) {
    for (auto* v : {&f.x, &f.y, &f.k, &f.xs, &f.ys, &f.dx, &f.dxo, &f.dy, &f.dyo, &f.xk})
      for (std::size_t i = 0; i < v->size(); ++i) (*v)[i] = 0.1 * static_cast<double>(i + 1) + 0.01 * static_cast<double>(v->size());
    f.a.fvapor = 0.3;
    f.a.fliqhc = 0.7;
    f.a.ftotlq = 0.7;
    f.a.kxflag = 1;
    f.a.kxopt = 2;
    f.a.initfl = 1;
  };
  Flash plain({0.25, 0.25, 0.25, 0.25}), compared({0.25, 0.25, 0.25, 0.25});
  start(plain);
  start(compared);
  simdb::runswitch(41) = 1;
  isoflash::FLASTP(plain.a);
  simdb::runswitch(41) = 3;
  isoflash::FLASTP(compared.a);
  EXPECT_EQ(SPY.calls, (Calls{"FLASHT", "FLASHN", "FLASGB", "FLSDIF1", "FLASHT", "FLSDIF2"}));
  EXPECT_EQ(compared.a.fvapor, plain.a.fvapor);
  EXPECT_EQ(compared.x, plain.x);
}

// The K-value option of the entry goes to the Newton try, whatever the
// two-phase flash left; what the Newton try leaves is returned.
TEST_F(Dispatcher, NewtonTryStartsFromTheEntryOption) {
  simdb::runswitch(41) = 2;
  SPY.iffail = {{"FLASHN", 1}};
  int32_t seen = -1;
  static int32_t* seenp = nullptr;
  seenp = &seen;
  SPY.act = [](TpFlashArgs& a, const std::string& name) {
    if (name == "FLASHN") a.kxopt = 7;
    if (name == "FLASHC") {
      *seenp = a.kxopt;
      a.kxopt = 9;
    }
  };
  Flash f({0.5, 0.5, 0.0, 0.0});
  f.a.kxopt = 1;
  isoflash::FLASTP(f.a);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(f.a.kxopt, 9);
}

// A phase present at a pseudo root: a block of lines (the largest component
// of the current stream, of the feed without one) and one re-flash with
// real roots (ISEUDI = ISEUDS = 1 during it, 0 after); none for an absent
// phase at a pseudo root.
TEST_F(Dispatcher, PseudoRootsAndTheRealRootReflash) {
  struct Case {
    double fliqhc, fvapor;
    int32_t iseudl, iseudv;
    int flashes;
    const char* line;
  };
  const Case cases[] = {{0.4, 0.6, 0, 1, 2, "Solved at liquid pseudo root."},
                        {0.4, 0.6, 1, 0, 2, "Solved at vapor pseudo root."},
                        {0.4, 0.6, 0, 0, 2, "Solved at vapor and liquid pseudo roots."},
                        {0.0, 1.0, 0, 1, 1, nullptr},
                        {0.4, 0.6, 1, 1, 1, nullptr}};
  static const Case* now = nullptr;
  static std::vector<int32_t> iseudi;
  for (bool stream : {false, true}) {
    if (stream) simdb::SRSET(1, 0);  // FEED: C1 0.1, NC5 0.2, water 0.3, NC8 0.4
    for (const Case& c : cases) {
      now = &c;
      iseudi.clear();
      SPY = Spy{};
      SPY.act = [](TpFlashArgs& a, const std::string&) {
        iseudi.push_back(propmethods::METHODDATA.iseudi);
        a.fliqhc = now->fliqhc;
        a.fvapor = now->fvapor;
        propmethods::METHODDATA.iseudl = now->iseudl;  // the same on the re-flash: one re-flash only
        propmethods::METHODDATA.iseudv = now->iseudv;
      };
      Flash f({0.5, 0.2, 0.0, 0.3});
      f.a.print = 1;
      isoflash::FLASTP(f.a);
      EXPECT_EQ(static_cast<int>(SPY.calls.size()), c.flashes) << c.fliqhc << c.iseudl << c.iseudv;
      EXPECT_EQ(iseudi.back(), c.flashes == 2 ? 1 : 0);
      EXPECT_EQ(propmethods::METHODDATA.iseudi, 0);
      const std::vector<std::string> l = lines();
      EXPECT_EQ(count(l, "Using REAL roots ..........:"), c.flashes - 1);
      if (c.line != nullptr) {
        EXPECT_EQ(count(l, c.line), 1);
        EXPECT_EQ(count(l, stream ? "COMP(4)=" : "COMP(1)="), 1);
      }
    }
  }
}

// The final trace: the phase line of every label.
TEST_F(Dispatcher, PhaseLabels) {
  struct Case {
    Set set;
    double fvapor, fliqhc, fwater, mp1, mp2;
    const char* label;
  };
  const Case cases[] = {{kPr, 1.0, 0.0, 0.0, -1, -1, "All Vapor."},
                        {kPr, 0.5, 0.5, 0.0, -1, -1, "VAPOR AND LIQUID"},
                        {kPrWater, 0.5, 0.5, 0.0, -1, -1, "VAPOR AND HC LIQUID"},
                        {kPrWater, 0.5, 0.0, 0.5, -1, -1, "VAPOR AND WATER"},
                        {kPrWater, 0.4, 0.3, 0.3, -1, -1, "VAPOR AND HC LIQUID AND WATER"},
                        {kPrLle, 0.5, 0.5, 0.0, 1.0, 0.0, "VAPOR AND LIQUID"},
                        {kPrLle, 0.5, 0.5, 0.0, 0.6, 0.4, "VAPOR AND LIQUID 1 AND LIQUID 2"},
                        {kPr, 0.0, 1.0, 0.0, -1, -1, "ALL LIQUID"},
                        {kPrWater, 0.0, 1.0, 0.0, -1, -1, "ALL HC LIQUID"},
                        {kPrWater, 0.0, 0.0, 1.0, -1, -1, "ALL WATER"},
                        {kPrWater, 0.0, 0.5, 0.5, -1, -1, "HC LIQUID AND WATER"},
                        {kPrLle, 0.0, 1.0, 0.0, -1, -1, "All Liquid."},
                        {kPrLle, 0.0, 1.0, 0.0, 0.3, 0.7, "Liquid 1 and Liquid 2."}};
  static const Case* now = nullptr;
  for (const Case& c : cases) {
    select(c.set);
    now = &c;
    SPY.act = [](TpFlashArgs& a, const std::string&) {
      a.fvapor = now->fvapor;
      a.fliqhc = now->fliqhc;
      a.fwater = now->fwater;
      a.ftotlq = now->fliqhc + now->fwater;
      kvalfug::TWOLIQREC.fracl1 = now->mp1;
      kvalfug::TWOLIQREC.fracl2 = now->mp2;
    };
    Flash f({0.5, 0.2, 0.0, 0.3});
    f.a.print = 1;
    isoflash::FLASTP(f.a);
    const std::vector<std::string> l = lines();
    EXPECT_EQ(count(l, std::string("    ** ") + c.label + " **"), 1) << c.label;
    EXPECT_EQ(count(l, "FLASTP- MPFRC1="), c.set == kPrLle ? 1 : 0);
    EXPECT_EQ(count(l, "FLASTP- FLIQHC="), c.set == kPrWater ? 1 : 0);
  }
}

// Bad input ends the flash before any algorithm runs: IFFAIL 1 and one
// failure line naming what is wrong.
TEST_F(Dispatcher, BadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> z;
    double t, p;
    int32_t ncomp, nflash;
    const char* reason;
    double gtol = 0.0;
  };
  const Case cases[] = {{{0.5, 0.5}, 0.0, 100.0, 0, 0, "TEMPERATURE NOT A POSITIVE NUMBER"},
                        {{0.5, 0.5}, -5.0, 100.0, 0, 0, "TEMPERATURE NOT A POSITIVE NUMBER"},
                        {{0.5, 0.5}, nan, 100.0, 0, 0, "TEMPERATURE NOT A POSITIVE NUMBER"},
                        {{0.5, 0.5}, inf, 100.0, 0, 0, "TEMPERATURE NOT A POSITIVE NUMBER"},
                        {{0.5, 0.5}, 300.0, 0.0, 0, 0, "PRESSURE NOT A POSITIVE NUMBER"},
                        {{0.5, 0.5}, 300.0, nan, 0, 0, "PRESSURE NOT A POSITIVE NUMBER"},
                        {{0.5, 0.5}, 300.0, inf, 0, 0, "PRESSURE NOT A POSITIVE NUMBER"},
                        {{1.1, -0.1}, 300.0, 100.0, 0, 0, "FEED FRACTION NEGATIVE OR NOT A NUMBER"},
                        {{nan, 0.5}, 300.0, 100.0, 0, 0, "FEED FRACTION NEGATIVE OR NOT A NUMBER"},
                        {{0.0, 0.0}, 300.0, 100.0, 0, 0, "FEED SUMS TO ZERO"},
                        {{0.5, 0.5}, 300.0, 100.0, 0, 2, "COMPONENT COUNT OUT OF RANGE"},
                        {{0.5, 0.5}, 300.0, 100.0, 2, 301, "COMPONENT COUNT OUT OF RANGE"},
                        {{0.5, 0.5}, 300.0, 100.0, 2, 3, "VECTOR SHORTER THAN THE COMPONENT COUNT"},
                        {{0.5, 0.5}, 300.0, 100.0, 0, 0, "GTOL NEGATIVE OR NOT A NUMBER", nan},
                        {{0.5, 0.5}, 300.0, 100.0, 0, 0, "GTOL NEGATIVE OR NOT A NUMBER", -1e-5}};
  for (const Case& c : cases) {
    Flash f(c.z, c.t, c.p);
    if (c.ncomp != 0 || c.nflash != 0) {
      f.a.ncomp = c.ncomp;
      f.a.nflash = c.nflash;
    }
    f.a.print = 1;
    f.a.gtol = c.gtol;
    SPY = Spy{};
    const int32_t before = datamgr::MSGSTATE.ecount;
    isoflash::FLASTP(f.a);
    EXPECT_EQ(f.a.iffail, 1) << c.reason;
    EXPECT_TRUE(SPY.calls.empty()) << c.reason;
    EXPECT_EQ(datamgr::MSGSTATE.ecount - before, 1) << c.reason;
    const std::vector<std::string> l = lines();
    EXPECT_EQ(count(l, std::string("FLASTP - BAD INPUT, ") + c.reason), 1) << c.reason;
  }
}

}  // namespace
