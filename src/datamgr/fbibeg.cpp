// Opening, closing and checking index blocks, and the index page swap.
#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/errreport.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

constexpr int32_t kFreeSlotKey = -1;

// Lays out a fresh index page in the page buffer: identity type 11, the
// primary entry naming DISK POINTER sector 2 of one entry pointer per slot,
// every pointer empty and every slot free.
void fresh_page(int32_t c) {
  const int32_t e = fbpgctl(c, kFbcPerPage), kw = fbpgctl(c, kFbcEntryWords);
  const int32_t dpcodes[] = {1, e}, dpwidths[] = {9, fbpgctl(c, kFbcWidth)};
  const int32_t intcodes[] = {kw * e, fbpgctl(c, kFbcEntryLength) * e};
  SbLayout l;
  l.diskptr = {2, dpcodes, dpwidths};
  l.integer = {2, intcodes, {}};
  int32_t length = fbpgctl(c, kFbcPageLength), handle = fbpgctl(c, kFbcPageHandle), status = 0;
  SBMLTC(length, handle, false, status, l);
  fbpgctl(c, kFbcPageLength) = length;
  fbpgctl(c, kFbcPageHandle) = handle;
  SBIDC(handle, kFbIndexBlockType, 0, 0);
  iw(int64_t{sbpos(kSbDiskPointer, 1)} + 1) = 2;
  BLOCKPTR empty;
  SBDPCLR(empty);
  const int32_t keys = sbpos(kSbInteger, 1);
  for (int32_t s = 1; s <= e; ++s) {
    SBPUTC(handle, 1, 1, s, empty);
    iw(int64_t{keys} + int64_t{s - 1} * kw + 1) = kFreeSlotKey;
  }
}

// A page read from disk must hold the keys and data words of every slot.
void locate_page(int32_t c) {
  const int64_t e = fbpgctl(c, kFbcPerPage);
  fbpgsectors(kSbInteger, 1, fbpgctl(c, kFbcEntryWords) * e, "IDXPAGESWAP");
  fbpgsectors(kSbInteger, 2, fbpgctl(c, kFbcEntryLength) * e, "IDXPAGESWAP");
  fbpgctl(c, kFbcKeyPos) = sbpos(kSbInteger, 1);
  fbpgctl(c, kFbcDataPos) = sbpos(kSbInteger, 2);
}

constexpr FbPageKind kIndexPages{fresh_page, locate_page};

}  // namespace

void IDXPAGESWAP(int32_t c, int32_t n) { fbpgswap(c, n, kIndexPages); }

void fbichk(int32_t ctl, std::string_view routine) {
  if (ctl == kCmFreedHandle) fbfail(routine, "INDEX CONTROL AREA DOES NOT EXIST");
  const int32_t type = fbpgctl(ctl, kFbcType);
  if (type == kFbIndexBlockType) return;
  ERRVALUE("PAG TYP ", type);
  fbfail(routine, "BLOCK IS NOT AN INDEX BLOCK");
}

void FBICHK(int32_t ctl) {
  USERCALLNAME.FB = "FBICHK";
  fbichk(ctl, "FBICHK");
}

void FBIBEG(int32_t width, int32_t keylen, int32_t ndata, int32_t perpage, int32_t slots, int32_t& ctl,
            const BLOCKPTR& p, int32_t& status) {
  constexpr std::string_view kMe = "FBIBEG";
  USERCALLNAME.FB = kMe;
  if (ctl != kCmFreedHandle) fbfail(kMe, "INDEX CONTROL AREA ALREADY EXISTS");
  const int32_t c = fbpgcreate();
  if (p(8) == kNoBlock) {
    fbpgsize(width == 6 || width == 3, width, kMe);
    status = 2;
    const int32_t words[9] = {kFbIndexBlockType, width, 0, 0, keylen, ndata, perpage, slots, (keylen + 3) / 4};
    // Sizes the pages could not be laid out with, or that would break the
    // entry arithmetic, are refused as the width code is.
    fbpgsize(keylen >= 1 && keylen <= kFbMaxKeyLength, keylen, kMe);
    fbpgsize(ndata >= 0, ndata, kMe);
    fbpgsize(perpage >= 1 && (int64_t{words[8]} + ndata + width) * perpage <= kSbMaxLength, perpage, kMe);
    fbpgsize(slots >= 0 && slots <= kSbMaxLength / 3, slots, kMe);
    fbpghdrnew(c, kFbIndexBlockType, words);
  } else {
    status = 1;
    fbtype(p(2), kFbIndexBlockType, kMe, "BLOCK IS NOT AN INDEX BLOCK");
    fbpghdrread(c, p, kMe);
    fbtype(fbpgctl(c, kFbcType), kFbIndexBlockType, kMe, "BLOCK IS NOT AN INDEX BLOCK");
    if (fbpgctl(c, kFbcWidth) != width) {
      ERRVALUE("PTR SIZ ", fbpgctl(c, kFbcWidth));
      fbfail(kMe, "POINTER LENGTHS DO NOT MATCH");
    }
    fbpgmatch(fbpgctl(c, kFbcKeyLength), keylen, kMe, "NAME LENGTHS DO NOT MATCH");
    fbpgmatch(fbpgctl(c, kFbcEntryLength), ndata, kMe, "DATA LENGTHS DO NOT MATCH");
    fbpgmatch(fbpgctl(c, kFbcPerPage), perpage, kMe, "PAGE LENGTHS DO NOT MATCH");
    fbpgsize(fbpgctl(c, kFbcEntryWords) == (keylen + 3) / 4, fbpgctl(c, kFbcEntryWords), kMe);
  }
  fbpgopen(c, p, kIndexPages);
  ctl = c;
}

void FBIEND(int32_t& ctl, BLOCKPTR& p) {
  USERCALLNAME.FB = "FBIEND";
  fbichk(ctl, "FBIEND");
  fbpgwrite(ctl, p);
  fbpgfree(ctl);
}

void FBICLR(int32_t& ctl) {
  USERCALLNAME.FB = "FBICLR";
  fbichk(ctl, "FBICLR");
  fbpgfree(ctl);
}

}  // namespace datamgr
