/*
 * Moves nine-word pointers between a BLOCKPTR and the DISK POINTER sectors of a block. The four
 * get and put entry points record their name for error reports, then pass the block's words to one
 * shared routine per direction. Both directions have SBGP find the entries, which reads the
 * directories through SBDPSECT and ends the run on bad numbers before any pointer word is copied.
 * The current-block tables are not used, so the block need not be current.
 */
#include "datamgr/sbpointer.h"

#include <algorithm>

#include "datamgr/diskblocks.h"
#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

int32_t word(std::span<const int32_t> block, int64_t i) { return sbword(block, i, "SBGP"); }

// The words of the block in core at handle (its total length from header word 2).
std::span<int32_t> core_block(int32_t handle) { return sbcore(handle, iw(int64_t{handle} + 3)); }

// With w 3, p(2) to p(6) come from the primary entry and p(7) to p(9) from the secondary one. Word
// 1 of the primary entry is a sector number, not pointer data, so p(1) becomes 0.
void get(std::span<const int32_t> block, int32_t s, int32_t e, int32_t f, BLOCKPTR& p) {
  int64_t pri, sec;
  int32_t w;
  SBGP(block, s, e, f, pri, sec, w);
  // Words 2 to 9 - w are the primary entry's words 2 on, the last w the secondary entry's.
  p(1) = 0;
  std::copy_n(block.data() + pri + 1, 8 - w, p.w + 1);
  if (w > 0) std::copy_n(block.data() + sec, w, p.w + 9 - w);
}

void put(std::span<int32_t> block, int32_t s, int32_t e, int32_t f, const BLOCKPTR& p) {
  int64_t pri, sec;
  int32_t w;
  SBGP(block, s, e, f, pri, sec, w);
  const auto shared = [&](int j) -> int32_t& { return block[pri + j - 1]; };
  // Pointer word j within the secondary entry: with w 3, word 7 is its first word and word 9 its
  // last.
  const auto own = [&](int j) -> int32_t& { return block[sec + j - (10 - w)]; };
  if (w == 0) {
    for (int j = 2; j <= 9; ++j) shared(j) = p(j);
    return;
  }
  // An empty pointer leaves the shared words alone, since other secondary entries may still need
  // them. Its key, word 8, lies among the last w words for both w 3 and w 6.
  if (p(8) != kNoBlock) {
    if (shared(2) != 0) {
      // A filled primary entry: the pointer must agree with its shared words.
      bool conflict = false;
      for (int j = 2; j <= 9 - w; ++j) {
        if (shared(j) == p(j)) continue;
        ERRVALUE("WORD    ", j);
        ERRVALUE("OLD VAL ", shared(j));
        ERRVALUE("NEW VAL ", p(j));
        conflict = true;
      }
      if (conflict) sbfail("SBPUT", "DISK POINTER CONTENTS CONFLICT WITH CURRENT VALUES");
    } else {
      for (int j = 2; j <= 9 - w; ++j) shared(j) = p(j);
    }
  }
  for (int j = 10 - w; j <= 9; ++j) own(j) = p(j);
}

}  // namespace

void SBCHKP(const BLOCKPTR& p, int32_t& status) {
  status = 0;
  if (p(8) == kNoBlock) {
    status = 1;
    return;
  }
  // A pointer with just its key and total length set needs only a positive total; once another
  // word is filled, part and header length must be positive too.
  const bool full = p(1) != 0 || p(2) != 0 || p(3) != 0 || p(5) != 0 || p(6) != 0 || p(7) != 0 || p(9) != 0;
  if (full ? p(4) > 0 && p(5) > 0 && p(6) > 0 : p(4) > 0) return;
  ERRVALUE("POINTER ", p(8));
  ERRVALUE("TOT LEN ", p(4));
  if (full) {
    ERRVALUE("PRT LEN ", p(5));
    ERRVALUE("HDR LEN ", p(6));
  }
  sbfail("SBCHKP", "DISK BLOCK LENGTHS INVALID");
}

void SBDPCLR(BLOCKPTR& p) {
  std::fill_n(p.w, 9, 0);
  p(8) = kNoBlock;
}

SbDpSector SBDPSECT(std::span<const int32_t> block, int32_t s) {
  const int32_t n = word(block, 7);
  if (s < 1 || s > n) {
    ERRVALUE("REQUEST ", s);
    ERRVALUE("AVAIL   ", n);
    sbfail("SBGP", "DISK POINTER SECTOR NUMBER INVALID OR OUT OF RANGE");
  }
  const int64_t d = int64_t{word(block, 15)} + s - 1;
  const int32_t code = word(block, d);
  // With header word 14 at 22, code -2 reads word 23, the second sizing value.
  const int32_t count = code < 0 ? word(block, int64_t{word(block, 14)} - code - 1) : code;
  return {count, word(block, d + n), word(block, d + 2 * n)};
}

void SBGP(std::span<const int32_t> block, int32_t s, int32_t e, int32_t f, int64_t& primary,
          int64_t& secondary, int32_t& w) {
  const SbDpSector ps = SBDPSECT(block, s);
  if (e < 1 || e > ps.count) {
    ERRVALUE("PRI SCT ", s);
    ERRVALUE("REQUEST ", e);
    ERRVALUE("AVAIL   ", ps.count);
    sbfail("SBGP", "DISK POINTER ENTRY NUMBERS INVALID OR OUT OF RANGE");
  }
  primary = ps.offset + int64_t{e - 1} * ps.width;
  secondary = -1;
  w = 0;
  const int32_t t = word(block, primary);
  if (t != 0) {
    const SbDpSector ss = SBDPSECT(block, t);
    if (f < 1 || f > ss.count) {
      ERRVALUE("PRI SCT ", s);
      ERRVALUE("REQUEST ", e);
      ERRVALUE("AVAIL   ", ps.count);
      ERRVALUE("SEC SCT ", t);
      ERRVALUE("REQUIRE ", f);
      ERRVALUE("AVAIL   ", ss.count);
      sbfail("SBGP", "DISK POINTER ENTRY NUMBERS INVALID OR OUT OF RANGE");
    }
    w = ss.width;
    secondary = ss.offset + int64_t{f - 1} * w;
  }
  if (ps.width != 9 || (w != 0 && w != 6 && w != 3)) {
    ERRVALUE("PRI LEN ", ps.width);
    ERRVALUE("SEC LEN ", w);
    sbfail("SBGP", "DISK POINTER SECTOR LENGTHS INVALID");
  }
  // Both entries must lie inside the block.
  word(block, primary + 8);
  // These reads serve only as bounds checks; get and put then index the block unchecked.
  if (w != 0) {
    word(block, secondary);
    word(block, secondary + w - 1);
  }
}

void SBGETC(int32_t handle, int32_t s, int32_t e, int32_t f, BLOCKPTR& p) {
  USERCALLNAME.SB = "SBGETC";
  get(core_block(handle), s, e, f, p);
}

void SBGETA(std::span<const int32_t> array, int32_t s, int32_t e, int32_t f, BLOCKPTR& p) {
  USERCALLNAME.SB = "SBGETA";
  get(array, s, e, f, p);
}

void SBPUTC(int32_t handle, int32_t s, int32_t e, int32_t f, const BLOCKPTR& p) {
  USERCALLNAME.SB = "SBPUTC";
  put(core_block(handle), s, e, f, p);
}

// The array's size sets the bounds here, while the core variants take them from header word 2.
void SBPUTA(std::span<int32_t> array, int32_t s, int32_t e, int32_t f, const BLOCKPTR& p) {
  USERCALLNAME.SB = "SBPUTA";
  put(array, s, e, f, p);
}

}  // namespace datamgr
