// Paged blocks on an attached database: pointer and character blocks that
// swap pages and survive close and re-attach, growth to a distant entry,
// the identity type of pages, the other page types, and the failure reports.
#include "datamgr/fbpaged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "fbfixture.h"

namespace {

using namespace datamgr;
using fbtest::edit_stored;
using fbtest::empty_pointer;
using fbtest::header_word;
using fbtest::word;
using fitest::stops;
using Words = std::vector<int32_t>;

// FBPBEG stops on a handle that still holds a control area, so every new handle starts with this
// value. FBPEND puts it back, and so does FBPCLR.
constexpr int32_t U = kCmFreedHandle;

// Copies the nine words of a pointer into a vector, so that one comparison covers them all.
Words words(const BLOCKPTR& p) { return Words(p.w, p.w + 9); }

class PagedBlocks : public fbtest::BlockTest {
 protected:
  // Starts from a free handle and a status of -1, so that a status FBPBEG leaves unset is noticed.
  // The tests expect 2 where p is empty and a new block is laid out, and 1 where p leads to a
  // stored block.
  static int32_t open(int32_t type, int32_t length, int32_t perpage, int32_t slots, const BLOCKPTR& p,
                      int32_t expect_status) {
    int32_t ctl = U, status = -1;
    FBPBEG(type, length, perpage, slots, ctl, p, status);
    EXPECT_EQ(status, expect_status);
    return ctl;
  }
  // Hands back the pointer that FBPEND filled in; the tests keep it to open the stored block
  // again.
  static BLOCKPTR close(int32_t& ctl) {
    BLOCKPTR p = empty_pointer();
    FBPEND(ctl, p);
    EXPECT_EQ(ctl, U);
    return p;
  }
  static BLOCKPTR get(int32_t ctl, int32_t n) {
    BLOCKPTR p;
    // Filled with -7 so that a read that leaves p alone cannot pass for one that returned an empty
    // pointer.
    std::fill_n(p.w, 9, -7);
    FBPPNT(1, ctl, n, p);
    return p;
  }
  // The text starts as asterisks and is by default two characters longer than the entry, so a test
  // sees both the entry and the blanks FBPCHR has to put behind it.
  static std::string text(int32_t ctl, int32_t n, int32_t length = 38, std::size_t size = 40) {
    std::string t(size, '*');
    FBPCHR(1, ctl, n, length, t);
    return t;
  }
  static void put_text(int32_t ctl, int32_t n, std::string t, int32_t length = 38) { FBPCHR(2, ctl, n, length, t); }

  // A stored flat integer block holding v.
  static BLOCKPTR flat_block(int32_t v) {
    BLOCKPTR p = empty_pointer();
    int32_t values[] = {v}, status = 0;
    FBFINT(2, p, 1, values, status);
    return p;
  }
  // Page slot s of the paged block's stored header.
  static BLOCKPTR stored_slot(const BLOCKPTR& header, int32_t s) {
    // Reads the header into core, copies one page pointer out of it and frees the core copy again.
    // Slot s belongs to page s.
    int32_t length = 0, h = kSbUnset, status = 0;
    SBRDC(length, h, header, status);
    BLOCKPTR p;
    SBGETC(h, 1, 1, s, p);
    CMFREI(h);
    return p;
  }
};

// With 20 entries to a page, entry 45 is on page (45 - 1) / 20 + 1 = 3 and is the fifth entry
// there; 41 to 44 share the page but were never written.
TEST_F(PagedBlocks, PointerBlockGrowsToADistantEntryAndKeepsItsPages) {
  int32_t ctl = open(9, 0, 20, 1, empty_pointer(), 2);
  const BLOCKPTR b45 = flat_block(45);
  // FBPPNT returns pointers through the same argument when it reads, so it needs a variable and
  // cannot take the constant b45.
  BLOCKPTR p = b45;
  FBPPNT(2, ctl, 45, p);
  // Page 3 laid out fresh, the header grown to exactly 3 page slots.
  EXPECT_EQ((Words{word(ctl, 3), word(ctl, 4), word(ctl, 8), word(ctl, 32), word(ctl, 33)}),
            (Words{45, 3, 3, 3, 1}));
  for (int32_t n = 41; n <= 44; ++n) EXPECT_EQ(words(get(ctl, n)), words(empty_pointer())) << n;
  EXPECT_EQ(words(get(ctl, 45)), words(b45));
  // Above the highest entry: an empty pointer and no page moved.
  EXPECT_EQ(words(get(ctl, 50)), words(empty_pointer()));
  EXPECT_EQ(word(ctl, 32), 3);
  // Page 2 was never stored: it reads as empty pointers.
  EXPECT_EQ(words(get(ctl, 25)), words(empty_pointer()));
  // Entry 25 is on page 2, which has now replaced page 3 in core. Entry 45 therefore has to come
  // back from disk in the later reads.
  EXPECT_EQ(word(ctl, 32), 2);

  // Entries over all pages, the pages swapping out to disk.
  std::vector<BLOCKPTR> blocks{flat_block(1), flat_block(2), flat_block(3)};
  // n runs 1, 4, 7 and so on to 58, so n % 3 is 1 each time and blocks[1] goes into each of these
  // entries. 45 is a multiple of 3 and keeps b45.
  for (int32_t n = 1; n <= 60; n += 3) FBPPNT(2, ctl, n, blocks[static_cast<std::size_t>(n % 3)]);
  // The count follows the highest entry written, 58, and not the 60 entries that three pages can
  // hold.
  EXPECT_EQ(word(ctl, 3), 58);
  const BLOCKPTR pb = close(ctl);
  EXPECT_EQ(Words(pb.w, pb.w + 7), (Words{0, 10, 0, 58, 58, 31, 0}));

  reattach(10);
  ctl = open(9, 0, 20, 5, pb, 1);
  // Five page slots were asked for, but word 8 shows the three of the stored header: for a stored
  // block the header decides.
  EXPECT_EQ((Words{word(ctl, 1), word(ctl, 3), word(ctl, 4), word(ctl, 8)}), (Words{9, 58, 3, 3}));
  for (int32_t n = 1; n <= 60; ++n) {
    // Entry 45 is tested first, because the n % 3 rule alone would expect an empty pointer there.
    const BLOCKPTR want = n == 45 ? b45 : n % 3 == 1 ? blocks[1] : empty_pointer();
    ASSERT_EQ(words(get(ctl, n)), words(want)) << n;
  }
  FBPCLR(ctl);
}

TEST_F(PagedBlocks, CharacterBlockKeepsTextsOverPages) {
  int32_t ctl = open(8, 38, 20, 5, empty_pointer(), 2);
  // 38 characters at four to a word take 10 words, the last one half used.
  EXPECT_EQ(word(ctl, 9), 10);
  const auto text_of = [](int32_t n) {
    // The lengths vary around the 38 characters of an entry: entry 40 is just "UNIT 40", while
    // entry 38 has 7 + 38 = 45 characters and must be cut.
    return "UNIT " + std::to_string(n) + std::string(static_cast<std::size_t>(n % 40), '#');
  };
  // Written from the top down, so the first write already needs page 4 and the lower pages come
  // later. Odd entries are left out and must read as blanks.
  for (int32_t n = 70; n >= 1; n -= 2) put_text(ctl, n, text_of(n));
  EXPECT_EQ(word(ctl, 3), 70);
  const BLOCKPTR p = close(ctl);

  reattach(10);
  ctl = open(8, 38, 20, 5, p, 1);
  const auto padded = [](std::string t) {
    t.resize(38, ' ');  // cut to the entry length...
    return t + "  ";    // ...and blank-padded to the caller's 40 characters
  };
  for (int32_t n = 70; n >= 1; --n) {
    ASSERT_EQ(text(ctl, n), n % 2 == 0 ? padded(text_of(n)) : std::string(40, ' ')) << n;
  }
  EXPECT_EQ(text(ctl, 71), std::string(40, ' '));
  EXPECT_EQ(text(ctl, 64, 38, 6), "UNIT 6");  // a shorter text receives the start of the entry
  FBPCLR(ctl);
}

// With two entries to a page, entries 1, 3 and 5 are the first entries of pages 1, 2 and 3, so
// each of these writes needs a page of its own.
TEST_F(PagedBlocks, PagesShareTheIdentityTypeOfThePagesAlreadyStored) {
  // Pages of a new block keep the lay-out default type 1.
  int32_t ctl = open(8, 8, 2, 1, empty_pointer(), 2);
  put_text(ctl, 1, "PAGE1", 8);
  BLOCKPTR p = close(ctl);
  const BLOCKPTR slot1 = stored_slot(p, 1);
  EXPECT_EQ(slot1(2), 1);

  // A block whose stored pages carry type 10 (the header's primary page
  // pointer shares it) takes new pages of that type.
  {
    int32_t hl = 0, h = kSbUnset, st = 0;
    SBRDC(hl, h, p, st);
    // sbpos takes no handle and works on the current block. That is the header just read, so this
    // change has to come before the page is read.
    iw(int64_t{sbpos(kSbDiskPointer, 1)} + 2) = 10;
    int32_t pl = 0, page = kSbUnset;
    SBRDC(pl, page, slot1, st);
    SBIDC(page, 10, 0, 0);
    BLOCKPTR retyped = slot1;
    SBWTC(page, retyped, st);
    // The page is written before the header, because the header's slot must hold the pointer that
    // SBWTC has just updated for the page.
    SBPUTC(h, 1, 1, 1, retyped);
    SBWTC(h, p, st);
    CMFREI(page);
    CMFREI(h);
  }
  ctl = open(8, 8, 2, 1, p, 1);
  put_text(ctl, 3, "PAGE2", 8);
  put_text(ctl, 5, "PAGE3", 8);
  p = close(ctl);
  // Slot 1 holds the retyped page; slots 2 and 3 hold pages added afterwards, which must have
  // taken type 10 from it rather than the default 1.
  for (int32_t s = 1; s <= 3; ++s) EXPECT_EQ(stored_slot(p, s)(2), 10) << s;
  ctl = open(8, 8, 2, 1, p, 1);
  EXPECT_EQ(text(ctl, 1, 8, 8) + text(ctl, 3, 8, 8) + text(ctl, 5, 8, 8), "PAGE1   PAGE2   PAGE3   ");
  FBPCLR(ctl);
}

TEST_F(PagedBlocks, BlocksOfEveryTypeOpenAndClose) {
  struct Case {
    int32_t type, length;
    int kind;
    int32_t words;  // words of the data sector of a page of 20 entries
  };
  // The words are 20 entries times the words of one entry. Type 5 has 3 reals of two words, 20 * 6
  // = 120; type 8 has 9 characters in 3 words, 20 * 3 = 60; type 9 takes length 0, since a pointer
  // always has nine words, 20 * 9 = 180.
  const std::vector<Case> cases = {
      {4, 7, kSbInteger, 140}, {5, 3, kSbReal, 120}, {6, 3, kSbSingle, 60},
      {7, 2, kSbDouble, 80},   {8, 9, kSbInteger, 60}, {9, 0, kSbDiskPointer, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    int32_t ctl = open(c.type, c.length, 20, 3, empty_pointer(), 2);
    EXPECT_EQ(word(ctl, 9), c.type == 8 ? 3 : 0);
    // The sector queries below take no handle, so the page whose handle is in word 22 must be made
    // current first.
    SBSETC(word(ctl, 22));
    EXPECT_EQ(sbnsect(c.kind), 1);
    // The data sector runs to the end of the block, so its length is the total less its offset.
    EXPECT_EQ(sbtotal() - sboffset(c.kind, 1), c.words);
    const BLOCKPTR p = close(ctl);
    ctl = open(c.type, c.length, 20, 1, p, 1);
    // No entry was written, so the highest entry is 0, yet the three page slots of the first open
    // are stored and outweigh the one asked for here.
    EXPECT_EQ((Words{word(ctl, 1), word(ctl, 3), word(ctl, 6), word(ctl, 7), word(ctl, 8)}),
              (Words{c.type, 0, c.length, 20, 3}));
    FBPCLR(ctl);
  }
}

TEST_F(PagedBlocks, ClearDiscardsTheChangesHeldInCore) {
  int32_t ctl = open(8, 38, 20, 1, empty_pointer(), 2);
  put_text(ctl, 2, "KEPT");
  const BLOCKPTR p = close(ctl);
  ctl = open(8, 38, 20, 1, p, 1);
  put_text(ctl, 2, "CHANGED");
  // Entries 2 and 9 are both on page 1, so no page swap stores the changes before FBPCLR drops
  // them.
  put_text(ctl, 9, "ADDED");
  FBPCLR(ctl);
  EXPECT_EQ(ctl, U);
  ctl = open(8, 38, 20, 1, p, 1);
  EXPECT_EQ(word(ctl, 3), 2);
  EXPECT_EQ(text(ctl, 2, 38, 4), "KEPT");
  FBPCLR(ctl);
}

// A stored paged block whose header counts contradict its page slots, or
// whose page holds fewer entries than a page has, is refused: a corrupt
// highest entry made a read swap in a page far beyond the header.
TEST_F(PagedBlocks, CorruptStoredHeaderOrPageIsRefused) {
  int32_t ctl = open(8, 38, 10, 1, empty_pointer(), 2);
  for (int n = 1; n <= 25; ++n) put_text(ctl, n, "T" + std::to_string(n));  // pages 1 to 3
  const BLOCKPTR p = close(ctl);
  struct Case {
    int word;
    int32_t value;
  };
  // Each case breaks one count. Three pages of 10 entries hold 30, so 31 is the first highest
  // entry that cannot be right; 5 pages and 7 slots disagree with the three slots present, and an
  // entry of 38 characters cannot take 0 words.
  const Case cases[] = {{3, 31}, {3, 2000000000}, {4, 5}, {8, 7}, {9, 0}};
  for (const Case& c : cases) {
    int32_t old = 0;
    // The old value is kept and put back after the stop, so that each case has one wrong word and
    // the block opens normally at the end.
    edit_stored(p, [&](Words& w) { old = std::exchange(header_word(w, c.word), c.value); });
    const auto r = stops([&] { open(8, 38, 10, 1, p, 1); });
    EXPECT_EQ(r.message, "SIZE IS NOT VALID") << c.word;
    EXPECT_EQ(r.routine, "FBPBEG");
    EXPECT_EQ(r.entries, std::vector<std::string>{"SIZ " + std::to_string(c.value)}) << c.word;
    edit_stored(p, [&](Words& w) { header_word(w, c.word) = old; });
  }
  ctl = open(8, 38, 10, 1, p, 1);
  EXPECT_EQ(text(ctl, 25), "T25" + std::string(37, ' '));
  // Page 2 cut to 5 entries of 10 words (its INTEGER size code).
  edit_stored(stored_slot(p, 2), [](Words& w) { w[static_cast<std::size_t>(w[18])] = 50; });
  // Entry 11 is the first of page 2 and would still lie within the 50 words left. The swap refuses
  // the page all the same, because it compares the whole size, 10 entries of 10 words.
  const auto r = stops([&] { text(ctl, 11); });
  EXPECT_EQ(r.message, "SIZE IS NOT VALID");
  EXPECT_EQ(r.routine, "PAGEDPAGESW");  // PAGEDPAGESWAP in the report's 11 characters
  EXPECT_EQ(r.usercall, "FBPCHR");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"FIL SIZ 50", "USR SIZ 100"}));
}

TEST_F(PagedBlocks, FailuresAreReported) {
  // Closed once to get a stored block for the FBPBEG cases, then opened again to have a live
  // character control area for the others.
  int32_t chars = open(8, 96, 50, 3, empty_pointer(), 2);
  const BLOCKPTR stored = close(chars);
  chars = open(8, 96, 50, 3, stored, 1);
  int32_t ptrs = open(9, 0, 20, 5, empty_pointer(), 2);
  int32_t index = U, status = 0;
  // An index block supplies a control area that exists but is of another type, 11, which the paged
  // routines must tell from their own.
  FBIBEG(6, 8, 0, 5, 1, index, empty_pointer(), status);
  int32_t freed = U;
  BLOCKPTR ip = stored;
  ip(2) = 11;
  BLOCKPTR any = empty_pointer();
  std::string t(96, ' ');
  struct Case {
    std::function<void()> call;
    std::string message, routine;
    std::vector<std::string> entries;
  };
  // The lambdas hold references and run only in the loop below. Where a call has two faults, the
  // expected message fixes the order of the checks: entry 0 with length 40 is reported for its
  // length.
  const std::vector<Case> cases = {
      {[&] { FBPBEG(9, 0, 20, 5, ptrs, empty_pointer(), status); }, "PAGE CONTROL AREA ALREADY EXISTS", "FBPBEG", {}},
      {[&] { open(3, 0, 20, 5, empty_pointer(), 2); }, "TYPE IS NOT VALID", "FBPBEG", {"TYP 3"}},
      {[&] { open(10, 0, 20, 5, stored, 1); }, "TYPE IS NOT VALID", "FBPBEG", {"TYP 10"}},
      {[&] { open(8, 0, 20, 5, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBPBEG", {"SIZ 0"}},
      {[&] { open(9, 0, 0, 5, empty_pointer(), 2); }, "SIZE IS NOT VALID", "FBPBEG", {"SIZ 0"}},
      {[&] { open(9, 0, 50, 3, stored, 1); }, "BLOCK IS NOT A PAGED POINTER BLOCK", "FBPBEG", {"BLK TYP 8"}},
      {[&] { open(4, 96, 50, 3, stored, 1); }, "BLOCK IS NOT A PAGED INTEGER BLOCK", "FBPBEG", {"BLK TYP 8"}},
      {[&] { open(8, 40, 50, 3, stored, 1); }, "ENTRY LENGTHS DO NOT MATCH", "FBPBEG", {"FIL SIZ 96", "USR SIZ 40"}},
      {[&] { open(8, 96, 20, 3, stored, 1); }, "PAGE LENGTHS DO NOT MATCH", "FBPBEG", {"FIL SIZ 50", "USR SIZ 20"}},
      {[&] { open(8, 96, 50, 3, ip, 1); }, "BLOCK IS NOT A PAGED BLOCK", "FBPBEG", {"BLK TYP 11"}},
      {[&] { FBPPNT(3, ptrs, 1, any); }, "INVALID PAGE OPTION", "FBPPNT", {"OPTION 3"}},
      {[&] { FBPPNT(1, freed, 1, any); }, "PAGE CONTROL AREA DOES NOT EXIST", "FBPPNT", {}},
      {[&] { FBPPNT(1, chars, 1, any); }, "BLOCK IS NOT A PAGED POINTER BLOCK", "FBPPNT", {"PAG TYP 8"}},
      {[&] { FBPPNT(2, ptrs, 0, any); }, "ENTRY NUMBER NEGATIVE OR ZERO", "FBPPNT", {"ENTRY 0"}},
      {[&] { FBPCHR(0, chars, 1, 96, t); }, "INVALID PAGE OPTION", "FBPCHR", {"OPTION 0"}},
      {[&] { FBPCHR(1, ptrs, 1, 96, t); }, "BLOCK IS NOT A PAGED CHARACTER BLOCK", "FBPCHR", {"PAG TYP 9"}},
      {[&] { FBPCHR(1, chars, 1, 40, t); }, "CHARACTER SIZES DO NOT MATCH", "FBPCHR", {"FIL SIZ 96", "ARR SIZ 40"}},
      {[&] { FBPCHR(1, chars, 0, 40, t); }, "CHARACTER SIZES DO NOT MATCH", "FBPCHR", {"FIL SIZ 96", "ARR SIZ 40"}},
      {[&] { FBPCHR(2, chars, -1, 96, t); }, "ENTRY NUMBER NEGATIVE OR ZERO", "FBPCHR", {"ENTRY -1"}},
      {[&] { FBPCHK(index); }, "BLOCK IS NOT A PAGED BLOCK", "FBPCHK", {"PAG TYP 11"}},
      {[&] { FBPCHK(freed); }, "PAGE CONTROL AREA DOES NOT EXIST", "FBPCHK", {}},
      {[&] { FBPEND(index, any); }, "BLOCK IS NOT A PAGED BLOCK", "FBPEND", {"PAG TYP 11"}},
      {[&] { FBPCLR(freed); }, "PAGE CONTROL AREA DOES NOT EXIST", "FBPCLR", {}},
  };
  for (const Case& c : cases) {
    const auto r = stops(c.call);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, c.routine) << c.message;
    EXPECT_EQ(r.entries, c.entries) << c.message;
  }
  // The refused calls must leave the open control areas intact: this check passes without a stop,
  // and all three areas can still be cleared.
  FBPCHK(ptrs);
  FBPCLR(ptrs);
  FBPCLR(chars);
  FBICLR(index);
}

}  // namespace
