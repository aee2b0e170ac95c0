// Index blocks on an attached database: many keys over several pages kept
// across close and re-attach, add/delete/reuse of entry numbers, counting,
// page growth, discarding, key comparison and the failure reports.
#include "datamgr/fbindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbpaged.h"
#include "datamgr/sbio.h"
#include "datamgr/textpack.h"
#include "fbfixture.h"

namespace {

using namespace datamgr;
using fbtest::edit_stored;
using fbtest::empty_pointer;
using fbtest::header_word;
using fbtest::word;
using fitest::stops;
using Words = std::vector<int32_t>;

constexpr int32_t U = kCmFreedHandle;

// Index sizes as FBIBEG takes them.
struct Shape {
  int32_t width, keylen, ndata, perpage, slots;
};

// What a look-up returned.
struct Found {
  int32_t status = -1, entry = -1;
  BLOCKPTR p{};
  Words data;
  std::string key;
};

class IndexBlocks : public fbtest::BlockTest {
 protected:
  static int32_t open(const Shape& s, const BLOCKPTR& p, int32_t expect_status) {
    int32_t ctl = U, status = -1;
    FBIBEG(s.width, s.keylen, s.ndata, s.perpage, s.slots, ctl, p, status);
    EXPECT_EQ(status, expect_status);
    return ctl;
  }
  static BLOCKPTR close(int32_t& ctl) {
    BLOCKPTR p = empty_pointer();
    FBIEND(ctl, p);
    EXPECT_EQ(ctl, U);
    return p;
  }

  static Found by_name(int32_t option, int32_t ctl, std::string_view key, int32_t mode, BLOCKPTR p = empty_pointer(),
                       Words data = Words(4, 0)) {
    Found f{.p = p, .data = std::move(data), .key = {}};
    FBINAM(option, ctl, key, mode, f.entry, f.p, f.data, f.status);
    return f;
  }
  static Found by_number(int32_t option, int32_t ctl, int32_t n, Words data = Words(4, 0)) {
    Found f{.p = empty_pointer(), .data = std::move(data), .key = std::string(12, '*')};
    FBINUM(option, ctl, n, f.key, f.p, f.data, f.status);
    return f;
  }
  static std::pair<int32_t, int32_t> count(int32_t ctl) {
    int32_t highest = -1, live = -1;
    FBICNT(ctl, highest, live);
    return {highest, live};
  }

  // A stored flat integer block holding v.
  static BLOCKPTR flat_block(int32_t v) {
    BLOCKPTR p = empty_pointer();
    int32_t values[] = {v, -v}, status = 0;
    FBFINT(2, p, 2, values, status);
    return p;
  }
  // Keys of the extents freed since the group was attached for writing.
  static Words freed_keys() {
    Words k;
    for (int i = kMapFileSlots + 1; i <= mapcount(); ++i) k.push_back(mapkey(i));
    return k;
  }
};

std::string key_of(int i) { return "S" + std::to_string(i * 37 % 1000) + "-" + std::to_string(i); }

TEST_F(IndexBlocks, ManyKeysOverSeveralPagesAreFoundByNameAndNumberAfterReattach) {
  const Shape shape{6, 12, 2, 40, 2};
  int32_t ctl = open(shape, empty_pointer(), 2);
  constexpr int kKeys = 300;
  std::vector<BLOCKPTR> blocks;
  for (int i = 1; i <= kKeys; ++i) {
    // Every 10th entry names a stored block; all of them are flat integer
    // blocks, as entries of one page share the pointer's identity words.
    const BLOCKPTR p = i % 10 == 0 ? flat_block(i) : empty_pointer();
    blocks.push_back(p);
    const Found f = by_name(2, ctl, key_of(i), 2, p, {i, 7 * i, -1, -1});
    ASSERT_EQ(f.status, 0) << i;
    ASSERT_EQ(f.entry, i);
  }
  // 8 pages: the header grew from 2 page slots to exactly 8.
  EXPECT_EQ((Words{word(ctl, 1), word(ctl, 3), word(ctl, 4), word(ctl, 8), word(ctl, 9)}),
            (Words{11, kKeys, 8, 8, 3}));
  EXPECT_EQ(count(ctl), std::make_pair(kKeys, kKeys));
  EXPECT_EQ(by_name(2, ctl, key_of(5), 2).status, 1);  // mode 2: the key exists
  const BLOCKPTR p = close(ctl);
  // The header block: type 11, 31 header words, 49 + 3 x 8 words in all.
  EXPECT_EQ(Words(p.w, p.w + 7), (Words{0, 11, 0, 73, 73, 31, 0}));
  EXPECT_NE(p(8), kNoBlock);

  reattach(10);
  ctl = open({6, 12, 2, 40, 1}, p, 1);  // the initial page-slot count of an existing index is ignored
  EXPECT_EQ(word(ctl, 8), 8);
  EXPECT_EQ(word(ctl, 32), 0);  // no page in core yet
  for (int i = kKeys; i >= 1; i -= 7) {
    const Found f = by_name(1, ctl, key_of(i), 1);
    ASSERT_EQ(f.status, 0) << i;
    EXPECT_EQ(f.entry, i);
    EXPECT_EQ(f.data, (Words{i, 7 * i, 0, 0}));
    EXPECT_EQ(f.p(8), blocks[i - 1](8));
    EXPECT_EQ(f.p(4), blocks[i - 1](4));
  }
  for (int i = 1; i <= kKeys; i += 11) {
    const Found f = by_number(1, ctl, i);
    ASSERT_EQ(f.status, 0) << i;
    EXPECT_EQ(f.key, key_of(i) + std::string(12 - key_of(i).size(), ' '));
    EXPECT_EQ(f.data[1], 7 * i);
    EXPECT_EQ(f.p(8), blocks[i - 1](8));
  }
  // The pointer read back names the block that was written.
  int32_t back[2] = {}, st = -1;
  FBFINT(1, blocks[99], 2, back, st);
  EXPECT_EQ(by_name(1, ctl, key_of(100), 1).p(8), blocks[99](8));
  EXPECT_EQ(back[0], 100);
  EXPECT_EQ(by_name(1, ctl, "NO SUCH KEY", 1).status, 1);
  EXPECT_EQ(by_number(1, ctl, kKeys + 1).status, 1);
  EXPECT_EQ(count(ctl), std::make_pair(kKeys, kKeys));
  FBICLR(ctl);
  EXPECT_EQ(ctl, U);
}

TEST_F(IndexBlocks, DeletedNumbersAreReusedAndCounted) {
  int32_t ctl = open({6, 8, 1, 4, 1}, empty_pointer(), 2);
  for (const char* k : {"A", "B", "C", "D", "E"}) by_name(2, ctl, k, 0, empty_pointer(), {k[0], 0, 0, 0});
  EXPECT_EQ(count(ctl), std::make_pair(5, 5));

  const Found d = by_name(4, ctl, "C", 1);
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.entry, 3);
  EXPECT_EQ(d.p(8), kNoBlock);
  EXPECT_EQ(count(ctl), std::make_pair(5, 4));
  EXPECT_EQ(by_number(1, ctl, 3).status, 1);  // a free slot
  EXPECT_EQ(by_name(1, ctl, "C", 1).status, 1);

  // A new key takes the lowest free number; its data words start at 0.
  const Found added = by_name(1, ctl, "F", 0, empty_pointer(), Words(4, -5));
  EXPECT_EQ(added.entry, 3);
  EXPECT_EQ(added.data, Words({0, -5, -5, -5}));
  EXPECT_EQ(count(ctl), std::make_pair(5, 5));
  EXPECT_EQ(by_number(1, ctl, 3).key, "F           ");
  EXPECT_EQ(by_name(1, ctl, "E", 1).data[0], 'E');
  // With no free slot a new key goes after the highest, here onto page 2.
  EXPECT_EQ(by_name(2, ctl, "G", 2).entry, 6);
  EXPECT_EQ((Words{word(ctl, 3), word(ctl, 4), word(ctl, 8)}), (Words{6, 2, 2}));
  FBICLR(ctl);
}

TEST_F(IndexBlocks, DeletingAnEntryDeletesEveryBlockItReaches) {
  // A paged pointer block with 3 page slots of which only page 1 is stored;
  // its page names a flat block.
  int32_t pctl = U, status = -1;
  FBPBEG(9, 0, 20, 3, pctl, empty_pointer(), status);
  BLOCKPTR flat = flat_block(1);
  FBPPNT(2, pctl, 4, flat);
  BLOCKPTR paged = empty_pointer();
  FBPEND(pctl, paged);

  int32_t ctl = open({6, 8, 0, 5, 0}, empty_pointer(), 2);
  const Found put = by_name(2, ctl, "UNIT1", 0, paged, {});
  const BLOCKPTR index = close(ctl);
  BLOCKPTR page1;
  {
    int32_t length = 0, h = kSbUnset, st = 0;
    SBRDC(length, h, paged, st);
    SBGETC(h, 1, 1, 1, page1);
    CMFREI(h);
  }

  const Words before = freed_keys();
  ctl = open({6, 8, 0, 5, 0}, index, 1);
  const Found d = by_name(4, ctl, "UNIT1", 1, empty_pointer(), {});
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.entry, put.entry);
  EXPECT_EQ(d.p(8), kNoBlock);
  Words gone = freed_keys();
  gone.erase(gone.begin(), gone.begin() + static_cast<std::ptrdiff_t>(before.size()));
  std::sort(gone.begin(), gone.end());
  Words want{paged(8), page1(8), flat(8)};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(gone, want);
  EXPECT_EQ(by_number(1, ctl, put.entry, {}).status, 1);
  close(ctl);
}

TEST_F(IndexBlocks, NewHeadersAndGrownHeadersHoldEmptyPageSlots) {
  // Page slots of a new header read as empty pointers: the first page is laid out fresh.
  int32_t ctl = open({3, 6, 0, 2, 3}, empty_pointer(), 2);
  for (int32_t s = 1; s <= 3; ++s) {
    BLOCKPTR p;
    SBGETC(word(ctl, 11), 1, 1, s, p);
    EXPECT_EQ(p(8), kNoBlock) << s;
  }
  EXPECT_EQ(by_name(1, ctl, "X", 1).status, 1);
  EXPECT_EQ(word(ctl, 32), 0);  // an empty index loads no page
  EXPECT_EQ(by_name(2, ctl, "X", 0, empty_pointer(), {}).entry, 1);
  EXPECT_EQ((Words{word(ctl, 4), word(ctl, 8), word(ctl, 32)}), (Words{1, 3, 1}));
  FBICLR(ctl);

  // Capacity 0 grows page by page; the new slot past the stored pages stays empty.
  ctl = open({6, 6, 0, 2, 0}, empty_pointer(), 2);
  for (const char* k : {"A", "B", "C", "D", "E"}) by_name(2, ctl, k, 2, empty_pointer(), {});
  EXPECT_EQ((Words{word(ctl, 3), word(ctl, 4), word(ctl, 8), word(ctl, 32)}), (Words{5, 3, 3, 3}));
  BLOCKPTR slot2, slot3;
  SBGETC(word(ctl, 11), 1, 1, 2, slot2);
  SBGETC(word(ctl, 11), 1, 1, 3, slot3);
  EXPECT_EQ(slot2(2), 11);  // page 2 was written when page 3 replaced it
  EXPECT_NE(slot2(8), kNoBlock);
  EXPECT_EQ(slot3(8), kNoBlock);
  const BLOCKPTR p = close(ctl);
  EXPECT_EQ(p(4), 49 + 3 * 3);
  // A stored header that grows is stored again with its new length.
  ctl = open({6, 6, 0, 2, 0}, p, 1);
  EXPECT_EQ(count(ctl), std::make_pair(5, 5));
  for (const char* k : {"F", "G"}) by_name(2, ctl, k, 2, empty_pointer(), {});
  const BLOCKPTR grown = close(ctl);
  EXPECT_EQ(grown(4), 49 + 3 * 4);
  ctl = open({6, 6, 0, 2, 0}, grown, 1);
  EXPECT_EQ(count(ctl), std::make_pair(7, 7));
  EXPECT_EQ((Words{by_name(1, ctl, "D", 1).entry, by_name(1, ctl, "G", 1).entry}), (Words{4, 7}));
  FBICLR(ctl);
}

TEST_F(IndexBlocks, KeysCompareBlankPaddedCaseSensitiveAndCutToTheKeyLength) {
  int32_t ctl = open({6, 6, 0, 10, 1}, empty_pointer(), 2);
  EXPECT_EQ(by_name(2, ctl, "AB", 0, empty_pointer(), {}).entry, 1);
  struct Case {
    std::string key;
    int32_t status, entry;
  };
  const std::vector<Case> cases = {
      {"AB", 0, 1},   {"AB    ", 0, 1}, {"AB          ", 0, 1}, {"ab", 1, -1},
      {"AB.", 1, -1}, {" AB", 1, -1},   {"", 1, -1},
  };
  for (const Case& c : cases) {
    const Found f = by_name(1, ctl, c.key, 1, empty_pointer(), {});
    EXPECT_EQ(f.status, c.status) << '"' << c.key << '"';
    EXPECT_EQ(f.entry, c.entry) << '"' << c.key << '"';
  }
  // A key longer than the key length is stored cut, and the same argument
  // does not find it again: a second add makes another entry.
  EXPECT_EQ(by_name(2, ctl, "LONGKEY1", 0, empty_pointer(), {}).entry, 2);
  EXPECT_EQ(by_number(1, ctl, 2, {}).key, "LONGKE      ");
  EXPECT_EQ(by_name(1, ctl, "LONGKEY1", 1, empty_pointer(), {}).status, 1);
  EXPECT_EQ(by_name(1, ctl, "LONGKE", 1, empty_pointer(), {}).entry, 2);
  EXPECT_EQ(by_name(2, ctl, "LONGKEY1", 0, empty_pointer(), {}).entry, 3);
  // A blank key is a key like any other; free slots never match it.
  EXPECT_EQ(by_name(4, ctl, "AB", 1, empty_pointer(), {}).entry, 1);
  EXPECT_EQ(by_name(2, ctl, "", 2, empty_pointer(), {}).entry, 1);
  EXPECT_EQ(by_name(1, ctl, "      ", 1, empty_pointer(), {}).entry, 1);
  EXPECT_EQ(count(ctl), std::make_pair(3, 3));
  FBICLR(ctl);
}

// Keys as the stored key words keep them: characters other than 32 to 127
// are stored as blanks, so a key holding one finds no entry (not even the
// one it added); a stored key in the coded form is found by its text.
TEST_F(IndexBlocks, KeysTheWordsCannotHoldAndCodedStoredKeys) {
  int32_t ctl = open({6, 6, 0, 10, 1}, empty_pointer(), 2);
  EXPECT_EQ(by_name(2, ctl, "A\tB", 0, empty_pointer(), {}).entry, 1);
  EXPECT_EQ(by_number(1, ctl, 1, {}).key, "A B         ");
  EXPECT_EQ(by_name(2, ctl, "CODED", 0, empty_pointer(), {}).entry, 2);
  // Entry 2's key words (2 a key) rewritten in the coded form.
  const auto coded = fbwords(fbpgctl(ctl, kFbcKeyPos) + 2, 2);
  PACKCODE("CODED", coded);
  ASSERT_GE(coded[0], 0);
  ASSERT_LT(coded[0], 100000000);
  struct Case {
    std::string key;
    int32_t entry;  // -1: none
  };
  const std::vector<Case> cases = {
      {"A\tB", -1},      {"A B", 1},         {std::string("A B\0", 4), -1}, {"A\xC2" "B", -1},
      {"CODED", 2},      {"CODED   ", 2},    {"coded", -1},                 {"CODE", -1},
      {"A B     X", -1}, {"A B         ", 1},
  };
  for (const Case& c : cases) {
    const Found f = by_name(1, ctl, c.key, 1, empty_pointer(), {});
    EXPECT_EQ(f.status, c.entry < 0 ? 1 : 0) << '"' << c.key << '"';
    EXPECT_EQ(f.entry, c.entry) << '"' << c.key << '"';
  }
  FBICLR(ctl);
}

TEST_F(IndexBlocks, ClearDiscardsTheChangesHeldInCore) {
  int32_t ctl = open({6, 8, 1, 10, 1}, empty_pointer(), 2);
  for (int i = 1; i <= 5; ++i) by_name(2, ctl, key_of(i), 2, empty_pointer(), {i, 0, 0, 0});
  const BLOCKPTR p = close(ctl);

  // Additions, a deletion and a rewrite on the page in core, then a discard.
  ctl = open({6, 8, 1, 10, 1}, p, 1);
  by_name(4, ctl, key_of(2), 1);
  for (int i = 6; i <= 9; ++i) by_name(2, ctl, key_of(i), 2, empty_pointer(), {i, 0, 0, 0});
  by_name(2, ctl, key_of(1), 1, empty_pointer(), {99, 0, 0, 0});
  EXPECT_EQ(count(ctl), std::make_pair(8, 8));
  FBICLR(ctl);
  EXPECT_EQ(ctl, U);

  ctl = open({6, 8, 1, 10, 1}, p, 1);
  EXPECT_EQ(count(ctl), std::make_pair(5, 5));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(by_name(1, ctl, key_of(i), 1).data[0], i) << i;
  EXPECT_EQ(by_name(1, ctl, key_of(6), 1).status, 1);
  FBICLR(ctl);
}

TEST_F(IndexBlocks, OpeningAStoredIndexWithOtherSizesIsRefused) {
  int32_t ctl = open({6, 12, 2, 20, 1}, empty_pointer(), 2);
  by_name(2, ctl, "K", 0);
  const BLOCKPTR p = close(ctl);
  BLOCKPTR paged = p;
  paged(2) = 10;
  struct Case {
    Shape shape;
    BLOCKPTR p;
    std::string message;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {{3, 12, 2, 20, 1}, p, "POINTER LENGTHS DO NOT MATCH", {"PTR SIZ 6"}},
      {{6, 16, 2, 20, 1}, p, "NAME LENGTHS DO NOT MATCH", {"FIL SIZ 12", "USR SIZ 16"}},
      {{6, 12, 0, 20, 1}, p, "DATA LENGTHS DO NOT MATCH", {"FIL SIZ 2", "USR SIZ 0"}},
      {{6, 12, 2, 50, 1}, p, "PAGE LENGTHS DO NOT MATCH", {"FIL SIZ 20", "USR SIZ 50"}},
      {{6, 12, 2, 20, 1}, paged, "BLOCK IS NOT AN INDEX BLOCK", {"BLK TYP 10"}},
  };
  for (const Case& c : cases) {
    const auto r = stops([&] { open(c.shape, c.p, 1); });
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, "FBIBEG");
    EXPECT_EQ(r.entries, c.entries) << c.message;
  }
  ctl = open({6, 12, 2, 20, 7}, p, 1);
  EXPECT_EQ(by_name(1, ctl, "K", 1).entry, 1);
  FBICLR(ctl);
}

// A stored index whose header counts contradict its page slots is refused
// when it is opened: the scans and page swaps go by those counts (a corrupt
// highest entry or page count made FBICNT create pages without end).
TEST_F(IndexBlocks, CorruptStoredHeaderOrPageIsRefused) {
  const Shape shape{6, 12, 2, 20, 1};
  int32_t ctl = open(shape, empty_pointer(), 2);
  for (int i = 1; i <= 50; ++i) by_name(2, ctl, key_of(i), 0);  // pages 1 to 3
  const BLOCKPTR p = close(ctl);
  struct Case {
    int word;
    int32_t value;
  };
  const Case cases[] = {{3, 61}, {3, -1}, {3, 2000000000}, {4, 4}, {4, -1}, {8, 2000000}, {8, 2}, {7, 0}, {9, 4}};
  for (const Case& c : cases) {
    int32_t old = 0;
    edit_stored(p, [&](Words& w) { old = std::exchange(header_word(w, c.word), c.value); });
    const auto r = stops([&] { open(shape, p, 1); });
    EXPECT_EQ(r.message, "SIZE IS NOT VALID") << c.word;
    EXPECT_EQ(r.routine, "FBIBEG");
    EXPECT_EQ(r.entries, std::vector<std::string>{"SIZ " + std::to_string(c.value)}) << c.word;
    edit_stored(p, [&](Words& w) { header_word(w, c.word) = old; });
  }
  // A page whose key sector is shorter than its slots need (3 words x 20).
  ctl = open(shape, p, 1);
  const BLOCKPTR page = [&] {
    int32_t length = 0, h = kSbUnset, status = 0;
    SBRDC(length, h, p, status);
    BLOCKPTR pg;
    SBGETC(h, 1, 1, 1, pg);
    CMFREI(h);
    return pg;
  }();
  edit_stored(page, [](Words& w) { w[static_cast<std::size_t>(w[18])] = 30; });
  const auto r = stops([&] { by_number(1, ctl, 1); });
  EXPECT_EQ(r.message, "SIZE IS NOT VALID");
  EXPECT_EQ(r.routine, "IDXPAGESWAP");
  EXPECT_EQ(r.usercall, "FBINUM");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"FIL SIZ 30", "USR SIZ 60"}));
}

TEST_F(IndexBlocks, CallerErrorsAreReported) {
  int32_t ctl = open({6, 8, 1, 4, 1}, empty_pointer(), 2);
  by_name(2, ctl, "A", 0);
  int32_t pctl = U, status = -1;
  FBPBEG(8, 40, 20, 5, pctl, empty_pointer(), status);
  int32_t freed = U;
  BLOCKPTR typed = empty_pointer();  // a block of type 4 for entry "A"...
  typed(2) = 4, typed(4) = typed(5) = 26, typed(6) = 24, typed(8) = 211000003;
  BLOCKPTR other = typed;  // ...and one of type 10 for entry "B" of the same page
  other(2) = 10;
  struct Case {
    std::function<void()> call;
    std::string message, routine;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {[&] { FBIBEG(6, 8, 1, 4, 1, ctl, empty_pointer(), status); }, "INDEX CONTROL AREA ALREADY EXISTS", "FBIBEG", {}},
      {[&] { open({4, 8, 1, 4, 1}, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBIBEG", {"SIZ 4"}},
      {[&] { open({6, 0, 1, 4, 1}, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBIBEG", {"SIZ 0"}},
      {[&] { open({6, 101, 1, 4, 1}, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBIBEG", {"SIZ 101"}},
      {[&] { open({6, 8, -1, 4, 1}, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBIBEG", {"SIZ -1"}},
      {[&] { open({6, 8, 1, 0, 1}, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBIBEG", {"SIZ 0"}},
      {[&] { by_name(3, ctl, "A", 1); }, "INVALID INDEX OPTION", "FBINAM", {"OPTION 3"}},
      {[&] { by_number(5, ctl, 1); }, "INVALID INDEX OPTION", "FBINUM", {"OPTION 5"}},
      {[&] { by_name(1, freed, "A", 1); }, "INDEX CONTROL AREA DOES NOT EXIST", "FBINAM", {}},
      {[&] { by_name(1, pctl, "A", 1); }, "BLOCK IS NOT AN INDEX BLOCK", "FBINAM", {"PAG TYP 8"}},
      {[&] { by_number(1, ctl, 0); }, "ENTRY NUMBER NEGATIVE OR ZERO", "FBINUM", {"ENTRY 0"}},
      {[&] { by_number(1, ctl, -3); }, "ENTRY NUMBER NEGATIVE OR ZERO", "FBINUM", {"ENTRY -3"}},
      {[&] { by_name(1, ctl, "A", 1, empty_pointer(), {}); }, "DATA LENGTHS DO NOT MATCH", "FBINAM",
       {"FIL SIZ 1", "ARR SIZ 0"}},
      {[&] { int32_t h, l; FBICNT(freed, h, l); }, "INDEX CONTROL AREA DOES NOT EXIST", "FBICNT", {}},
      {[&] { FBICHK(pctl); }, "BLOCK IS NOT AN INDEX BLOCK", "FBICHK", {"PAG TYP 8"}},
      {[&] { FBICLR(freed); }, "INDEX CONTROL AREA DOES NOT EXIST", "FBICLR", {}},
      {[&] { BLOCKPTR p; FBIEND(freed, p); }, "INDEX CONTROL AREA DOES NOT EXIST", "FBIEND", {}},
      {[&] {
         by_name(2, ctl, "A", 1, typed);
         by_name(2, ctl, "B", 0, other);
       },
       "DISK POINTER CONTENTS CONFLICT WITH CURRENT VALUES", "SBPUT", {"WORD 2", "OLD VAL 4", "NEW VAL 10"}},
  };
  for (const Case& c : cases) {
    const auto r = stops(c.call);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, c.routine) << c.message;
    EXPECT_EQ(r.entries, c.entries) << c.message;
  }
  FBICHK(ctl);  // the index is still open and sound
  FBICLR(ctl);
  FBPCLR(pctl);
}

}  // namespace
