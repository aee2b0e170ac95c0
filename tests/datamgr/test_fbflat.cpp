// Flat and shortcut blocks on an attached database: round trips of every
// kind, the stored layout, empty pointers, and the refusals of readers.
#include "datamgr/fbflat.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "datamgr/diskblocks.h"
#include "fbfixture.h"

namespace {

using namespace datamgr;
using fbtest::empty_pointer;
using fitest::stops;

// Blocks are written through the flat and shortcut routines with option 0 or 2, then checked in
// two ways: read back with option 1, and read word by word from the database file through
// stored(), which bypasses those routines. A BLOCKPTR links the steps, since a write fills it in
// and later calls find the block by it. Refused calls run inside stops(), which yields the abort
// report for comparison.
class FlatBlocks : public fbtest::BlockTest {
 protected:
  // Words [from, from + n) of the stored block that p names (file DB.nv<f>).
  fitest::Words stored(const BLOCKPTR& p, int from, int n) const {
    const int32_t file = p(8) / kKeyFactor % 10, record = p(8) % kKeyFactor;
    // The record size doubles with the file number: 125 words in file 1, 250 in file 2, 500 in
    // file 3.
    const int rs = 125 << (file - 1);
    fitest::Words w;
    // A block runs on through consecutive records, so each word is located separately and a range
    // may cross a record boundary. In file 1, word 130 is at offset 5 of the record after the
    // first.
    for (int i = from; i < from + n; ++i) w.push_back(fitest::file_words(path("DB.nv") + std::to_string(file),
                                                                         record + i / rs, rs, i % rs, 1)[0]);
    return w;
  }
};

TEST_F(FlatBlocks, EachFlatKindRoundTrips) {
  // Integers, singles and a text written, stored and read back into larger arrays.
  std::array<int32_t, 5> ints{7, -1, 0, 2111111111, -2111111111};
  std::array<float, 4> singles{1.5f, -1.5e35f, 0.0f, 3.25e-20f};
  std::string text = "ABCDEFGHIJKL";
  BLOCKPTR pi = empty_pointer(), ps = empty_pointer(), pc = empty_pointer();
  int32_t si = -1, ss = -1, sc = -1;
  FBFINT(2, pi, 5, ints, si);
  FBFSGL(0, ps, 4, singles, ss);
  FBFCHR(2, pc, 12, text, sc);
  // Status 1 on a write means that the block got a new place, as it must when the pointer was
  // empty.
  EXPECT_EQ(std::vector<int32_t>({si, ss, sc}), std::vector<int32_t>({1, 1, 1}));

  // Pointer and stored block: identity type, header of 24 words, one sector at word 24.
  const std::vector<std::tuple<BLOCKPTR, int32_t, int32_t, fitest::Words>> blocks = {
      {pi, 4, 5, {7, -1, 0, 2111111111, -2111111111}},
      {ps, 6, 4, {0x3fc00000, std::bit_cast<int32_t>(-1.5e35f), 0, std::bit_cast<int32_t>(3.25e-20f)}},
      {pc, 8, 3, {0x44434241, 0x48474645, 0x4c4b4a49}},
  };
  for (const auto& [p, type, n, data] : blocks) {
    SCOPED_TRACE(type);
    // The array w counts from 0 but p() from 1, so w[1] is p(2), the type, and w[3] is p(4), the
    // total length.
    EXPECT_EQ(fitest::Words(p.w, p.w + 7), (fitest::Words{0, type, 0, 24 + n, 24 + n, 24, 0}));
    EXPECT_EQ(p(8) / kKeyFactor / 10, 21);
    // The stored block opens with the same five words that the pointer holds from w[1] on, so a
    // reader can check one against the other.
    EXPECT_EQ(stored(p, 0, 5), (fitest::Words{type, 0, 24 + n, 24 + n, 24}));
    EXPECT_EQ(stored(p, 22, 2), (fitest::Words{n, 24}));
    // Data is compared as raw words: singles by bit pattern, and text with its first character in
    // the lowest byte, so "ABCD" is 0x44434241.
    EXPECT_EQ(stored(p, 24, n), data);
  }

  // The fill values reveal how far a read writes: numbers past the stored count must keep them,
  // while text is overwritten with blanks to its end.
  std::vector<int32_t> ri(8, -9);
  std::vector<float> rs(6, -9.0f);
  std::string rc(20, '*');
  FBFINT(1, pi, 8, ri, si);
  FBFSGL(1, ps, 6, rs, ss);
  FBFCHR(1, pc, 20, rc, sc);
  EXPECT_EQ(std::vector<int32_t>({si, ss, sc}), std::vector<int32_t>({0, 0, 0}));
  EXPECT_EQ(ri, (std::vector<int32_t>{7, -1, 0, 2111111111, -2111111111, -9, -9, -9}));
  EXPECT_EQ(rs, (std::vector<float>{1.5f, -1.5e35f, 0.0f, 3.25e-20f, -9.0f, -9.0f}));
  EXPECT_EQ(rc, "ABCDEFGHIJKL        ");  // unpacked into the whole text, blank-padded

  // Rewriting with the same size keeps the block; a new size moves it.
  ints[0] = 8;
  const int32_t key = pi(8);
  FBFINT(2, pi, 5, ints, si);
  EXPECT_EQ(si, 0);
  EXPECT_EQ(pi(8), key);
  EXPECT_EQ(stored(pi, 24, 1), fitest::Words{8});
  // One integer fewer changes the length from 29 to 28 words, which is enough to give the block a
  // new place and status 1.
  FBFINT(2, pi, 4, ints, si);
  EXPECT_EQ(si, 1);
  EXPECT_EQ(pi(4), 28);
}

TEST_F(FlatBlocks, TextIsBlankPaddedToWholeWordsAndCutToThem) {
  std::string text = "ABCDEFG";  // 7 characters given as 5: stored in 2 words
  BLOCKPTR p = empty_pointer();
  int32_t status = -1;
  FBFCHR(2, p, 5, text, status);
  // Five characters round up to 2 words, so the total is 24 + 2 = 26.
  EXPECT_EQ(p(4), 26);
  std::string back(8, '*');
  FBFCHR(1, p, 8, back, status);
  // F and G return although the size given was 5, because whole words are filled from the text;
  // only the eighth character is padding.
  EXPECT_EQ(back, "ABCDEFG ");
  // The size check asks for 4 characters per stored word, so a text written
  // with a size that is no multiple of 4 cannot be read with that size.
  const auto r = stops([&] { FBFCHR(1, p, 5, back, status); });
  EXPECT_EQ(r.message, "CHARACTER SIZES DO NOT MATCH");
  // The two sizes use different units: 2 stored words need room for 8 characters, and 5 is less
  // than that.
  EXPECT_EQ(r.entries, (std::vector<std::string>{"FIL SIZ 2", "ARR SIZ 5"}));
}

// A shortcut record of NI integers, NR reals, NP pointers and NC characters.
struct Record {
  std::vector<int32_t> ints;
  std::vector<double> reals;
  std::vector<BLOCKPTR> pointers;
  std::string text;
  int32_t ni, nr, np, nc;
  // The view refers to this record's own storage, which is how a read fills it; the record must
  // outlive the call that uses the view.
  FbRecord view() {
    return {ni, ints, nr, reals, np, pointers, nc, text};
  }
};

Record sample() {
  Record r{std::vector<int32_t>(23), {2.5, -1.5e35}, {{{0, 4, 0, 29, 29, 24, 0, 212000001, 77}}}, "TWELVE CHARS",
           23, 2, 1, 12};
  // The integers run from 100 to 122, all different, so a shifted or shortened copy shows up.
  for (int i = 0; i < 23; ++i) r.ints[i] = 100 + i;
  return r;
}

TEST_F(FlatBlocks, ShortcutRecordRoundTripsIntoLargerArrays) {
  Record w = sample();
  BLOCKPTR p = empty_pointer();
  int32_t status = -1;
  FBSHRT(2, p, w.view(), status);
  EXPECT_EQ(status, 1);
  // Header 31; DP sector at 31 (9), INTEGER at 40 (23) and 63 (3), REAL at
  // 66 (2 x 2); total 70.
  EXPECT_EQ(fitest::Words(p.w + 1, p.w + 7), (fitest::Words{3, 0, 70, 70, 31, 0}));
  // Each sector starts where the one before ends: 31 + 9 = 40, 40 + 23 = 63, 63 + 3 = 66, and 66 +
  // 4 = 70. The 12 characters take the 3 words at 63.
  EXPECT_EQ(stored(p, 22, 9), (fitest::Words{1, 31, 9, 23, 3, 40, 63, 2, 66}));
  EXPECT_EQ(stored(p, 66, 2), (fitest::Words{0, 0x40040000}));  // 2.5, little-endian
  EXPECT_EQ(stored(p, 31, 9), fitest::Words(w.pointers[0].w, w.pointers[0].w + 9));

  Record r{std::vector<int32_t>(100, -5), std::vector<double>(3, -5.0), std::vector<BLOCKPTR>(2, empty_pointer()),
           std::string(16, '*'), 100, 3, 2, 16};
  FBSHRT(1, p, r.view(), status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::equal(w.ints.begin(), w.ints.end(), r.ints.begin()));
  // The 100 - 23 = 77 integers past the stored ones keep their fill value.
  EXPECT_EQ(std::count(r.ints.begin() + 23, r.ints.end(), -5), 77);
  EXPECT_EQ(r.reals, (std::vector<double>{2.5, -1.5e35, -5.0}));
  EXPECT_EQ(fitest::Words(r.pointers[0].w, r.pointers[0].w + 9), fitest::Words(w.pointers[0].w, w.pointers[0].w + 9));
  EXPECT_EQ(r.pointers[1](8), kNoBlock);
  EXPECT_EQ(r.text, "TWELVE CHARS    ");
}

TEST_F(FlatBlocks, EmptySectorsOfAShortcutRecord) {
  // "CASE": one pointer only; "SR": 23 integers and a pointer (lengths 44 and 66).
  for (const auto& [ni, np, total] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 1, 44}, {23, 1, 66},
                                                                                      {23, 0, 58}}) {
    SCOPED_TRACE(total);
    Record w = sample();
    // Only the counts change; the vectors and text still hold the sample data, so this also shows
    // that the counts decide what is written.
    w.ni = ni;
    w.nr = 0;
    w.np = np;
    w.nc = 0;
    BLOCKPTR p = empty_pointer();
    int32_t status = -1;
    FBSHRT(2, p, w.view(), status);
    EXPECT_EQ(p(4), total);
    Record r{std::vector<int32_t>(30, -5), {}, std::vector<BLOCKPTR>(1, empty_pointer()), "UNTOUCHED", 30, 0, 1, 0};
    FBSHRT(1, p, r.view(), status);
    // A text count of 0 leaves the caller's text alone, without even blank padding.
    EXPECT_EQ(r.text, "UNTOUCHED");
    EXPECT_EQ(r.pointers[0](8), np == 1 ? 212000001 : kNoBlock);
    // The first integer past the stored count is checked, which for ni = 0 is the very first one.
    EXPECT_EQ(r.ints[ni], -5);
  }
}

TEST_F(FlatBlocks, EmptyPointerReadsNothing) {
  std::vector<int32_t> ints(3, -5);
  std::vector<float> singles(3, -5.0f);
  std::string text = "KEEP";
  Record r = sample();
  // Wrapping the four readers in one signature lets a single loop check them; they fill the outer
  // arrays by reference, so the checks after the loop see any stray write.
  const std::vector<std::function<void(BLOCKPTR&, int32_t&)>> reads = {
      [&](BLOCKPTR& p, int32_t& s) { FBFINT(1, p, 3, ints, s); },
      [&](BLOCKPTR& p, int32_t& s) { FBFSGL(1, p, 3, singles, s); },
      [&](BLOCKPTR& p, int32_t& s) { FBFCHR(1, p, 4, text, s); },
      [&](BLOCKPTR& p, int32_t& s) { FBSHRT(1, p, r.view(), s); },
  };
  for (const auto& read : reads) {
    BLOCKPTR p = empty_pointer();
    int32_t status = -1;
    read(p, status);
    // Reading through an empty pointer is no error: the call returns with status 1 instead of
    // stopping.
    EXPECT_EQ(status, 1);
  }
  EXPECT_EQ(ints, std::vector<int32_t>(3, -5));
  EXPECT_EQ(singles, std::vector<float>(3, -5.0f));
  EXPECT_EQ(text, "KEEP");
  EXPECT_EQ(r.ints, sample().ints);
}

TEST_F(FlatBlocks, ReadersRefuseOtherBlocksAndSmallerArrays) {
  std::vector<int32_t> ints(40, 1);
  std::vector<float> singles(40, 1.0f);
  std::string text(3000, 'x');
  int32_t status = -1;
  BLOCKPTR pi = empty_pointer(), ps = empty_pointer(), pc = empty_pointer(), pr = empty_pointer();
  FBFINT(2, pi, 10, ints, status);
  FBFSGL(2, ps, 10, singles, status);
  FBFCHR(2, pc, 3000, text, status);
  Record w = sample();
  FBSHRT(2, pr, w.view(), status);
  EXPECT_EQ(pc(4), 24 + 750);

  const auto shortcut = [&](int32_t ni, int32_t nr, int32_t np, int32_t nc) {
    Record r{std::vector<int32_t>(40), std::vector<double>(4), std::vector<BLOCKPTR>(2), std::string(40, ' '),
             ni, nr, np, nc};
    // The record is copied into the closure because the local one is gone by the time the case
    // runs. The lambda is mutable since view() is not const and the read writes into that copy.
    return [=, &pr, &status]() mutable { FBSHRT(1, pr, r.view(), status); };
  };
  struct Case {
    std::string routine;
    std::function<void()> read;
    std::string message;
    std::vector<std::string> entries;
  };
  // Three refusals are covered: wrong block type, a count below the stored size, and a count above
  // the caller's storage. In the first shortcut case all four counts are too small, yet only the
  // integers are reported, which fixes the order of the checks. For text, 750 words need 3000
  // characters, so 2999 is refused.
  const std::vector<Case> cases = {
      {"FBFINT", [&] { FBFINT(1, pr, 40, ints, status); }, "BLOCK IS NOT A FLAT INTEGER BLOCK", {"BLK TYP 3"}},
      {"FBFSGL", [&] { FBFSGL(1, pi, 40, singles, status); }, "BLOCK IS NOT A FLAT SINGLE BLOCK", {"BLK TYP 4"}},
      {"FBFCHR", [&] { FBFCHR(1, ps, 40, text, status); }, "BLOCK IS NOT A FLAT CHARACTER BLOCK", {"BLK TYP 6"}},
      {"FBSHRT", [&] { FBSHRT(1, pi, sample().view(), status); }, "BLOCK IS NOT A SHORTCUT BLOCK", {"BLK TYP 4"}},
      {"FBFINT", [&] { FBFINT(1, pi, 9, ints, status); }, "INTEGER SIZES DO NOT MATCH", {"FIL SIZ 10", "ARR SIZ 9"}},
      {"FBFSGL", [&] { FBFSGL(1, ps, 9, singles, status); }, "SINGLE PRECISION SIZES DO NOT MATCH",
       {"FIL SIZ 10", "ARR SIZ 9"}},
      {"FBFCHR", [&] { FBFCHR(1, pc, 2999, text, status); }, "CHARACTER SIZES DO NOT MATCH",
       {"FIL SIZ 750", "ARR SIZ 2999"}},
      // The shortcut checks integers, reals, pointers, characters in this order.
      {"FBSHRT", shortcut(22, 0, 0, 0), "INTEGER SIZES DO NOT MATCH", {"FIL SIZ 23", "ARR SIZ 22"}},
      {"FBSHRT", shortcut(23, 1, 0, 0), "REAL SIZES DO NOT MATCH", {"FIL SIZ 2", "ARR SIZ 1"}},
      {"FBSHRT", shortcut(23, 2, 0, 0), "POINTER SIZES DO NOT MATCH", {"FIL SIZ 1", "ARR SIZ 0"}},
      {"FBSHRT", shortcut(23, 2, 1, 11), "CHARACTER SIZES DO NOT MATCH", {"FIL SIZ 12", "ARR SIZ 11"}},
      // A size beyond the caller's array is refused before anything is copied.
      {"FBFINT", [&] { FBFINT(1, pi, 41, ints, status); }, "INTEGER SIZES DO NOT MATCH", {"ARR SIZ 41", "AVAIL 40"}},
      {"FBSHRT", shortcut(23, 2, 3, 12), "POINTER SIZES DO NOT MATCH", {"ARR SIZ 3", "AVAIL 2"}},
      {"FBFCHR", [&] { FBFCHR(2, pc, 3001, text, status); }, "CHARACTER SIZES DO NOT MATCH",
       {"ARR SIZ 3001", "AVAIL 3000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " " + (c.entries.empty() ? "" : c.entries[0]));
    // Each refused call ends in a caught stop, so the loop goes on with the same blocks and later
    // cases depend on them being intact.
    const auto r = stops(c.read);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, c.routine);
    EXPECT_EQ(r.entries, c.entries);
  }
  // The block the 22-integer read was refused still reads with 23.
  std::vector<int32_t> back(23);
  // These counts equal the stored sizes exactly, the smallest that a read accepts.
  Record r{back, {0, 0}, std::vector<BLOCKPTR>(1), std::string(12, ' '), 23, 2, 1, 12};
  FBSHRT(1, pr, r.view(), status);
  EXPECT_EQ(r.ints, w.ints);
}

}  // namespace
