// The flash message lines, trace lines and history records against the
// texts they must give, and the flash work vectors: their groups, their
// growth with the component count, no allocation on a repeated flash, nothing for an empty
// count, zero-filled areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgargs.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "flfixture.h"
#include "isoflash/flhist.h"
#include "isoflash/flwork.h"
#include "simdb/probdims.h"

namespace {

using namespace fltest;
using isoflash::flashwkptr;
using isoflash::FLWORK;

std::vector<std::string> g_sunk;
void sink(std::string_view text) { g_sunk.emplace_back(text.substr(0, text.find_last_not_of(' ') + 1)); }

using Records = FlashTest;

// FLLINE: squeezed; to the unit above print level 0, to OTHIST from the
// line's level on.
TEST_F(Records, MessageLines) {
  struct Case {
    int32_t level, print;
    bool unit, sunk;
  };
  isoflash::set_flsink_observer(sink);
  for (const Case& c : {Case{0, 0, false, true}, Case{2, 1, true, false}, Case{1, 1, true, true},
                        Case{1, 0, false, false}, Case{0, -1, false, false}}) {
    g_sunk.clear();
    datamgr::MSGARGS.line = "  FLASHT (   12 ) -    Solved   at   liquid pseudo root.";
    isoflash::FLLINE(c.level, c.print, 61, datamgr::MSGARGS.line.sp(), 250);
    const std::vector<std::string> l = lines();
    const std::string want = "FLASHT ( 12 ) - Solved at liquid pseudo root.";
    EXPECT_EQ(l, c.unit ? std::vector<std::string>{want} : std::vector<std::string>{}) << c.level << c.print;
    EXPECT_EQ(g_sunk, c.sunk ? std::vector<std::string>{want} : std::vector<std::string>{}) << c.level << c.print;
  }
  isoflash::set_flsink_observer(nullptr);
}

// FLTRACE: the pieces (text, integers in decimal, reals with 8 significant
// digits) as one line to the unit from the line's level on, nothing below it.
TEST_F(Records, TraceLines) {
  struct Case {
    int32_t print, level;
    bool written;
  };
  for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{3, 2, true}, Case{2, 3, false}}) {
    isoflash::FLTRACE(c.print, c.level, 61, " ITER=", 12, " T=", 300.25, " X=", 1.0 / 3.0, " P=", 1.5e-7);
    const std::vector<std::string> want{" ITER=12 T=300.25 X=0.33333333 P=1.5E-07"};
    EXPECT_EQ(lines(), c.written ? want : std::vector<std::string>{}) << c.print << c.level;
  }
}

// FLHIST: the header with the call count and tag, the temperature line,
// the component lines (middle ones without a positive value left out), the
// K-value comments from the saved state in save mode 2, none with code
// 1xx or above 200 components.
TEST_F(Records, HistoryRecords) {
  isoflash::nnflst() = 7;
  isoflash::nnflsg() = 9;
  const std::vector<double> v{0.5, 0.0, 0.5};
  isoflash::FLHIST(121, 2, 61, 300.0, 1000.0, 3, v);
  EXPECT_EQ(lines(), (std::vector<std::string>{"  PROP STREAM= 7LIQ ,* NNFLST",
                                               "   TEMP(K)= 300.00000000000000 , PRES(KPA)= 1000.00000000000000 , *",
                                               "   COMP=1,       0.50000000000000 / *",
                                               "        3,       0.50000000000000"}));

  const int32_t h = datamgr::ICMGTD(14, 1);
  for (int i = 1; i <= 3; ++i) datamgr::set_dw(int64_t{h} + 10 + i, 0.5 + i);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  isoflash::set_flsink_observer(sink);
  g_sunk.clear();
  isoflash::FLHIST(12, 1, 61, 300.0, 1000.0, 3, std::vector<double>{0.25, 0.25, 0.5});
  EXPECT_EQ(g_sunk, (std::vector<std::string>{" PROP STREAM= 9VAP ,* NNFLSG",
                                              "  TEMP(K)= 300.00000000000000 , PRES(KPA)= 1000.00000000000000 , *",
                                              "  COMP=1,       0.25000000000000 / *   $ KV=      1.50000000000000",
                                              "       2,       0.25000000000000 / *   $ KV=      2.50000000000000",
                                              "       3,       0.50000000000000       $ KV=      3.50000000000000"}));
  g_sunk.clear();
  isoflash::FLHIST(1, 1, 61, 300.0, 1000.0, 1, std::vector<double>{1.0});
  ASSERT_EQ(g_sunk.size(), 3u);
  EXPECT_EQ(g_sunk[2], "  COMP=1,       1.00000000000000    $ KV=      1.50000000000000");
  EXPECT_EQ(g_sunk[0], " PROP STREAM= 7 ,* NNFLST");
  const int32_t comps = simdb::probdim(simdb::kPdComponents);
  simdb::probdim(simdb::kPdComponents) = 201;
  g_sunk.clear();
  isoflash::FLHIST(1, 1, 61, 300.0, 1000.0, 1, std::vector<double>{1.0});
  EXPECT_EQ(g_sunk.back(), "  COMP=1,       1.00000000000000");
  simdb::probdim(simdb::kPdComponents) = comps;
  isoflash::set_flsink_observer(nullptr);
}

// The groups grow with the component count (new zero-filled areas: a flash
// with more components never writes into a neighbouring area); a repeated
// flash or a smaller count takes nothing; a count at or below 0 marks
// nothing allocated.
TEST_F(Records, WorkVectorsGrow) {
  FLWORK(0, 0);
  struct Case {
    int32_t mode, n;
    std::vector<int> newwords;  // words that get new areas
  };
  const std::vector<int> two{13, 14, 15, 16}, three{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17},
      newton{18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
  auto both = two;
  both.insert(both.end(), three.begin(), three.end());
  const Case cases[] = {{1, 0, {}},   {2, -3, {}},   {3, 0, {}},  {1, 3, two},    {1, 3, {}},     {1, 2, {}},
                        {2, 3, three}, {2, 3, {}},   {1, 10, two}, {2, 10, three}, {2, 12, both}, {3, 4, newton},
                        {3, 4, {}},    {3, 9, newton}, {9, 0, {}}};
  for (const Case& c : cases) {
    std::vector<int32_t> before(30);
    for (int k = 1; k <= 30; ++k) before[static_cast<std::size_t>(k - 1)] = flashwkptr(k);
    FLWORK(c.mode, c.n);
    for (int k = 1; k <= 30; ++k) {
      const bool isnew = std::find(c.newwords.begin(), c.newwords.end(), k) != c.newwords.end();
      if (c.mode == 9) continue;
      // Words outside the new areas keep their positions (a released area may
      // come back at its old position, so new ones are checked by content).
      if (isnew) {
        EXPECT_NE(flashwkptr(k), 0) << k;
        EXPECT_NE(flashwkptr(k), isoflash::kFlNotSet) << k;
      } else {
        EXPECT_EQ(flashwkptr(k), before[static_cast<std::size_t>(k - 1)]) << c.mode << " " << c.n << " " << k;
      }
    }
    if (c.mode != 9 && !c.newwords.empty()) {
      // Every vector of the group holds n values, all 0; write them all.
      for (int k : c.newwords) {
        if (k == 26) continue;
        const int64_t len = k == 22 ? c.n * c.n : k == 24 ? (c.n + 1) * c.n : c.n;
        for (int64_t i = 0; i < len; ++i) {
          EXPECT_EQ(datamgr::dw(flashwkptr(k) + i), 0.0) << k;
          datamgr::set_dw(flashwkptr(k) + i, 100.0 * k + static_cast<double>(i));
        }
      }
      for (int k : c.newwords) {
        if (k == 26) continue;
        const int64_t len = k == 22 ? c.n * c.n : k == 24 ? (c.n + 1) * c.n : c.n;
        for (int64_t i = 0; i < len; ++i) ASSERT_EQ(datamgr::dw(flashwkptr(k) + i), 100.0 * k + static_cast<double>(i));
      }
    }
  }
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(flashwkptr(k), isoflash::kFlNotSet) << k;  // mode 9 released them
  EXPECT_EQ(isoflash::FLWORKLEN.group[2], 9);
}

}  // namespace
