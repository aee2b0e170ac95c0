#include "datamgr/sbtables.h"

#include <algorithm>

#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

// Clears the sector entries of kind k from sector from + 1 to n.
void clear_sectors(int k, int from, int n) {
  if (from >= n) return;
  auto& t = SBSECTORS;
  std::fill(t.count[k - 1] + from, t.count[k - 1] + n, 0);
  std::fill(t.offset[k - 1] + from, t.offset[k - 1] + n, kSbUnset);
  std::fill(t.pos[k - 1] + from, t.pos[k - 1] + n, kSbUnset);
  if (k <= kSbVat) std::fill(t.width[k - 1] + from, t.width[k - 1] + n, 0);
}

int inuse(int32_t n) { return std::clamp<int32_t>(n, 0, kSbMax); }

// The header words (header word 4 of them) of the block the tables
// describe, with the base and store it was entered at. The tables follow
// from these alone, so a block entered again with the same header at the
// same place leaves them as they are.
struct Entered {
  int32_t words[kSbMaxHeaderLength];
  int32_t length = 0;  // 0: none (or a header too long to keep)
  int32_t base = 0;
  SbStore store = SbStore::none;
};
Entered entered;

bool entered_again(std::span<const int32_t> header, int32_t base, SbStore store) {
  const Entered& e = entered;
  return e.length == static_cast<int32_t>(header.size()) && e.base == base && e.store == store &&
         std::equal(header.begin(), header.end(), e.words);
}

void enter_header(std::span<const int32_t> header, int32_t base, SbStore store) {
  Entered& e = entered;
  e.length = header.size() <= std::size(e.words) ? static_cast<int32_t>(header.size()) : 0;
  std::copy_n(header.begin(), e.length, e.words);
  e.base = base;
  e.store = store;
}

// A header that does not describe a block of the words given ends the run.
[[noreturn, gnu::noinline, gnu::cold]] void bad_layout(int64_t word, int32_t value) {
  ERRVALUE("WORD    ", sbvalue(word));
  ERRVALUE("VALUE   ", value);
  sbfail("SBLOAD", "STORAGE BLOCK LAYOUT INVALID");
}
inline void need(bool ok, int64_t word, int32_t value) {
  if (!ok) [[unlikely]] bad_layout(word, value);
}

// The first check of check_sectors that sector i fails ends the run.
[[noreturn, gnu::noinline, gnu::cold]] void bad_sector(const int32_t* block, int k, int32_t n, int32_t dir,
                                                      int32_t i) {
  if (block[dir + i] < -block[6]) bad_layout(dir + i, block[dir + i]);
  if (k <= kSbVat && block[dir + 2 * n + i] < 0) bad_layout(dir + 2 * n + i, block[dir + 2 * n + i]);
  bad_layout(dir + n + i, block[dir + n + i]);
}

// Checks the directory of the n sectors of kind k at word dir of a block
// whose header, sizing values and total length were checked: every size
// code names a count or a sizing value, every entry width is 0 or more,
// and every sector lies after the header and inside the total length. A
// sector reaches count x width words from its offset, the minimum for a
// code that is not positive, and, for a block held at base, the word a
// REAL or DOUBLE sector at an odd word reaches past its values (its
// position rounds up). A held REAL sector starts at an even word: the
// layout writes REAL sectors so, and only a damaged block has one elsewhere.
void check_sectors(const int32_t* block, int k, int32_t n, int32_t dir, int64_t base, bool held) {
  const int64_t nsz = block[6], hdrlen = block[4], total = block[2];
  const bool even = held && k == kSbReal;
  const int32_t* code = block + dir;
  const int32_t* offset = code + n;
  const int32_t* width = k <= kSbVat ? code + 2 * n : nullptr;
  const int64_t sizing = int64_t{block[14]} - 1;  // sizing value j is word sizing + j
  const int64_t least = k >= kSbReal ? 2 : 1;      // words per element of kinds 3 to 7, and the minimum
  const int64_t odd = held && k >= kSbReal ? 1 : 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t c = code[i], o = offset[i];
    const int64_t w = width != nullptr ? width[i] : least;
    const bool named = c >= -nsz;
    const int64_t count = c >= 0 ? c : named ? block[sizing - c] : 0;
    const int64_t words = c > 0 ? count * w : std::max(count * w, least);
    const int64_t end = o + words + ((base + o) & odd);
    const bool aligned = !even || (base + o) % 2 == 0;
    if (!(named && w >= 0 && o >= hdrlen && end <= total && aligned)) [[unlikely]] bad_sector(block, k, n, dir, i);
  }
}

// Enters the n sectors of kind k at word dir of the block into the tables.
void enter_sectors(const int32_t* block, int k, int32_t n, int32_t dir, int64_t base, bool held) {
  auto& t = SBSECTORS;
  const int32_t* code = block + dir;
  const int32_t* offset = code + n;
  int32_t* count = t.count[k - 1];
  int32_t* off = t.offset[k - 1];
  int32_t* pos = t.pos[k - 1];
  // The position of a REAL or DOUBLE sector counts doubles, rounded up.
  const int shift = k >= kSbReal ? 1 : 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = code[i], o = offset[i];
    count[i] = c < 0 ? SBHEADER.sizing[-c - 1] : c;
    off[i] = o;
    pos[i] = static_cast<int32_t>((base + o + shift) >> shift);
  }
  if (k <= kSbVat) std::copy_n(code + 2 * n, n, t.width[k - 1]);
  // Positions exist only for a block held in core or in an array.
  if (!held) std::fill_n(pos, n, kSbUnset);
}

}  // namespace

void SBINIT() {
  USERCALLNAME.SB = "SBINIT";
  auto& h = SBHEADER;
  h.hdr[6] = 0;
  std::fill_n(h.hdr + 7, kSbKinds, 0);
  std::fill_n(h.hdr + 14, 1 + kSbKinds, kSbUnset);
  std::fill_n(h.sizing, kSbMax, 0);
  h.sizpos = kSbUnset;
  std::fill_n(h.dirpos, kSbKinds, kSbUnset);
  for (int k = 1; k <= kSbKinds; ++k) clear_sectors(k, 0, kSbMax);
  SBSECTORS.base = 0;
  SBSECTORS.store = SbStore::none;
  entered.length = 0;
}

void SBLOAD(std::span<const int32_t> block, int32_t base, SbStore store) {
  auto& h = SBHEADER;
  auto& t = SBSECTORS;

  // Check the header against the words given before the tables change.
  if (block.size() < static_cast<std::size_t>(kSbHeaderWords)) {
    ERRVALUE("REQUIRE ", kSbHeaderWords);
    ERRVALUE("AVAIL   ", sbvalue(static_cast<int64_t>(block.size())));
    sbfail("SBLOAD", "STORAGE BLOCK LAYOUT INVALID");
  }
  const int32_t hdrlen = block[4];
  need(hdrlen >= kSbHeaderWords && static_cast<std::size_t>(hdrlen) <= block.size(), 4, hdrlen);
  const auto header = block.first(static_cast<std::size_t>(hdrlen));
  if (entered_again(header, base, store)) return;
  // Words from..from+n-1 must lie after the 22 header words and inside the header.
  const auto inside = [&](int32_t from, int64_t n) { return from >= kSbHeaderWords && from + n <= hdrlen; };
  const int32_t nsz = block[6];
  need(nsz >= 0 && nsz <= kSbMax, 6, nsz);
  if (nsz > 0) need(inside(block[14], nsz), 14, block[14]);
  for (int i = 0; i < nsz; ++i) need(block[block[14] + i] >= 0, block[14] + i, block[block[14] + i]);
  // Every sector lies after the header and inside the block's total length,
  // so that no element reached through a position leaves the block.
  const int32_t total = block[2];
  need(total >= hdrlen && total <= kSbMaxLength, 2, total);
  const bool held = store != SbStore::none;
  for (int k = 1; k <= kSbKinds; ++k) {
    const int32_t n = block[6 + k];
    need(n >= 0 && n <= kSbMax, 6 + k, n);
    if (n == 0) continue;
    const int32_t dir = block[14 + k];
    need(inside(dir, int64_t{n} * sbdirwords(k)), 14 + k, dir);
    check_sectors(block.data(), k, n, dir, base, held);
  }

  // Enter the new block; what the previous block used beyond it is cleared.
  const int32_t oldsz = inuse(h.hdr[6]);
  int32_t old[kSbKinds];
  for (int k = 1; k <= kSbKinds; ++k) old[k - 1] = inuse(h.hdr[6 + k]);
  std::copy_n(block.begin(), kSbHeaderWords, h.hdr);
  std::copy_n(block.begin() + (nsz > 0 ? block[14] : 0), nsz, h.sizing);
  if (oldsz > nsz) std::fill(h.sizing + nsz, h.sizing + oldsz, 0);
  t.base = base;
  t.store = store;
  const auto at = [&](int64_t offset) { return held ? static_cast<int32_t>(base + offset) : kSbUnset; };
  h.sizpos = nsz > 0 ? at(block[14]) : kSbUnset;
  for (int k = 1; k <= kSbKinds; ++k) {
    const int32_t n = block[6 + k];
    const int32_t dir = block[14 + k];
    h.dirpos[k - 1] = n > 0 ? at(dir) : kSbUnset;
    if (n > 0) enter_sectors(block.data(), k, n, dir, base, held);
    clear_sectors(k, n, old[k - 1]);
  }
  enter_header(header, base, store);
}

void SBSETC(int32_t handle) {
  USERCALLNAME.SB = "SBSETC";
  const int32_t hdrlen = iw(int64_t{handle} + 5);
  SBLOAD(sbcore(handle, std::clamp(hdrlen, kSbHeaderWords, kSbMaxHeaderLength)), handle, SbStore::core);
}

void SBSETA(std::span<int32_t> array) {
  USERCALLNAME.SB = "SBSETA";
  SBLOAD(array, 0, SbStore::array);
}

}  // namespace datamgr
