// The two-level structure of index and paged blocks: the header buffer with
// its page slots, the page buffer, page swaps and write-back.
#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/errreport.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

// The header block: one primary page pointer of width 9 naming DISK POINTER
// sector 2, which holds one 3-word page slot per page (sizing value 1), and
// the 9 header words.
constexpr int32_t kHdrDpCodes[] = {1, -1}, kHdrDpWidths[] = {9, 3}, kHdrIntCodes[] = {9};
constexpr int32_t kPageSlotSector = 2;
constexpr int32_t kSlotWidth = 3;

BLOCKPTR empty_pointer() {
  BLOCKPTR p;
  SBDPCLR(p);
  return p;
}

// Lays out a header buffer of the type with `capacity` page slots, each
// holding an empty pointer (a zero slot would read as a stored page), makes
// it current and records it in control words 10, 11 and 34.
void lay_out_header(int32_t c, int32_t type, int32_t capacity) {
  SbLayout l;
  l.diskptr = {2, kHdrDpCodes, kHdrDpWidths};
  l.integer = {1, kHdrIntCodes, {}};
  l.nsizing = 1;
  l.sizing = {&capacity, 1};
  int32_t length = 0, handle = kSbUnset, status = 0;
  SBMLTC(length, handle, false, status, l);
  fbpgctl(c, kFbcHdrLength) = length;
  fbpgctl(c, kFbcHdrHandle) = handle;
  fbpgctl(c, kFbcHdrPos) = sbpos(kSbInteger, 1);
  SBIDC(handle, type, 0, 0);
  iw(int64_t{sbpos(kSbDiskPointer, 1)} + 1) = kPageSlotSector;
  const BLOCKPTR empty = empty_pointer();
  for (int32_t s = 1; s <= capacity; ++s) SBPUTC(handle, 1, 1, s, empty);
}

// Rebuilds the header buffer with n page slots: the primary entry, the page
// slots in use and the header words move over, the new slots stay empty.
void grow_header(int32_t c, int32_t n) {
  int32_t old = fbpgctl(c, kFbcHdrHandle);
  SBSETC(old);
  const int32_t oldprimary = sbpos(kSbDiskPointer, 1), oldslots = sbpos(kSbDiskPointer, kPageSlotSector);
  const int32_t oldint = fbpgctl(c, kFbcHdrPos);
  const int64_t slotwords = int64_t{kSlotWidth} * fbpgctl(c, kFbcCapacity);
  lay_out_header(c, iw(int64_t{old} + 1), n);
  std::copy_n(&iw(int64_t{oldprimary} + 1), 9, &iw(int64_t{sbpos(kSbDiskPointer, 1)} + 1));
  if (slotwords > 0) {
    std::copy_n(&iw(int64_t{oldslots} + 1), slotwords, &iw(int64_t{sbpos(kSbDiskPointer, kPageSlotSector)} + 1));
  }
  const int32_t newint = fbpgctl(c, kFbcHdrPos);
  std::copy_n(&iw(int64_t{oldint} + 1), 9, &iw(int64_t{newint} + 1));
  fbpgctl(c, kFbcCapacity) = n;
  iw(int64_t{newint} + kFbcCapacity) = n;
  CMFREI(old);
}

// Writes the page in the buffer when it was modified and stores its
// pointer in the header's page slot.
void flush_page(int32_t c) {
  if (fbpgctl(c, kFbcModified) != 1) return;
  BLOCKPTR p = fbpgptr(c, kFbcPagePtr);
  int32_t status = 0;
  SBWTC(fbpgctl(c, kFbcPageHandle), p, status);
  fbpgsetptr(c, kFbcPagePtr, p);
  SBPUTC(fbpgctl(c, kFbcHdrHandle), 1, 1, fbpgctl(c, kFbcPage), p);
  fbpgctl(c, kFbcModified) = 0;
}

// Copies the 9 words of the header's INTEGER sector 1 into control words 1 to 9.
void header_words_to_control(int32_t c) {
  std::copy_n(&iw(int64_t{fbpgctl(c, kFbcHdrPos)} + 1), 9, &fbpgctl(c, 1));
}

}  // namespace

void fbpgsize(bool valid, int64_t value, std::string_view routine) {
  if (valid) return;
  ERRVALUE("SIZ     ", sbvalue(value));
  fbfail(routine, "SIZE IS NOT VALID");
}

void fbpgmatch(int32_t stored, int32_t requested, std::string_view routine, std::string_view message) {
  if (stored == requested) return;
  ERRVALUE("FIL SIZ ", stored);
  ERRVALUE("USR SIZ ", requested);
  fbfail(routine, message);
}

void fbpgentry(int32_t n, std::string_view routine) {
  if (n >= 1) return;
  ERRVALUE("ENTRY   ", n);
  fbfail(routine, "ENTRY NUMBER NEGATIVE OR ZERO");
}

BLOCKPTR fbpgptr(int32_t c, int k) {
  BLOCKPTR p;
  std::copy_n(&fbpgctl(c, k), 9, p.w);
  return p;
}

void fbpgsetptr(int32_t c, int k, const BLOCKPTR& p) { std::copy_n(p.w, 9, &fbpgctl(c, k)); }

int32_t fbpgcreate() {
  const int32_t c = ICMGTI(kFbControlWords, 1);
  fbpgctl(c, kFbcHdrHandle) = kCmFreedHandle;
  fbpgctl(c, kFbcPageHandle) = kCmFreedHandle;
  return c;
}

void fbpghdrnew(int32_t c, int32_t type, std::span<const int32_t, 9> words) {
  lay_out_header(c, type, words[kFbcCapacity - 1]);
  std::copy(words.begin(), words.end(), &iw(int64_t{fbpgctl(c, kFbcHdrPos)} + 1));
  header_words_to_control(c);
}

void fbpghdrread(int32_t c, const BLOCKPTR& p, std::string_view routine) {
  int32_t length = 0, handle = kSbUnset, status = 0;
  SBRDC(length, handle, p, status);
  fbpgctl(c, kFbcHdrLength) = length;
  fbpgctl(c, kFbcHdrHandle) = handle;
  // The sectors of a header block: the primary entry, the page slots and the 9 header words.
  const bool sectors = sbnsect(kSbDiskPointer) >= kPageSlotSector && sbwidth(kSbDiskPointer, 1) == 9 &&
                       sbcount(kSbDiskPointer, 1) >= 1 && sbwidth(kSbDiskPointer, kPageSlotSector) == kSlotWidth &&
                       sbnsect(kSbInteger) >= 1 && sbcount(kSbInteger, 1) >= 9;
  fbpgsize(sectors, sbtotal(), routine);
  const int32_t slots = sbcount(kSbDiskPointer, kPageSlotSector);
  fbpgctl(c, kFbcHdrPos) = sbpos(kSbInteger, 1);
  header_words_to_control(c);
  // The stored counts must agree with the page slots the header holds: the
  // scans and page swaps go by them.
  const int32_t capacity = fbpgctl(c, kFbcCapacity), pages = fbpgctl(c, kFbcPages);
  const int32_t perpage = fbpgctl(c, kFbcPerPage), highest = fbpgctl(c, kFbcHighest);
  fbpgsize(capacity == slots, capacity, routine);
  fbpgsize(pages >= 0 && pages <= capacity, pages, routine);
  fbpgsize(perpage >= 1, perpage, routine);
  fbpgsize(highest >= 0 && highest <= int64_t{pages} * perpage, highest, routine);
}

void fbpgsectors(int kind, int n, int64_t count, std::string_view routine) {
  const int32_t stored = sbnsect(kind) >= n ? sbcount(kind, n) : 0;
  if (stored >= count) return;
  ERRVALUE("FIL SIZ ", stored);
  ERRVALUE("USR SIZ ", sbvalue(count));
  fbfail(routine, "SIZE IS NOT VALID");
}

void fbpgopen(int32_t c, const BLOCKPTR& p, const FbPageKind& kind) {
  kind.fresh(c);
  kind.locate(c);
  fbpgsetptr(c, kFbcSelf, p);
}

void fbpgswap(int32_t c, int32_t n, const FbPageKind& kind) {
  if (n == fbpgctl(c, kFbcPage)) return;
  flush_page(c);
  if (n > fbpgctl(c, kFbcCapacity)) grow_header(c, n);
  BLOCKPTR p;
  SBGETC(fbpgctl(c, kFbcHdrHandle), 1, 1, n, p);
  fbpgsetptr(c, kFbcPagePtr, p);
  if (p(8) == kNoBlock) {
    kind.fresh(c);
  } else {
    int32_t length = fbpgctl(c, kFbcPageLength), handle = fbpgctl(c, kFbcPageHandle), status = 0;
    SBRDC(length, handle, p, status);
  }
  kind.locate(c);
  fbpgctl(c, kFbcPages) = std::max(fbpgctl(c, kFbcPages), n);
  fbpgctl(c, kFbcPage) = n;
}

void fbpgwrite(int32_t c, BLOCKPTR& p) {
  flush_page(c);
  std::copy_n(&fbpgctl(c, 1), 9, &iw(int64_t{fbpgctl(c, kFbcHdrPos)} + 1));
  BLOCKPTR self = fbpgptr(c, kFbcSelf);
  int32_t status = 0;
  SBWTC(fbpgctl(c, kFbcHdrHandle), self, status);
  fbpgsetptr(c, kFbcSelf, self);
  p = self;
}

void fbpgfree(int32_t& ctl) {
  for (const int k : {kFbcHdrHandle, kFbcPageHandle}) {
    if (fbpgctl(ctl, k) != kCmFreedHandle) CMFREI(fbpgctl(ctl, k));
  }
  CMFREI(ctl);
}

}  // namespace datamgr
