/*
 * Finds one sector of a stored block with two or three small reads, each built on the one before:
 * the header, the kind's directory, then one sizing value if the size code is negative.
 */
#include "datamgr/sblocate.h"

#include <algorithm>
#include <array>
#include <climits>

#include "datamgr/diskblocks.h"
#include "datamgr/sbtables.h"
#include "datamgr/usercall.h"

namespace datamgr {

int32_t SBDLOC(int32_t total, int32_t key, int32_t kind, int32_t sector, int32_t& status, int32_t& nwords,
               int32_t& offset) {
  USERCALLNAME.SB = "SBDLOC";
  nwords = 0;
  offset = 0;
  status = 1;
  if (total <= 0 || key == kNoBlock) return 0;
  status = 2;
  if (kind < 1 || kind > kSbKinds) return 0;

  std::array<int32_t, kSbHeaderWords> hdr;
  FILPRT(1, hdr, kSbHeaderWords, total, key, 1);
  const int32_t n = hdr[6 + kind];
  if (n < 1 || n > kSbMax || sector < 1 || sector > n) return 0;

  std::array<int32_t, 3 * kSbMax> dir;
  // The directory holds n codes, then n offsets, then, for kinds 1 and 2, n widths. Offsets in the
  // header count from 0 but FILPRT is given word numbers from 1.
  FILPRT(1, dir, n * sbdirwords(kind), total, key, hdr[14 + kind] + 1);
  const int32_t code = dir[sector - 1];
  if (code == 0) return 0;
  int32_t count = code;
  if (code < 0) {
    if (-int64_t{code} > std::min(hdr[6], kSbMax)) return 0;
    // Sizing value -code, its word counted from 1.
    const auto at = static_cast<int32_t>(std::min<int64_t>(int64_t{hdr[14]} - code, INT32_MAX));
    FILPRT(1, std::span<int32_t>(&count, 1), 1, total, key, at);
  }
  // A DISK POINTER sector of width 9 with 10 entries gives nwords 90.
  const int32_t width = kind <= kSbVat ? dir[2 * n + sector - 1] : kind >= kSbReal ? 2 : 1;
  status = 0;
  nwords = static_cast<int32_t>(int64_t{width} * count);
  offset = dir[n + sector - 1];
  return count;
}

}  // namespace datamgr
