// The stream slot module on a built case: streams found by id and number,
// their records as written, temporary streams, more streams than slots,
// write-back at the case save, and the module's failure reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "../datamgr/figroup.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sbpointer.h"
#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/workarray.h"
#include "dbbuild/streams.h"
#include "flashdrv/strmcopy.h"
#include "recfixture.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace {

using namespace simdb;
using datamgr::dw;
using datamgr::iw;

constexpr int32_t kNc = 3;
constexpr int kStreams = 40;  // more than the 30 slots of main records

std::string two(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", i);
  return b;
}

// Stream i of the built case, with a phase sub-record for every fifth.
dbbuild::Stream feed(int i) {
  dbbuild::Stream s;
  s.id = "FEED" + two(i);
  s.description = "Feed number " + two(i) + " of the test case";
  s.ints = {{20, i % 3 + 1}, {8, 2}, {46, 1000 + i}};
  s.reals = {{1, 300.0 + i}, {2, 100.0 + 2 * i}, {11, 10.0 + i}, {19, 0.25}, {25, 0.75}, {95, -i * 0.5}};
  s.total = {0.5, 0.3, 0.2};
  s.vapour = {0.7, 0.2, 0.1 * i};
  s.liquid = {0.1 * i};
  if (i % 5 == 0) s.subrecords.push_back({7, {{2, {1, 1, 0, i}}}, {{2, {301.0, 120.0, 2.5 + i}}}, {}, {}});
  return s;
}

// The record a stream's main record must hold: the values of a new record
// (integers 0 but 19 and 20 missing; reals missing but 31 and 35 zero; the
// total composition missing, the others zero) under the values written.
struct Expected {
  std::vector<int32_t> ints;
  std::vector<double> reals, comp[4];
};
Expected expected(const dbbuild::Stream& s) {
  Expected e;
  e.ints.assign(46, 0);
  e.ints[18] = e.ints[19] = kIntMissing;
  e.reals.assign(95, kRealMissing);
  e.reals[30] = e.reals[34] = 0.0;
  e.comp[0].assign(kNc, kRealMissing);
  for (int k = 1; k < 4; ++k) e.comp[k].assign(kNc, 0.0);
  for (auto [k, v] : s.ints) e.ints[static_cast<std::size_t>(k - 1)] = v;
  for (auto [k, v] : s.reals) e.reals[static_cast<std::size_t>(k - 1)] = v;
  const std::vector<double>* given[4] = {&s.total, &s.vapour, &s.liquid, &s.solid};
  for (int k = 0; k < 4; ++k) std::copy(given[k]->begin(), given[k]->end(), e.comp[k].begin());
  return e;
}

// The main record of a current stream as read through SRCURRENT.
Expected record(const SrCurrentSet& cur) {
  Expected r;
  for (int k = 1; k <= 46; ++k) r.ints.push_back(k >= 33 && k <= 42 ? 0 : iw(int64_t{cur.int1} + k));
  for (int k = 1; k <= 95; ++k) r.reals.push_back(dw(int64_t{cur.real[0]} + k));
  for (int s = 0; s < 4; ++s) {
    for (int k = 1; k <= kNc; ++k) r.comp[s].push_back(dw(int64_t{cur.real[s + 1]} + k));
  }
  return r;
}

void expect_record(const SrCurrentSet& cur, const dbbuild::Stream& s) {
  Expected want = expected(s), got = record(cur);
  for (int k = 33; k <= 42; ++k) want.ints[static_cast<std::size_t>(k - 1)] = 0;
  EXPECT_EQ(got.ints, want.ints) << s.id;
  EXPECT_EQ(got.reals, want.reals) << s.id;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(got.comp[k], want.comp[k]) << s.id << " sector " << k + 2;
}

// Level, write flag and slot of a stream's main record; slot 0 when it holds none.
struct SlotState {
  int32_t slot = 0, area = 0, level = 0, write = 0;
};
SlotState slot_of(int32_t stream) {
  SlotState st;
  datamgr::SCLOC(stream, SRREC.h.main.handle, st.slot, st.area);
  if (st.slot == 0) return st;
  int32_t held = 0, length = 0, hier = 0;
  datamgr::SCGET(SRREC.h.main.handle, st.slot, held, length, st.area, st.level, st.write, hier);
  return st;
}

class StreamTest : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    start();
  }
  void start() {
    restore_all();
    probdim(kPdVectorLength) = kNc;
    SRSUBOWNER = {};
  }
  // Saves the case, detaches and attaches the database again and restores it.
  void close_and_open() {
    save_all();
    reopen();
    start();
  }
  // The built case: kStreams streams, numbers 1 to kStreams.
  void build() {
    for (int i = 1; i <= kStreams; ++i) streams.push_back(feed(i));
    numbers = dbbuild::write_streams(streams);
  }
  std::vector<dbbuild::Stream> streams;
  std::vector<int32_t> numbers;
};

TEST_F(StreamTest, BuiltCaseReadsBack) {
  build();
  close_and_open();
  ASSERT_EQ(ISRNOS(), kStreams);
  for (int i = 0; i < kStreams; ++i) {
    const dbbuild::Stream& s = streams[static_cast<std::size_t>(i)];
    const int32_t n = numbers[static_cast<std::size_t>(i)];
    EXPECT_EQ(n, i + 1);
    EXPECT_EQ(ISRNO(s.id), n);
    EXPECT_EQ(ISRID(n), s.id);
    EXPECT_EQ(ISRSTA(n), kSrSimulation);
    EXPECT_EQ(SRDESC(n), s.description);
    EXPECT_EQ(srcurrent(1).number, n);
    expect_record(srcurrent(1), s);
    SRSET(n, 11);
    EXPECT_EQ(srcurrent(2).number, n);
    expect_record(srcurrent(2), s);
    int32_t status = -1;
    SRSUBIO(1, 7, 2, status);
    EXPECT_EQ(status, (i + 1) % 5 == 0 ? 0 : 1) << s.id;
    if (status == 0) {
      EXPECT_EQ(iw(int64_t{datamgr::sbpos(datamgr::kSbInteger, 2)} + 4), i + 1);
      EXPECT_EQ(dw(int64_t{SRPOINTERS.k7real[1]} + 3), 2.5 + i + 1);
    }
  }
  EXPECT_EQ(ISRNO("FEED99"), 0);
  EXPECT_EQ(ISRNO(""), 0);
  EXPECT_EQ(ISRID(0), "");
  EXPECT_EQ(ISRID(kStreams + 1), "");
  EXPECT_EQ(ISRSTA(-3), 0);
}

TEST_F(StreamTest, ChangedStreamIsWrittenBackAtSave) {
  build();
  close_and_open();
  SRSET(7, 1);
  datamgr::set_dw(int64_t{srcurrent(2).real[0]} + 1, 999.5);
  SRFREE(7, 0);
  // Read-only use of another stream writes nothing.
  SRSET(8, 11);
  datamgr::set_dw(int64_t{srcurrent(2).real[0]} + 1, -1.0);
  close_and_open();
  SRSET(7, 11);
  EXPECT_EQ(dw(int64_t{srcurrent(2).real[0]} + 1), 999.5);
  SRSET(8, 11);
  EXPECT_EQ(dw(int64_t{srcurrent(2).real[0]} + 1), 308.0);
}

TEST_F(StreamTest, TemporaryStreamLifecycle) {
  build();
  // "$S2" is taken, so the second generated name is "$S3".
  int32_t n = 0, status = -1;
  SRCREA(kSrSimulation, "$S2", n, status);
  ASSERT_EQ(status, 0);
  int32_t t1 = 0, t2 = 0;
  SRCREA(kSrTemporary, "", t1, status);
  EXPECT_EQ(status, 0);
  SRCREA(kSrTemporary, "", t2, status);
  EXPECT_EQ(ISRNO("$S1"), t1);
  EXPECT_EQ(ISRNO("$S3"), t2);
  EXPECT_EQ(ISRID(t2), "");
  EXPECT_EQ(ISRSTA(t2), kSrTemporary);
  EXPECT_EQ(SRREC.ints[0], 3);
  // A generated name for another kind has no "$".
  int32_t g = 0;
  SRCREA(kSrSimulation, " ", g, status);
  EXPECT_EQ(ISRID(g), "S4");

  // The new temporary stream: current, held at level 1 for writing, a
  // stored main record with the initial values.
  SRSET(t2, 11);
  EXPECT_EQ(srcurrent(2).number, t2);
  expect_record(srcurrent(2), dbbuild::Stream{});
  const SlotState held = slot_of(t2);
  EXPECT_EQ(held.level, 1);
  EXPECT_EQ(held.write, 1);

  // Filled as a copy of stream 5, then deleted.
  int32_t work = t2;
  flashdrv::STRMCOPY(5, work);
  EXPECT_EQ(work, t2);
  EXPECT_EQ(dw(int64_t{srcurrent(2).real[0]} + 1), 305.0);
  EXPECT_EQ(iw(int64_t{srcurrent(2).int1} + 1), 5);
  EXPECT_EQ(iw(int64_t{srcurrent(2).int1} + 8), -2);
  EXPECT_EQ(iw(int64_t{srcurrent(2).int1} + 20), 5 % 3 + 1);
  EXPECT_EQ(srcurrent(1).number, 5);
  // Sub-records of its own, one of them with block pointers (kind 10), go with it.
  for (int kind : {7, 10}) {
    SRSUBIO(0, kind, 2, status);
    ASSERT_EQ(status, 0);
    SRSUBIO(2, kind, 2, status);
    ASSERT_EQ(status, 0);
  }
  const int32_t highest = ISRNOS();
  SRKILL(g);
  SRKILL(t2);
  EXPECT_EQ(ISRSTA(t2), 0);
  EXPECT_EQ(ISRNO("$S3"), 0);
  EXPECT_EQ(srcurrent(2).number, 0);
  EXPECT_EQ(ISRNOS(), highest);  // the highest number, g, was deleted but still counts

  // The next new stream takes the lowest free number and, as a temporary
  // stream copied from a source, the slot and area the deleted one left.
  int32_t t3 = 0;
  flashdrv::STRMCOPY(6, t3);
  EXPECT_EQ(t3, t2);
  EXPECT_EQ(ISRNO("$S5"), t3);
  EXPECT_EQ(slot_of(t3).slot, held.slot);
  EXPECT_EQ(slot_of(t3).area, held.area);
  EXPECT_EQ(dw(int64_t{srcurrent(2).real[0]} + 2), 112.0);
  SRKILL(t3);
  SRKILL(t1);

  // The name counter is saved with the case.
  close_and_open();
  EXPECT_EQ(SRREC.ints[0], 5);
  SRCREA(kSrTemporary, "$", n, status);
  EXPECT_EQ(ISRNO("$S6"), n);
}

// Generated names past six digits and at the counter's wrap: " S" and the
// counter right-justified in six characters, blanks removed, "$" first for
// a temporary name; after the largest counter value comes 1.
TEST_F(StreamTest, GeneratedNamesOfLargeCounters) {
  build();
  struct Case {
    int32_t counter, kind;
    const char* name;
  } cases[] = {
      {999999, kSrTemporary, "$S1000000"},
      {INT32_MAX - 1, kSrSimulation, "S2147483647"},
      {INT32_MAX, kSrTemporary, "$S1"},
  };
  for (const Case& c : cases) {
    SRREC.ints[0] = c.counter;
    int32_t n = 0, status = -1;
    SRCREA(c.kind, "", n, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ISRNO(c.name), n) << c.name;
  }
}

TEST_F(StreamTest, CreateByKindAndStatus) {
  build();
  int32_t n = 0, status = -1;
  // A name-only registration creates no record.
  SRCREA(kSrNameOnly, "ONLYNAME", n, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ISRSTA(n), kSrNameOnly);
  EXPECT_EQ(n, kStreams + 1);
  // A stream of the simulation asked for as a temporary one: status 2, unchanged.
  const int32_t cur = srcurrent(2).number;
  SRCREA(kSrTemporary, "FEED03", n, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(ISRSTA(3), kSrSimulation);
  EXPECT_EQ(srcurrent(2).number, cur);
  // The same kind again: status 1, the stream made current for writing.
  SRCREA(kSrSimulation, "FEED03", n, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(srcurrent(2).number, 3);
  expect_record(srcurrent(2), streams[2]);
  EXPECT_EQ(slot_of(3).write, 1);
  // A name-only entry made a stream.
  SRCREA(kSrSimulation, "ONLYNAME", n, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ISRSTA(n), kSrSimulation);
  SRSETT(n);
  expect_record(srcurrent(1), dbbuild::Stream{});

  // The builder refuses what the records cannot hold.
  dbbuild::Stream bad = feed(50);
  bad.total.push_back(0.0);  // one value more than components
  EXPECT_THROW(dbbuild::write_stream(bad), std::invalid_argument);
  bad = feed(3);
  bad.status = kSrTemporary;
  EXPECT_THROW(dbbuild::write_stream(bad), std::invalid_argument);
  bad = feed(51);
  bad.subrecords = {{21, {}, {}, {}, {}}};
  EXPECT_THROW(dbbuild::write_stream(bad), std::invalid_argument);
}

// Thirty streams held at level 2 fill the slots; a secondary current
// stream at level 0 in the last slot is replaced by the next primary one
// and no longer reads as current; then no slot is left.
TEST_F(StreamTest, MoreStreamsThanSlots) {
  build();
  close_and_open();
  for (int n = 1; n <= 29; ++n) SRSET(n, 12);
  SRSETT(30);
  ASSERT_EQ(srcurrent(1).number, 30);
  SRSET(31, 12);
  EXPECT_EQ(slot_of(30).slot, 0);
  EXPECT_EQ(srcurrent(1).number, 0);
  EXPECT_EQ(srcurrent(2).number, 31);
  expect_record(srcurrent(2), streams[30]);

  const fitest::Report r = fitest::stops([] { SRSET(32, 1); });
  EXPECT_EQ(r.message, "NO SLOTS AVAILABLE");
  EXPECT_EQ(r.routine, "SRSLOT");
  EXPECT_EQ(r.usercall, "SRSET");
  EXPECT_TRUE(r.entries.empty()) << "the report has no value line";

  // A modified stream at level 0 is written back when its slot is taken.
  for (int n = 1; n <= 31; ++n) SRFREE(n, 1);
  SRSET(12, 1);
  datamgr::set_dw(int64_t{srcurrent(2).real[0]} + 2, 77.0);
  SRFREE(12, 0);
  SRSET(32, 11);
  EXPECT_EQ(slot_of(12).slot, 0);
  for (int n = 33; n <= kStreams; ++n) SRSET(n, 11);
  SRSET(12, 11);
  EXPECT_EQ(dw(int64_t{srcurrent(2).real[0]} + 2), 77.0);
}

// Setting up a stream that is already current leaves the slot control as a
// full set-up would: the level and write flag raised, the hierarchy taken
// from the slot of another stream, and the slot made the one used last.
TEST_F(StreamTest, SetUpOfACurrentStreamKeepsTheSlotWords) {
  build();
  close_and_open();
  const int64_t h = SRREC.h.main.handle;
  const auto recency = [h](int32_t slot) { return iw(h + 5 * int64_t{slot} + 4) % 10000; };
  const auto hier = [h](int32_t slot) { return iw(h + 5 * int64_t{slot} + 5); };

  // Read-only at level 2, then for writing at level 0: level 2, write flag 1,
  // and the change reaches the disk at the save.
  SRSET(3, 12);
  SRSET(3, 0);
  EXPECT_EQ(slot_of(3).level, 2);
  EXPECT_EQ(slot_of(3).write, 1);
  datamgr::set_dw(int64_t{srcurrent(2).real[0]} + 1, 412.25);

  // Stream 6 primary and secondary; a temporary stream deleted after it
  // leaves its slot with hierarchy 1, which stream 6 takes back when set up
  // as secondary again (keeping 2).
  int32_t temp = 0, status = 0;
  SRCREA(kSrTemporary, "", temp, status);
  const int32_t tempslot = slot_of(temp).slot;
  SRSET(6, 11);
  SRSETT(6);
  SRKILL(temp);
  ASSERT_EQ(hier(tempslot), 1);
  SRSETT(6);
  EXPECT_EQ(hier(tempslot), 0);
  EXPECT_EQ(hier(slot_of(6).slot), 2);

  // Stream 8 still secondary after stream 7 was used: set up again, its slot
  // becomes the one used last.
  SRSETT(8);
  SRSET(7, 11);
  ASSERT_EQ(srcurrent(1).number, 8);
  SRSETT(8);
  EXPECT_EQ(recency(slot_of(8).slot), 9999);
  EXPECT_EQ(recency(slot_of(7).slot), 9998);

  close_and_open();
  SRSET(3, 11);
  EXPECT_EQ(dw(int64_t{srcurrent(2).real[0]} + 1), 412.25);
}

// A new main record as laid out for the component-vector length of the
// moment, NC changed in the run and by a reopen of the case: its length
// (header 22, one sizing value, directories 3 + 2 + 5 x 2; 31 pointers of 9
// words, 46 integers, a padding word, then 95 + 4 NC reals of 2 words), its
// sectors, every pointer empty and the initial values, also in the area a
// record with values and a sub-record left.
TEST_F(StreamTest, NewMainRecordFollowsTheComponentVectorLength) {
  build();
  const auto length = [](int32_t nc) { return 22 + 1 + 3 + 2 + 5 * 2 + 31 * 9 + 46 + 1 + 2 * (95 + 4 * nc); };
  ASSERT_EQ(length(3), 578);
  for (const int32_t nc : {3, 5, 0, 5, 3}) {
    SCOPED_TRACE(nc);
    if (nc == 0) {
      close_and_open();  // NC 3 again
    } else {
      probdim(kPdVectorLength) = nc;
    }
    const int32_t want = nc == 0 ? kNc : nc;
    int32_t t = 0, status = -1;
    SRCREA(kSrTemporary, "", t, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(SRREC.ints[1], length(want));
    const SrCurrentSet& cur = srcurrent(2);
    datamgr::SBSETC(cur.handle);
    EXPECT_EQ(datamgr::sbtotal(), length(want));
    EXPECT_EQ(datamgr::sbnsect(datamgr::kSbReal), 5);
    for (int s = 2; s <= 5; ++s) EXPECT_EQ(datamgr::sbcount(datamgr::kSbReal, s), want);
    for (int k = 1; k <= 31; ++k) {
      datamgr::BLOCKPTR p;
      datamgr::SBGETC(cur.handle, 1, k, 1, p);
      EXPECT_EQ(p(8), datamgr::kNoBlock) << "pointer " << k;
    }
    for (int k = 1; k <= 46; ++k) EXPECT_EQ(iw(int64_t{cur.int1} + k), k == 19 || k == 20 ? kIntMissing : 0);
    for (int k = 1; k <= 95; ++k) EXPECT_EQ(dw(int64_t{cur.real[0]} + k), k == 31 || k == 35 ? 0.0 : kRealMissing);
    for (int s = 1; s <= 4; ++s) {
      for (int i = 1; i <= want; ++i) EXPECT_EQ(dw(int64_t{cur.real[s]} + i), s == 1 ? kRealMissing : 0.0);
    }
    // Values and a stored sub-record for the next record's area to forget.
    datamgr::set_dw(int64_t{cur.real[0]} + 1, 350.0);
    datamgr::set_dw(int64_t{cur.real[4]} + want, 0.5);
    iw(int64_t{cur.int1} + 20) = 1;
    for (int option : {0, 2}) {
      SRSUBIO(option, 7, 2, status);
      ASSERT_EQ(status, 0);
    }
    SRKILL(t);
  }
}

TEST_F(StreamTest, FailureReports) {
  build();
  int32_t n = 0, status = 0;
  SRCREA(kSrNameOnly, "ONLYNAME", n, status);
  // A stream of the simulation whose entry names no main record.
  int32_t bare = 0;
  SRCREA(kSrNameOnly, "NORECORD", bare, status);
  datamgr::FText<12> key;
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0};
  datamgr::FBINUM(datamgr::kFbiGet, SRREC.h.index, bare, key.sp(), p, data, status);
  data[0] = kSrSimulation;
  datamgr::FBINUM(datamgr::kFbiPut, SRREC.h.index, bare, key.sp(), p, data, status);
  struct Case {
    int32_t stream;
    bool secondary;
    std::vector<std::string> entries;
    const char* usercall;
  };
  const Case cases[] = {
      {0, false, {"STREAM 0", "STATUS 0"}, "SRSET"},
      {-4, true, {"STREAM -4", "STATUS 0"}, "SRSETT"},
      {kStreams + 5, false, {"STREAM 45", "STATUS 0"}, "SRSET"},
      {n, true, {"STREAM 41", "STATUS 1"}, "SRSETT"},
      {bare, false, {"STREAM 42", "STATUS 2"}, "SRSET"},
  };
  for (const Case& c : cases) {
    const fitest::Report r = fitest::stops([&] { c.secondary ? SRSETT(c.stream) : SRSET(c.stream, 1); });
    EXPECT_EQ(r.message, "BAD STREAM NUMBER") << c.stream;
    EXPECT_EQ(r.routine, "SRSTUP");
    EXPECT_EQ(r.usercall, c.usercall);
    EXPECT_EQ(r.entries, c.entries);
  }
  // Deleting stream 0 or below ends the run as the index refuses the number.
  for (const int32_t stream : {0, -3}) {
    const fitest::Report r = fitest::stops([&] { SRKILL(stream); });
    EXPECT_EQ(r.message, "ENTRY NUMBER NEGATIVE OR ZERO") << stream;
    EXPECT_EQ(r.entries, std::vector<std::string>{"ENTRY " + std::to_string(stream)});
  }
  // The look-ups never fail, not even with the stream index closed.
  EXPECT_EQ(SRDESC(n), "");
  const int32_t index = SRREC.h.index;
  SRREC.h.index = kUnset;
  EXPECT_EQ(ISRNO("FEED01"), 0);
  EXPECT_EQ(ISRNOS(), 0);
  EXPECT_EQ(ISRID(1), "");
  EXPECT_EQ(ISRSTA(1), 0);
  SRREC.h.index = index;
}

}  // namespace
