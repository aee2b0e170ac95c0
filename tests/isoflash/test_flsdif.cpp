// The comparison of two flash results: the worked pairs of agreement,
// settled phases, the three fractions of a result with a liquid-liquid
// method, the report with its history lines, and its limit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"

namespace {

using namespace fltest;
using isoflash::flmsgcnt;

std::vector<std::string> g_sink;
void sink(std::string_view s) { g_sink.emplace_back(s); }

// A result: FLIQHC, FWATER, FVAPOR, MPFRC1, MPFRC2.
using Result = std::array<double, 5>;

class Comparison : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    isoflash::set_flsink_observer(sink);
    g_sink.clear();
  }
  void TearDown() override {
    isoflash::set_flsink_observer(nullptr);
    FlashTest::TearDown();
  }
  // Pass 1 with the first algorithm's result, pass 2 with the general
  // flash's; true when a report was issued.
  bool compare(const Result& first, const Result& general, int32_t llcode = isoflash::kNoMethod,
               int32_t algorithm = 1, int32_t print = 0) {
    const std::vector<double> z{0.25, 0.25, 0.0, 0.5};
    std::array<double, 5> kept{-9, -9, -9, -9, -9};
    auto call = [&](int32_t pass, const Result& r) {
      isoflash::FLSDIF({.pass = pass, .algorithm = algorithm, .print = print, .unit = 61, .limit = 200,
                        .llcode = llcode, .nflash = 4, .ncomp = 4, .z = z, .t = 300.0, .p = 1000.0,
                        .fliqhc = r[0], .fwater = r[1], .fvapor = r[2], .mpfrc1 = r[3], .mpfrc2 = r[4],
                        .kept = kept});
    };
    call(1, first);
    if (llcode == isoflash::kNoMethod) {
      EXPECT_EQ(kept[3], 0.0);  // pass 1 keeps no liquid shares without a liquid-liquid method
      EXPECT_EQ(kept[4], 0.0);
    }
    const int32_t before = flmsgcnt(1);
    call(2, general);
    return flmsgcnt(1) > before;
  }
};

TEST_F(Comparison, WorkedPairs) {
  struct Case {
    const char* what;
    Result first, general;
    bool report;
  };
  const Case cases[] = {
      // Liquid 1 at most 0.4 in both: the vapour pair, 0.0004 <= 0.0007.
      {"0.70 and 0.7004", {0.2996, 0, 0.7004, 0.3, 0.3}, {0.30, 0, 0.70, 0, 0}, false},
      // Liquid above 0.4: the liquid pair (0.70, 0.6996).
      {"0.30 and 0.3004", {0.6996, 0, 0.3004, 0, 0}, {0.70, 0, 0.30, 0, 0}, false},
      {"0.30 and 0.302", {0.698, 0, 0.302, 0, 0}, {0.70, 0, 0.30, 0, 0}, true},
      // Different regions (2 and 1), every phase settled.
      {"0.999995 beside all vapour", {0.000005, 0, 0.999995, 0, 0}, {0.0, 0, 1.0, 0, 0}, false},
      // Different regions, the vapour 2e-5 not settled.
      {"2e-5 beside all liquid", {0.99998, 0, 2e-5, 0, 0}, {1.0, 0, 0.0, 0, 0}, true},
      // A negative vapour fraction counts as 0: the same liquid region, settled.
      {"negative vapour fraction", {1.3, 0, -0.3, 0, 0}, {1.0, 0, 0.0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(c.first, c.general), c.report) << c.what;
}

TEST_F(Comparison, LiquidLiquidResultsShowTheirVapour) {
  // No second liquid in either result (shares -1): the vapour fractions 0.5
  // and 0.3 differ, and so do the liquid regions when the shares do.
  EXPECT_TRUE(compare({0.5, 0, 0.5, -1, -1}, {0.7, 0, 0.3, -1, -1}, 101));
  EXPECT_FALSE(compare({0.5, 0, 0.5, -1, -1}, {0.5, 0, 0.5, -1, -1}, 101));
  // Liquid 1 the share 0.6 of the liquid (0.3 of the feed), liquid 2 0.2.
  EXPECT_FALSE(compare({0.5, 0, 0.5, 0.6, 0.4}, {0.5, 0, 0.5, 0.6, 0.4}, 101));
  EXPECT_TRUE(compare({0.5, 0, 0.5, 0.6, 0.4}, {0.5, 0, 0.5, 0.5, 0.5}, 101));
}

TEST_F(Comparison, ReportLinesAndLimit) {
  ASSERT_TRUE(compare({0.698, 0, 0.302, 0, 0}, {0.70, 0, 0.30, 0, 0}, isoflash::kNoMethod, 1, 1));
  const std::vector<std::string> trace = lines();
  EXPECT_EQ(count(trace, " LEAVING FLSDIF - IPTYPO= 2  IPTYPN= 2"), 1);
  EXPECT_EQ(count(trace, " ** ERROR ** FLASH ( " + std::to_string(isoflash::nnflst()) + " ) NEG. DIFF PHASES 300.00 K,"),
            1);
  // The history lines: the general flash's result first (OLD), then the kept one (NEW).
  ASSERT_GE(g_sink.size(), 2u);
  EXPECT_EQ(g_sink[0].substr(0, 47), " OLD FLASH V=   3.000000E-01  L=   7.000000E-01");
  EXPECT_EQ(g_sink[1].substr(0, 47), " NEW FLASH V=   3.020000E-01  L=   6.980000E-01");
  EXPECT_NE(g_sink[2].find("PROP STREAM="), std::string::npos);  // the feed record follows
  // At the limit the difference is traced but not reported, unless word 47 lifts the limit.
  flmsgcnt(1) = 200;
  EXPECT_FALSE(compare({0.698, 0, 0.302, 0, 0}, {0.70, 0, 0.30, 0, 0}, isoflash::kNoMethod, 1, 1));
  const std::vector<std::string> quiet = lines();
  EXPECT_EQ(count(quiet, " LEAVING FLSDIF"), 1);
  EXPECT_EQ(count(quiet, "** ERROR **"), 0);
  simdb::runswitch(47) = 1;
  EXPECT_TRUE(compare({0.698, 0, 0.302, 0, 0}, {0.70, 0, 0.30, 0, 0}, isoflash::kNoMethod, 3));
  EXPECT_EQ(flmsgcnt(1), 201);
}

}  // namespace
