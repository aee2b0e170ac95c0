/*
 * Moves a record of integers, reals, whole pointers and text to or from a single disk block.
 * FBSHRT reads for option 1 and writes for every other value. Both directions rely on the same
 * layout: one pointer sector, one real sector, and two integer sectors, the first for the integers
 * and the second for the packed text. The copying works on the block that fbread or fblayout has
 * just brought into core, so either call must come before any sector is located.
 */
#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fbflat.h"
#include "datamgr/sbtables.h"
#include "datamgr/textpack.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

constexpr std::string_view kRoutine = "FBSHRT";
constexpr std::string_view kIntSizes = "INTEGER SIZES DO NOT MATCH";
constexpr std::string_view kRealSizes = "REAL SIZES DO NOT MATCH";
constexpr std::string_view kPointerSizes = "POINTER SIZES DO NOT MATCH";
constexpr std::string_view kCharSizes = "CHARACTER SIZES DO NOT MATCH";
constexpr int kWidth = 9;  // whole pointers

// Sector n of a kind of the current block: its element count, 0 when the block has none.
int32_t stored(int kind, int n) { return sbnsect(kind) >= n ? sbcount(kind, n) : 0; }

// The pointer sector's words of entry i, from 1.
std::span<int32_t> entry_words(int i) { return fbwords(sbpos(kSbDiskPointer, 1) + kWidth * (i - 1), kWidth); }

// An empty pointer gives status 1 and leaves the caller's record untouched; a completed read gives
// 0.
void read(BLOCKPTR& p, const FbRecord& r, int32_t& status) {
  if (p(8) == kNoBlock) {
    status = 1;
    return;
  }
  fbtype(p(2), kShortcutType, kRoutine, "BLOCK IS NOT A SHORTCUT BLOCK");
  // The caller's counts are held against its own buffers before fbread, while no handle is held
  // yet.
  fbavail(r.ni, r.ints.size(), kRoutine, kIntSizes);
  fbavail(r.nr, r.reals.size(), kRoutine, kRealSizes);
  fbavail(r.np, r.pointers.size(), kRoutine, kPointerSizes);
  fbavail(r.nc, r.text.size(), kRoutine, kCharSizes);
  int32_t handle = fbread(p);
  const int32_t ni = stored(kSbInteger, 1), nr = stored(kSbReal, 1), np = stored(kSbDiskPointer, 1);
  const int32_t ncw = stored(kSbInteger, 2);
  fbsize(ni, r.ni, ni, kRoutine, kIntSizes);
  fbsize(nr, r.nr, nr, kRoutine, kRealSizes);
  fbsize(np, r.np, np, kRoutine, kPointerSizes);
  // Only whole words are stored for the text, so one written with nc 10 fills 3 words and is
  // compared here as 12 characters.
  fbsize(4 * int64_t{ncw}, r.nc, 4 * int64_t{ncw}, kRoutine, kCharSizes);

  const auto ints = fbwords(sbpos(kSbInteger, 1), ni);
  std::copy(ints.begin(), ints.end(), r.ints.begin());
  for (int i = 1; i <= nr; ++i) r.reals[static_cast<std::size_t>(i - 1)] = dw(int64_t{sbpos(kSbReal, 1)} + i);
  for (int i = 1; i <= np; ++i) {
    const auto w = entry_words(i);
    std::copy(w.begin(), w.end(), r.pointers[static_cast<std::size_t>(i - 1)].w);
  }
  if (r.nc > 0) UNPACKCH(fbwords(sbpos(kSbInteger, 2), ncw), r.text);
  // The spans above look into the block's core, so it is freed only after the last copy.
  CMFREI(handle);
  status = 0;
}

void write(BLOCKPTR& p, const FbRecord& r, int32_t& status) {
  fbavail(r.ni, r.ints.size(), kRoutine, kIntSizes);
  fbavail(r.nr, r.reals.size(), kRoutine, kRealSizes);
  fbavail(r.np, r.pointers.size(), kRoutine, kPointerSizes);
  fbavail(r.nc, r.text.size(), kRoutine, kCharSizes);
  // Rounds up to whole words: nc 10 gives 13 / 4 = 3. The sum is widened so that a count near the
  // 32-bit limit cannot overflow.
  const int32_t ncw = static_cast<int32_t>((int64_t{r.nc} + 3) / 4);
  // The order in intcodes fixes the sector numbers that read expects: integers 1, text 2.
  const int32_t dpcodes[] = {r.np}, widths[] = {kWidth}, intcodes[] = {r.ni, ncw}, realcodes[] = {r.nr};
  SbLayout layout;
  layout.diskptr = {1, dpcodes, widths};
  layout.integer = {2, intcodes, {}};
  layout.real = {1, realcodes, {}};
  const int32_t handle = fblayout(layout, kShortcutType, kRoutine);

  const auto ints = fbwords(sbpos(kSbInteger, 1), r.ni);
  std::copy_n(r.ints.begin(), r.ni, ints.begin());
  for (int i = 1; i <= r.nr; ++i) set_dw(int64_t{sbpos(kSbReal, 1)} + i, r.reals[static_cast<std::size_t>(i - 1)]);
  for (int i = 1; i <= r.np; ++i) {
    const auto& q = r.pointers[static_cast<std::size_t>(i - 1)];
    std::copy(q.w, q.w + kWidth, entry_words(i).begin());
  }
  if (r.nc > 0) PACKCH(std::string_view(r.text.data(), r.text.size()), fbwords(sbpos(kSbInteger, 2), ncw));
  fbwrite(handle, p, status);
}

}  // namespace

void FBSHRT(int32_t option, BLOCKPTR& p, const FbRecord& record, int32_t& status) {
  USERCALLNAME.FB = kRoutine;
  if (option == 1) {
    read(p, record, status);
  } else {
    write(p, record, status);
  }
}

}  // namespace datamgr
