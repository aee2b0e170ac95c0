#include "datamgr/sbtables.h"

#include <algorithm>

#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

// Clears the sector entries of kind k from sector 1 to n.
void clear_sectors(int k, int n) {
  auto& t = SBSECTORS;
  std::fill_n(t.count[k - 1], n, 0);
  std::fill_n(t.offset[k - 1], n, kSbUnset);
  std::fill_n(t.pos[k - 1], n, kSbUnset);
  if (k <= kSbVat) std::fill_n(t.width[k - 1], n, 0);
}

int inuse(int32_t n) { return std::clamp<int32_t>(n, 0, kSbMax); }

// Words that sector i (from 0) of kind k reaches from its offset, in a block
// whose header, sizing values and directory dir were checked: count x width,
// the minimum for a code that is not positive, and, for a block held at
// base, the word a REAL or DOUBLE sector at an odd word reaches past its
// values (its position rounds up).
int64_t sbsectorwords(std::span<const int32_t> block, int k, int32_t n, int32_t dir, int i, int64_t base,
                      bool held) {
  const int32_t code = block[dir + i];
  const int64_t count = code < 0 ? block[block[14] - code - 1] : code;
  const int64_t width = k <= kSbVat ? block[dir + 2 * n + i] : k >= kSbReal ? 2 : 1;
  const int64_t words = code > 0 ? count * width : std::max<int64_t>(count * width, k >= kSbReal ? 2 : 1);
  return words + (held && k >= kSbReal ? (base + block[dir + n + i]) % 2 : 0);
}

// A header that does not describe a block of the words given ends the run.
void need(bool ok, int64_t word, int32_t value) {
  if (ok) return;
  ERRVALUE("WORD    ", sbvalue(word));
  ERRVALUE("VALUE   ", value);
  sbfail("SBLOAD", "STORAGE BLOCK LAYOUT INVALID");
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
  for (int k = 1; k <= kSbKinds; ++k) clear_sectors(k, kSbMax);
  SBSECTORS.base = 0;
  SBSECTORS.store = SbStore::none;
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
  for (int k = 1; k <= kSbKinds; ++k) {
    const int32_t n = block[6 + k];
    need(n >= 0 && n <= kSbMax, 6 + k, n);
    if (n == 0) continue;
    const int32_t dir = block[14 + k];
    need(inside(dir, int64_t{n} * sbdirwords(k)), 14 + k, dir);
    for (int i = 0; i < n; ++i) {
      const int32_t code = block[dir + i];
      need(code >= -nsz, dir + i, code);
      if (k <= kSbVat) need(block[dir + 2 * n + i] >= 0, dir + 2 * n + i, block[dir + 2 * n + i]);
      const int32_t offset = block[dir + n + i];
      need(offset >= hdrlen && offset + sbsectorwords(block, k, n, dir, i, base, store != SbStore::none) <= total,
           dir + n + i, offset);
    }
  }

  // Clear what the previous block used, then copy the header and sizing values.
  for (int k = 1; k <= kSbKinds; ++k) clear_sectors(k, inuse(h.hdr[6 + k]));
  std::fill_n(h.sizing, inuse(h.hdr[6]), 0);
  std::copy_n(block.begin(), kSbHeaderWords, h.hdr);
  if (nsz > 0) std::copy_n(block.begin() + block[14], nsz, h.sizing);
  t.base = base;
  t.store = store;

  // Positions exist only for a block held in core or in an array.
  const bool held = store != SbStore::none;
  const auto at = [&](int64_t offset) { return held ? static_cast<int32_t>(base + offset) : kSbUnset; };
  h.sizpos = nsz > 0 ? at(block[14]) : kSbUnset;
  for (int k = 1; k <= kSbKinds; ++k) {
    const int32_t n = block[6 + k];
    const int32_t dir = block[14 + k];
    h.dirpos[k - 1] = n > 0 ? at(dir) : kSbUnset;
    for (int i = 0; i < n; ++i) {
      const int32_t code = block[dir + i];
      const int32_t offset = block[dir + n + i];
      t.count[k - 1][i] = code < 0 ? h.sizing[-code - 1] : code;
      t.offset[k - 1][i] = offset;
      if (k <= kSbVat) t.width[k - 1][i] = block[dir + 2 * n + i];
      if (!held) continue;
      const int64_t p = int64_t{base} + offset;
      t.pos[k - 1][i] = static_cast<int32_t>(k >= kSbReal ? (p + 1) / 2 : p);
    }
  }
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
