// The state of the thermodynamic subsystems that every open resets: a reset
// after any change restores every default, twice in a row; the flash work
// vectors are allocated by group; unit item descriptors decode and encode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "addons/useraddcom.h"
#include "datamgr/coremem.h"
#include "datamgr/dmstartup.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/unitemcode.h"
#include "isoflash/flwork.h"
#include "kvalfug/klocalsw.h"
#include "kvalfug/vllectl.h"
#include "platform/stop.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"
#include "streamprops/openresethook.h"
#include "streamprops/petroptions.h"
#include "streamprops/spropreq.h"
#include "streamprops/spropstore.h"

namespace {

// Marks a pointer word with no area behind it; USERADDCOM.iuwork is expected to hold the negative
// of this number.
constexpr int32_t U = 2111111111;

// Every byte of a storage block set to a pattern, as a run would leave it.
template <class T>
void scribble(T& block) {
  // A 32-bit word becomes 0x5a5a5a5a, or 1515870810, which equals none of the integer defaults, so
  // a checked word that a reset misses is noticed. The cast to void* avoids compiler warnings
  // about memset on a class type.
  std::memset(static_cast<void*>(&block), 0x5a, sizeof block);
}

// Covers the blocks that ResettingTwiceRestoresEveryDefault scribbles over. A subsystem added here
// also needs its scribble() there and its values in expect_defaults(), or the test does not notice
// a reset that does nothing.
void reset() {
  simdb::FLASHTOLINIT();
  isoflash::FLWORK(0, 0);
  streamprops::SPROPRESET();
  streamprops::SPROPREQCLEAR();
  streamprops::PETROPTIONSINIT();
  streamprops::OPENRESETHOOK();
  flashdrv::CFLASHCTLRESET();
  kvalfug::VLLECTLRESET();
  kvalfug::KLOCALCLEAR();
  addons::USERADDRESET();
  propmethods::PSEUDOROOTRESET();
}

void expect_defaults() {
  EXPECT_EQ(simdb::flashtol(1), 5e-7);
  EXPECT_EQ(simdb::flashtol(30), 1e-10);
  EXPECT_EQ(simdb::FLSMALL, 1e-12);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(isoflash::flashwkptr(k), U) << k;
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(isoflash::flmsgcnt(k), 0) << k;

  using namespace streamprops;
  EXPECT_EQ(sproptr(kSpGenericHandle), U);
  EXPECT_EQ(sproptr(kSpUserHandle), U);
  // The first two rows default to U and the third, checked below, to 0, so the block cannot be
  // reset with a single fill value.
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(std::all_of(std::begin(SPROPCACHE.genblk[k]), std::end(SPROPCACHE.genblk[k]), [](int32_t w) { return w == U; }));
    EXPECT_TRUE(std::all_of(std::begin(SPROPCACHE.userblk[k]), std::end(SPROPCACHE.userblk[k]), [](int32_t w) { return w == U; }));
  }
  EXPECT_TRUE(std::all_of(std::begin(SPROPCACHE.genblk[2]), std::end(SPROPCACHE.genblk[2]), [](int32_t w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(std::begin(SPROPCACHE.userblk[2]), std::end(SPROPCACHE.userblk[2]), [](int32_t w) { return w == 0; }));
  EXPECT_EQ(SPROPCACHE.work[0], U);
  EXPECT_EQ(SPROPCACHE.work[1], U);
  EXPECT_EQ(SPROPREQUEST.ngeneric, 0);
  EXPECT_EQ(SPROPREQUEST.nuser, 0);
  EXPECT_EQ(SPROPREQUEST.generic[89], 0);
  EXPECT_EQ(SPROPREQUEST.user[59], 0);
  EXPECT_EQ(PETROPTIONS.real1, 98.0);
  EXPECT_EQ(PETROPTIONS.real2, 1.0);
  const int32_t options[11] = {1, 3, 1, 0, 2, 2, 990000000, 0, 0, 0, 0};
  // The accessor counts from 1 and the array from 0: petroption(7) is compared with options[6],
  // 990000000.
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(petroption(k), options[k - 1]) << k;

  for (int k : {3, 9, 13, 14}) EXPECT_EQ(flashdrv::cflashctl(k), 0) << k;
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllFugacity), 0);
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllIhvlle), 0);
  for (int32_t w : kvalfug::KLOCALSW.sw) EXPECT_EQ(w, 0);
  for (int32_t w : kvalfug::KLOCALSW.word) EXPECT_EQ(w, 0);
  for (int32_t w : addons::USERADDCOM.iuwork) EXPECT_EQ(w, -2111111111);
  EXPECT_EQ(propmethods::METHODDATA.iseudl, 0);
  EXPECT_EQ(propmethods::METHODDATA.iseudv, 0);
  EXPECT_EQ(propmethods::METHODDATA.iseudi, 0);
  EXPECT_EQ(propmethods::METHODDATA.iseudp, 1);
}

TEST(OpenResets, ResettingTwiceRestoresEveryDefault) {
  // The second pass starts from scribbled blocks after a reset has already run, so a reset that
  // worked just the first time would fail here.
  for (int pass = 0; pass < 2; ++pass) {
    scribble(simdb::FLASHTOL);
    scribble(simdb::FLSMALL);
    scribble(isoflash::FLASHWKPTR);
    scribble(isoflash::FLMSGCNT);
    scribble(streamprops::SPROPPTRS);
    scribble(streamprops::SPROPCACHE);
    scribble(streamprops::SPROPREQUEST);
    scribble(streamprops::PETROPTIONS);
    scribble(flashdrv::CFLASHCTL);
    scribble(kvalfug::VLLECTL);
    scribble(kvalfug::KLOCALSW);
    scribble(addons::USERADDCOM);
    scribble(propmethods::METHODDATA);
    reset();
    expect_defaults();
  }
  // The key components of the liquids are not reset.
  kvalfug::vllectl(kvalfug::kVllL1Key) = 4;
  kvalfug::vllectl(kvalfug::kVllL2Key) = 6;
  kvalfug::VLLECTLRESET();
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllL1Key), 4);
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllL2Key), 6);
}

TEST(FlashWork, GroupsAreAllocatedOnceAndReleased) {
  datamgr::DMSTARTUP();
  using isoflash::flashwkptr;
  using isoflash::FLWORK;
  const auto allocated = [](int k) { return flashwkptr(k) != U && flashwkptr(k) != 0; };
  // Mode 0 sets the 30 pointers to U, so the checks below do not depend on what an earlier test
  // left in them.
  FLWORK(0, 0);
  FLWORK(1, 5);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(allocated(k), k >= 13 && k <= 16) << k;
  const int32_t w13 = flashwkptr(13);
  FLWORK(2, 5);
  // Group 2 adds vectors 1 to 12 and 17 to the 13 to 16 of group 1. The unchanged pointer 13 shows
  // that vectors already held are kept and not taken a second time.
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(allocated(k), k <= 17) << k;
  EXPECT_EQ(flashwkptr(13), w13);
  // Vectors are separate areas of n values.
  datamgr::set_dw(flashwkptr(7) + 4, 1.25);
  EXPECT_EQ(datamgr::dw(flashwkptr(7) + 4), 1.25);

  FLWORK(3, 3);
  const int32_t w26 = flashwkptr(26), w24 = flashwkptr(24);
  for (int k : {18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) EXPECT_TRUE(allocated(k)) << k;
  FLWORK(3, 2);  // vectors long enough already: nothing is taken
  EXPECT_EQ(flashwkptr(26), w26);
  EXPECT_EQ(flashwkptr(24), w24);
  for (int k = 28; k <= 30; ++k) EXPECT_FALSE(allocated(k));

  // Mode 9 sets pointers 1 to 17 back to U but leaves group 3, so pointer 26 still names its area.
  FLWORK(9, 0);
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(flashwkptr(k), U) << k;
  EXPECT_EQ(flashwkptr(26), w26);

  double sa = -1, sb = -1, d = -1;
  // The sums are 0.5 + 0.5 = 1.0 and 0.25 + 0.5 = 0.75, and d is the second less the first, -0.25.
  // These fractions are exact in binary, which allows EXPECT_EQ.
  isoflash::FLSUMDIFF(2, std::array{0.5, 0.5}, std::array{0.25, 0.5}, sa, sb, d);
  EXPECT_EQ(sa, 1.0);
  EXPECT_EQ(sb, 0.75);
  EXPECT_EQ(d, -0.25);
  // With no values the results are set to 0 and not left at 1.0, 0.75 and -0.25, which would add
  // up to 1.5.
  isoflash::FLSUMDIFF(0, {}, {}, sa, sb, d);
  EXPECT_EQ(sa + sb + d, 0.0);
}

TEST(FlashWork, SavedStateIsReadFromTheSaveArea) {
  datamgr::DMSTARTUP();
  const int32_t h = datamgr::ICMGTD(13, 1);
  // Value i holds 0.5 * i, so a result tells its position: 3.5 is value 7, 5.0 is value 10, and
  // the three K values follow from 11. The area thus needs 10 + 3 = 13 values.
  for (int i = 1; i <= 13; ++i) datamgr::set_dw(int64_t{h} + i, 0.5 * i);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  double l = 0, w = 0, t = 0, v = 0;
  std::vector<double> k(3);
  isoflash::FLCOPYSTATE(l, w, t, v, 3, k);
  EXPECT_EQ(l, 3.5);
  EXPECT_EQ(w, 4.0);
  EXPECT_EQ(t, 4.5);
  EXPECT_EQ(v, 5.0);
  EXPECT_EQ(k, (std::vector<double>{5.5, 6.0, 6.5}));
}

TEST(UnitItems, DescriptorsDecodeAndEncode) {
  using namespace flashdrv;
  constexpr int32_t M = -2111111111;
  // Two descriptors; the second has a missing entry word.
  std::vector<int32_t> table = {201230045, 17, 1023495, 8, 512340001, M, 42, 3};
  int32_t status = -1;
  UNITEMCODE = UnitItemCode{};
  // A descriptor takes four words. 201230045 splits into class 2, section 0123 and code section
  // 0045; 17 is the entry; 1023495 gives the flags 1, 0, 2, 3, 4, a tens digit 9 and read option
  // 5; 8 is the linked word.
  DECODEUNITEM(1, table, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(UNITEMCODE.itemclass, 2);
  EXPECT_EQ(UNITEMCODE.section, 123);
  EXPECT_EQ(UNITEMCODE.codesection, 45);
  EXPECT_EQ(UNITEMCODE.entry, 17);
  EXPECT_EQ(std::vector<int32_t>(std::begin(UNITEMCODE.flag), std::end(UNITEMCODE.flag)),
            (std::vector<int32_t>{1, 0, 2, 3, 4}));
  EXPECT_EQ(UNITEMCODE.readoption, 5);
  EXPECT_EQ(UNITEMCODE.linked, 8);

  // Encoding writes the fields back; the tens digit of word 3 is not kept.
  std::vector<int32_t> out(4, 0);
  UNITEMENCODE(1, out, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, (std::vector<int32_t>{201230045, 17, 1023405, 8}));

  // A missing word fails the decoding and leaves its fields as they were.
  DECODEUNITEM(2, table, status);
  EXPECT_EQ(status, 1);
  // The words that are present are still decoded, 512340001 into class 5 and section 1234, while
  // the entry keeps the 17 of descriptor 1. After status 1 the fields can therefore be a mix of
  // two descriptors.
  EXPECT_EQ(UNITEMCODE.itemclass, 5);
  EXPECT_EQ(UNITEMCODE.section, 1234);
  EXPECT_EQ(UNITEMCODE.entry, 17);
  EXPECT_EQ(UNITEMCODE.readoption, 2);
  EXPECT_EQ(UNITEMCODE.linked, 3);
  UNITEMHEAD(2, table, status);
  EXPECT_EQ(status, 1);
  UNITEMHEAD(1, table, status);
  EXPECT_EQ(status, 0);

  // A descriptor outside the table is refused, not read.
  for (int32_t n : {0, 3, -1}) {
    // The table's 8 words hold descriptors 1 and 2, so 3 lies just past the end, and 0 and -1 lie
    // before the start.
    DECODEUNITEM(n, table, status);
    EXPECT_EQ(status, 1) << n;
    UNITEMENCODE(n, out, status);
    EXPECT_EQ(status, 1) << n;
  }
}

}  // namespace
