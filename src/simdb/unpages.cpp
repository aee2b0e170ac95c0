// Restoring the result pages of a composite column into its members'
// stored data blocks: UNPAGERST (main pass) and UNPAGEROWS (row table).
#include "simdb/unpages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "access/undata.h"
#include "datamgr/diskblocks.h"
#include "datamgr/errreport.h"
#include "datamgr/sblocate.h"
#include "datamgr/workarray.h"
#include "simdb/probdims.h"
#include "simdb/unbuf.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace simdb {

namespace {

using datamgr::iw;
using datamgr::kSbInteger;
using datamgr::kSbReal;
using Words = std::vector<int32_t>;

constexpr int64_t kTrayField = 10000;
constexpr int32_t kTrayValueSectors[] = {7, 8, 9, 10, 18, 17, 14, 13, 16, 15, 11, 12};
constexpr int32_t kComponentSectors[] = {20, 21};
constexpr int32_t kItemSectors[] = {109, 110, 111, 112, 113, 114, 115, 116, 117};
constexpr int32_t kSharedWords[] = {44, 47, 50, 53, 56, 95};
constexpr int32_t kRowValueSectors[] = {35, 36, 23, 38, 39, 40, 41, 42, 56, 57};
constexpr int32_t kSector1Values = 175;  // values of REAL sector 1 every member receives
constexpr int32_t kSector15Words = 6;
constexpr int32_t kRowWords = 159;       // INTEGER sector 1 words the second pass reads

// ---- The composite's block, as the page copy describes it.

// A sector of the composite: base, length in values, words per value.
struct CSector {
  int32_t base;
  int64_t len;
  int width;
};

// Sector n of a kind of the composite, its length cut to the values that
// lie inside the unit data buffer.
CSector csector(int kind, int n) {
  const auto& c = accessif::UNPAGEPTRS;
  CSector s = kind == kSbInteger ? CSector{c.ibase[n - 1], c.ilen[n - 1], 1} : CSector{c.rbase[n - 1], c.rlen[n - 1], 2};
  if (s.base == datamgr::kSbUnset) return {s.base, 0, s.width};
  const int64_t end = int64_t{UNBUF.handle} + UNBUF.size;  // last word of the buffer
  const int64_t room = s.width == 1 ? end - s.base : (end - 2 * int64_t{s.base}) / 2;
  s.len = std::clamp<int64_t>(s.len, 0, room);
  return s;
}

// The words of the values from + 1 to from + want of the sector, those it holds.
Words cget(const CSector& s, int64_t from, int64_t want) {
  if (from < 0 || want <= 0 || from >= s.len) return {};
  const int64_t k = std::min(want, s.len - from);
  const int64_t first = s.width == 1 ? s.base + from + 1 : 2 * (s.base + from + 1) - 1;
  Words w(static_cast<std::size_t>(k * s.width));
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = iw(first + static_cast<int64_t>(i));
  return w;
}
Words cints(int n, int64_t from, int64_t want) { return cget(csector(kSbInteger, n), from, want); }
Words creals(int n, int64_t from, int64_t want) { return cget(csector(kSbReal, n), from, want); }

// Word i of INTEGER sector n of the composite; 0 when the sector has no such word.
int32_t cword(int n, int64_t i) {
  const Words w = cints(n, i - 1, 1);
  return w.empty() ? 0 : w[0];
}

// ---- A member's stored data block, reached by partial reads and writes.

// A sector of the member's block: values, offset in the block, words per value.
struct MSector {
  bool found;
  int32_t count;
  int32_t offset;
  int width;
};

struct Member {
  int32_t unit;
  int32_t length, key;      // the block's total length and key
  std::string_view routine;  // the pass, for a report
  MSector int1;             // its INTEGER sector 1
};

// Sector n of a kind of the member's block, not found when the block has
// none. A sector that reaches past the block ends the run.
MSector mlocate(const Member& m, int kind, int n) {
  int32_t status = 0, nwords = 0, offset = 0;
  const int32_t count = datamgr::SBDLOC(m.length, m.key, kind, n, status, nwords, offset);
  if (status != 0) return {false, 0, 0, 1};
  if (offset < datamgr::kSbHeaderWords || count < 0 || int64_t{offset} + nwords > m.length) {
    datamgr::ERRVALUE("UNIT", m.unit);
    datamgr::ERRVALUE("KIND", kind);
    datamgr::ERRVALUE("SECTOR", n);
    datamgr::ERRVALUE("OFFSET", offset);
    datamgr::ERRVALUE("LENGTH", nwords);
    datamgr::ERRVALUE("TOT LEN", m.length);
    datamgr::ERRREPORT("UN", m.routine, m.routine, "MEMBER SECTOR OUTSIDE ITS DATA BLOCK");
  }
  return {true, count, offset, kind == kSbReal ? 2 : 1};
}

// Writes the words, whole values, into values first onward of the member's
// sector, as many as the sector holds from there.
void mput(const Member& m, const MSector& s, int64_t first, Words words) {
  if (!s.found || first < 1) return;
  const int64_t k = std::min<int64_t>(static_cast<int64_t>(words.size()) / s.width, s.count - first + 1);
  if (k <= 0) return;
  const auto n = static_cast<int32_t>(k * s.width);
  datamgr::FILPRT(2, words, n, m.length, m.key, static_cast<int32_t>(s.offset + (first - 1) * s.width + 1));
}

// The first n words of the member's INTEGER sector 1 in one read; the
// words the sector does not hold read 0.
template <std::size_t N>
std::array<int32_t, N> mwords(const Member& m, int32_t n) {
  std::array<int32_t, N> w{};
  const int32_t k = std::min(n, m.int1.found ? m.int1.count : 0);
  if (k > 0) datamgr::FILPRT(1, w, k, m.length, m.key, m.int1.offset + 1);
  return w;
}

// Word i of the member's INTEGER sector 1, read alone.
int32_t mword(const Member& m, int32_t i) {
  if (!m.int1.found || i > m.int1.count) return 0;
  std::array<int32_t, 1> w{};
  datamgr::FILPRT(1, w, 1, m.length, m.key, m.int1.offset + i);
  return w[0];
}

// Member m made the current unit of hierarchy 1, with its data block.
Member member(int32_t unit, std::string_view routine) {
  UNSETT(unit);
  Member m{unit, 0, datamgr::kNoBlock, routine, {false, 0, 0, 1}};
  int32_t reclen = 0, reckey = 0, part = 0;
  UNBLOCKS(unit, reclen, reckey, part, m.length, m.key);
  m.int1 = mlocate(m, kSbInteger, 1);
  return m;
}

// Copies the composite's values from + 1 onward of a REAL sector into the
// same sector of the member, from its first value: want values, or as many
// as the member's sector holds when want is negative.
void realcopy(const Member& m, int32_t s, int64_t from, int64_t want) {
  const MSector d = mlocate(m, kSbReal, s);
  mput(m, d, 1, creals(s, from, want < 0 ? d.count : want));
}

Words relocated(Words w, int64_t offset) {
  for (int32_t& x : w) x = unpagereloc(x, static_cast<int32_t>(offset));
  return w;
}

// The composite's member list.
Words members() { return cints(3, 0, accessif::UNPAGEPTRS.ilen[2]); }

// Word k of INTEGER sector 1 of the record of the current unit of hierarchy 2.
int32_t& recword(int k) { return iw(int64_t{uncurrent(2).int1} + k); }

}  // namespace

int32_t unpagereloc(int32_t word, int32_t offset) {
  const int64_t w = word;
  const int64_t low = w % kTrayField;
  const int64_t tray = std::llabs(w) / kTrayField % kTrayField;
  const int64_t s = std::llabs(tray - offset);
  return static_cast<int32_t>(low + kTrayField * (w < 0 ? -s : s));
}

void UNPAGERST(int32_t unit) {
  constexpr std::string_view kMe = "UNPAGERST";
  UNSET(unit, 3);
  accessif::UNDATAREAD(132, unit);
  const int32_t f1 = recword(1), f2 = recword(2);
  const Words list = members();
  const int64_t c = cword(1, 8);  // length of each array of INTEGER sector 49
  const int64_t np = probdim(kPdComponents);
  const bool shared15 = cword(15, 1) > 0;
  bool given15 = false;
  int64_t t = 0, a = 0, b11 = 0, b5 = 0, q4 = 0, q6 = 0;  // cursors

  for (std::size_t k = 0; k < list.size(); ++k) {
    const Member m = member(list[k], kMe);
    for (int32_t w : kSharedWords) mput(m, m.int1, w, cints(1, w - 1, 1));

    const int32_t range = cword(2, static_cast<int64_t>(k) + 1);
    const int64_t n = int64_t{range % 10000} - range / 10000 % 10000 + 1;

    const int32_t t8 = mword(m, 8);
    if (t8 >= 1) {
      // Four arrays of c words; the member's part of each, the first two
      // holding tray numbers.
      const MSector d = mlocate(m, kSbInteger, 49);
      for (int64_t j = 0; j < 4; ++j) {
        Words w = cints(49, j * c + a, std::min<int64_t>(t8, c - a));
        if (j < 2) {
          for (int32_t& x : w) x = static_cast<int32_t>(x - t);
        }
        mput(m, d, j * t8 + 1, std::move(w));
      }
      for (int32_t s : kItemSectors) realcopy(m, s, a, t8);
      a += t8;
    }

    const int32_t t5 = mword(m, 5);
    mput(m, mlocate(m, kSbInteger, 11), 1, relocated(cints(11, b11, t5), t));
    b11 += t5;

    const int32_t t7 = mword(m, 7);
    const MSector d5 = mlocate(m, kSbInteger, 5);
    if (t7 >= 1 && d5.found) {
      mput(m, d5, 1, relocated(cints(5, b5, t7), t));
      b5 += t7;
      realcopy(m, 4, q4, t7);
      q4 += t7;
    }

    const int32_t t9 = mword(m, 9);
    if (t9 >= 1 && mlocate(m, kSbReal, 6).found) {
      realcopy(m, 6, q6, t9);
      q6 += t9;
    }

    for (int32_t s : kTrayValueSectors) realcopy(m, s, t, n);
    for (int32_t s : kComponentSectors) realcopy(m, s, np * t, n * np);
    realcopy(m, 118, t, n);
    realcopy(m, 1, t, kSector1Values);
    realcopy(m, 22, np * t, n * np);

    if (shared15) {
      // The first member with room receives the six words, the others word 1 = 0.
      const MSector d = mlocate(m, kSbInteger, 15);
      if (d.found && d.count > 1) {
        mput(m, d, 1, given15 ? Words{0} : cints(15, 0, kSector15Words));
        given15 = true;
      }
    }
    t += n;
  }

  if (cword(1, 158) >= 1) UNPAGEROWS(unit);
  UNFREE(unit, 0);
  for (int32_t m : list) {
    UNSET(m, 0);
    recword(2) = f2;
    recword(1) = f1;
  }
}

void UNPAGEROWS(int32_t unit) {
  constexpr std::string_view kMe = "UNPAGEROWS";
  UNSET(unit, 2);
  accessif::UNDATAREAD(132, unit);
  const int64_t rows = cword(1, 158);
  const int64_t s = rows >= 1 ? accessif::UNPAGEPTRS.ilen[19] / rows : 0;  // words per row
  const int64_t sr = rows >= 1 ? accessif::UNPAGEPTRS.rlen[33] / rows : 0;  // REAL sector 34 values per row
  int64_t p = 0, t2 = 0;  // row and tray cursors

  for (int32_t u : members()) {
    const Member m = member(u, kMe);
    const auto w = mwords<kRowWords>(m, kRowWords);
    mput(m, m.int1, kRowWords, cints(1, kRowWords - 1, 1));
    const int32_t r = w[157];
    if (r >= 1) {
      const MSector d = mlocate(m, kSbInteger, 20);
      Words table = cints(20, p * s, d.count);
      // Elements 2 and 3 of each of the member's rows are tray numbers;
      // only those inside the words copied change.
      for (int64_t j = 0; j < r; ++j) {
        for (int64_t e = 2; e <= std::min<int64_t>(3, s); ++e) {
          const int64_t i = j * s + e - 1;
          if (i < static_cast<int64_t>(table.size())) table[static_cast<std::size_t>(i)] -= static_cast<int32_t>(t2);
        }
      }
      mput(m, d, 1, std::move(table));
      realcopy(m, 34, p * sr, -1);
      for (int32_t v : kRowValueSectors) realcopy(m, v, t2, -1);
    }
    p += r;
    t2 += w[3];
  }
  UNFREE(unit, 0);
}

}  // namespace simdb
