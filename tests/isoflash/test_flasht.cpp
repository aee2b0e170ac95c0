// The general flash on method sets the builder writes: its route choice
// (electrolyte package, polymer hook, Gibbs flash, ideal-restart flash, the
// K/R scheme), the polymer hook of this library taking no route, the exit
// (pressure step, save area, debug records, timing) and the reset of the
// hard-sphere-chain kernels' cached temperature.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addons/altwater.h"
#include "datamgr/timing.h"
#include "flfixture.h"
#include "isoflash/flset.h"
#include "propmethods/methodset.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/tmhardsph.h"
#include "kvalfug/twoliq.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"

namespace {

using namespace fltest;
using Calls = std::vector<std::string>;

class GeneralFlash : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    spyon(false);
  }
};

// Route table: the set, the switches and the water of the feed, the
// routes that fail, and the calls made.
TEST_F(GeneralFlash, RouteTable) {
  struct Case {
    const char* what;
    Set set;
    int32_t gibbs, option, electrolyte;
    double water;
    std::map<std::string, int32_t> fail;
    Calls calls;
    int32_t iffail;
  };
  const Case cases[] = {
      // A one-phase answer of the scheme (the recorder leaves no vapour) goes
      // to the Gibbs flash's stability analysis, except with water in the
      // feed, for a method the analysis cannot evaluate and on failure.
      {"own scheme", kPr, 0, 0, 0, 0.0, {}, {"KR", "FLASGB"}, 0},
      {"electrolyte", kPr, 1, 1000, 1, 0.0, {}, {"EDLFLS"}, 0},
      {"electrolyte fails", kPr, 0, 0, 1, 0.0, {{"EDLFLS", 3}}, {"EDLFLS"}, 1},
      {"Gibbs", kPr, 1, 0, 0, 0.0, {}, {"FLASGB"}, 0},
      {"Gibbs fails: final", kPr, 1, 0, 0, 0.0, {{"FLASGB", 4}}, {"FLASGB"}, 4},
      {"Gibbs with free water", kPrWater, 1, 0, 0, 0.2, {}, {"KR"}, 0},
      {"Gibbs, water set, dry feed", kPrWater, 1, 0, 0, 0.0, {}, {"FLASGB"}, 0},
      {"ideal restart", kPr, 0, 1000, 0, 0.0, {}, {"FLASHP"}, 0},
      {"ideal restart, option 2002", kPr, 0, 2002, 0, 0.0, {}, {"FLASHP"}, 0},
      {"ideal restart fails", kPr, 0, 1000, 0, 0.0, {{"FLASHP", 5}}, {"FLASHP", "KR", "FLASGB"}, 0},
      {"ideal restart with free water", kPrWater, 0, 1000, 0, 0.2, {}, {"KR"}, 0},
      {"polymer set, no hook", kPolysyh, 1, 0, 0, 0.0, {}, {"FLASGB"}, 0},
      {"polymer method, no hook", kHsc, 0, 0, 0, 0.0, {}, {"KR"}, 0},
      {"the K/R scheme fails", kPr, 0, 0, 0, 0.0, {{"KR", 1}}, {"KR"}, 1},
  };
  const std::filesystem::path second = dir / ("unit2-" + std::to_string(::getpid()));
  ASSERT_EQ(platform::open_sequential(62, second.string(), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  for (const Case& c : cases) {
    select(c.set);
    simdb::runswitch(45) = c.gibbs;
    simdb::runswitch(41) = c.option;
    addons::PKGWATERMODE = c.electrolyte;
    SPY = Spy{};
    SPY.iffail = c.fail;
    const double w = c.water;
    Flash f({0.5 * (1 - w), 0.3 * (1 - w), w, 0.2 * (1 - w)});
    isoflash::FLASHT(f.a);
    addons::PKGWATERMODE = 0;
    EXPECT_EQ(SPY.calls, c.calls) << c.what;
    EXPECT_EQ(f.a.iffail, c.iffail) << c.what;
  }
  // The failure lines of the Gibbs and ideal-restart flashes, on both units.
  platform::close_unit(62, true);
  std::vector<std::string> two;
  std::ifstream in(second);
  for (std::string line; std::getline(in, line);) two.push_back(line);
  const std::vector<std::string> one = lines();
  for (const auto& l : {one, two}) {
    EXPECT_EQ(count(l, " ****  FLASGB  -  GIBBS  FLASH FAILED ****"), 1);
    EXPECT_EQ(count(l, " ****  FLASHP  -  POS  FLASH FAILED ****"), 1);
  }
}

// The library's polymer hook keeps no phase: the flash goes on with its own
// scheme instead of returning the caller's compositions as solved. A hook
// that keeps phases takes the route; its failure skips the exit; with two
// liquids kept the starting liquids are built (not available yet: the
// scheme then runs). Missing critical constants read 1000 K, 500 kPa and 0
// in the hook's copies only.
TEST_F(GeneralFlash, PolymerHook) {
  select(kHsc);
  Flash plain({0.4, 0.3, 0.0, 0.3});
  plain.a.x[0] = 0.123;
  isoflash::FLASHT(plain.a);
  EXPECT_EQ(SPY.calls, Calls{"KR"});

  struct Hook {
    int32_t kept, iffail;
  };
  static Hook hook{};
  static std::vector<double> tcseen;
  FLALGOS.hook = [](addons::FlashtHookCall& c) {
    SPY.calls.push_back("HOOK");
    c.nliqkept = hook.kept;
    c.iffail = hook.iffail;
    c.liquid1 = 0.7;
    c.liquid2 = 0.3;
    c.ftotlq = 0.6;
    tcseen.assign(c.tc.begin(), c.tc.end());
  };
  const int32_t tcpos = simdb::COMPDIR.realpos[propmethods::kCompTc - 1];
  const double tc2 = datamgr::dw(int64_t{tcpos} + 2);
  datamgr::set_dw(int64_t{tcpos} + 2, -1.5e35);  // component 2 without a critical temperature
  struct Case {
    Set set;
    Hook h;
    Calls calls;
    bool exit;
    double mpfrc1;
  };
  const Case cases[] = {{kHsc, {0, 0}, {"HOOK", "KR"}, true, -5.0},
                        {kHsc, {1, 0}, {"HOOK"}, true, -5.0},
                        {kHsc, {1, 2}, {"HOOK"}, false, -5.0},
                        {kHsc, {1, -1}, {"HOOK", "KR"}, true, -5.0},
                        {kPolysyh, {2, 0}, {"HOOK"}, true, -5.0},  // one liquid asked for: no second liquid
                        {kPrLle, {0, 0}, {"KR", "FLASGB"}, true, -5.0},  // not a polymer set
                        {kNopolysyh, {1, 0}, {"KR"}, true, -5.0}};
  for (const Case& c : cases) {
    select(c.set);
    hook = c.h;
    SPY = Spy{};
    kvalfug::TWOLIQREC.fracl1 = -5.0;
    Flash f({0.4, 0.3, 0.0, 0.3});
    f.a.itpfix = 2;
    isoflash::FLASHT(f.a);
    EXPECT_EQ(SPY.calls, c.calls) << c.set << " " << c.h.kept << " " << c.h.iffail;
    EXPECT_EQ(f.a.steps[1] > 0.0, c.exit) << c.set << " " << c.h.kept;
    EXPECT_EQ(kvalfug::TWOLIQREC.fracl1, c.mpfrc1);
    if (c.h.kept == 1 && c.h.iffail == 0 && c.set == kHsc) {
      EXPECT_EQ(f.a.fliqhc, 0.6);  // the total liquid of the split
      EXPECT_EQ(f.a.fwater, 0.0);
    }
  }
  ASSERT_EQ(tcseen.size(), 4u);
  EXPECT_EQ(tcseen[1], 1000.0);
  EXPECT_NEAR(tcseen[0], 190.56, 1e-9);  // methane's own value (data/components.tsv)
  EXPECT_EQ(datamgr::dw(int64_t{tcpos} + 2), -1.5e35);  // the component data keep theirs
  datamgr::set_dw(int64_t{tcpos} + 2, tc2);

  // Two liquids asked for (a liquid-liquid method) and kept: their shares
  // go to the stream, then the starting liquids (not available yet: the
  // scheme runs); one kept: no second liquid.
  select(kHsc);
  propmethods::methlist(2) = 504;
  for (int32_t kept : {2, 1}) {
    hook = {kept, 0};
    SPY = Spy{};
    SPY.iffail = {{"FLLLSTART", 1}};
    Flash f({0.4, 0.3, 0.0, 0.3});
    isoflash::FLASHT(f.a);
    EXPECT_EQ(SPY.calls, kept == 2 ? (Calls{"HOOK", "FLLLSTART", "KR"}) : (Calls{"HOOK"}));
    EXPECT_EQ(kvalfug::TWOLIQREC.fracl1, kept == 2 ? 0.7 : -1.0);
    EXPECT_EQ(kvalfug::TWOLIQREC.fracl2, kept == 2 ? 0.3 : -1.0);
  }
  propmethods::methlist(2) = isoflash::kNoMethod;
}

// The exit: debug records of the feed, vapour and liquid at flash debug
// level 2, the leave lines of the flash timing levels, the K-value
// statistics under the timing level, and the cached reduced temperature of
// the hard-sphere-chain kernels cleared at the entry.
TEST_F(GeneralFlash, ExitRecordsAndTiming) {
  kvalfug::HSCTCACHE.tstar = 5.0;
  SPY.act = [](TpFlashArgs& a, const std::string&) {
    kvalfug::KCALLAREA.calls += 5;  // the K-value calls of the scheme
    a.fvapor = 0.25;
    a.fliqhc = 0.75;
    a.ftotlq = 0.75;
  };
  simdb::runswitch(66) = 2;
  simdb::runswitch(28) = 3;
  simdb::runswitch(27) = 1;
  datamgr::TIMETABLE.kctotcalls = 0;
  datamgr::TIMETABLE.kcmaxcalls = 0;
  isoflash::nnflst() = 12;
  Flash f({0.4, 0.3, 0.0, 0.3});
  f.a.trate = 2.0;
  isoflash::FLASHT(f.a);
  isoflash::FLASHT(f.a);
  EXPECT_EQ(kvalfug::HSCTCACHE.tstar, 0.0);
  EXPECT_EQ(datamgr::TIMETABLE.kctotcalls, 10);
  EXPECT_EQ(datamgr::TIMETABLE.kcmaxcalls, 5);
  const std::vector<std::string> l = lines();
  EXPECT_EQ(count(l, "ENTERED FLASHT T="), 2);
  EXPECT_EQ(count(l, "      FVAPOR = 0.25"), 2);
  EXPECT_EQ(count(l, "      FWATER ="), 0);  // no free water in the set
  EXPECT_EQ(count(l, "PROP STREAM="), 6);
  EXPECT_EQ(count(l, "PROP STREAM= 12 ,* NNFLST"), 2);
  EXPECT_EQ(count(l, "PROP STREAM= 12VAP ,* NNFLST"), 2);
  EXPECT_EQ(count(l, "PROP STREAM= 12LIQ ,* NNFLST"), 2);
  EXPECT_EQ(count(l, "$ KV="), 0);  // the records carry no K-value comments
  EXPECT_EQ(count(l, "RATE(KGMOLE/SEC) =0.5"), 2);
  EXPECT_EQ(count(l, "RATE(KGMOLE/SEC) =1.5"), 2);
  EXPECT_EQ(count(l, "LEAVE FLASH-- KCALCS5 T300 P1000 HC/F0.75"), 2);
}

}  // namespace
