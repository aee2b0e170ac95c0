// Opening, closing and checking paged blocks, and the paged page swap.
#include <array>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/errreport.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/fbpaged.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

bool valid_type(int32_t type) { return type >= kFbpIntegers && type <= kFbpPointers; }

// The data sector of a page: its kind and element count.
struct PageSector {
  int kind;
  int64_t count;
};
PageSector page_sector(int32_t type, int64_t perpage, int64_t length, int64_t words) {
  switch (type) {
    case kFbpIntegers: return {kSbInteger, perpage * length};
    case kFbpReals: return {kSbReal, perpage * length};
    case kFbpSingles: return {kSbSingle, perpage * length};
    case kFbpDoubles: return {kSbDouble, perpage * length};
    case kFbpTexts: return {kSbInteger, perpage * words};
    default: return {kSbDiskPointer, perpage};
  }
}
PageSector page_sector(int32_t c) {
  return page_sector(fbpgctl(c, kFbcType), fbpgctl(c, kFbcPerPage), fbpgctl(c, kFbcEntryLength),
                     fbpgctl(c, kFbcEntryWords));
}

// Lays out a fresh page in the page buffer: zero-filled, every pointer of a
// pointer page empty. Its identity type is that of the pages already stored
// (the type shared by the header's page slots, in word 2 of the page's
// pointer), or the lay-out default 1 while none is, so that every page of
// the block can share the header's primary page pointer.
void fresh_page(int32_t c) {
  const PageSector sector = page_sector(c);
  std::array<int32_t, kSbKinds> counts{};
  counts[sector.kind - 1] = static_cast<int32_t>(sector.count);
  int32_t length = fbpgctl(c, kFbcPageLength), handle = fbpgctl(c, kFbcPageHandle), status = 0;
  SBSGLC(length, handle, false, status, counts);
  fbpgctl(c, kFbcPageLength) = length;
  fbpgctl(c, kFbcPageHandle) = handle;
  SBIDC(handle, fbpgctl(c, kFbcPagePtr + 1), 0, 0);
  if (sector.kind != kSbDiskPointer) return;
  BLOCKPTR empty;
  SBDPCLR(empty);
  for (int32_t e = 1; e <= sector.count; ++e) SBPUTC(handle, 1, e, 0, empty);
}

// A page read from disk must hold every entry of the page.
void locate_page(int32_t c) {
  const PageSector sector = page_sector(c);
  fbpgsectors(sector.kind, 1, sector.count, "PAGEDPAGESWAP");
  fbpgctl(c, kFbcDataPos) = sbpos(sector.kind, 1);
}

constexpr FbPageKind kPagedPages{fresh_page, locate_page};

}  // namespace

void PAGEDPAGESWAP(int32_t c, int32_t n) { fbpgswap(c, n, kPagedPages); }

std::string_view fbptypemessage(int32_t type) {
  constexpr std::string_view kMessage[] = {
      "BLOCK IS NOT A PAGED INTEGER BLOCK", "BLOCK IS NOT A PAGED REAL BLOCK",
      "BLOCK IS NOT A PAGED SINGLE BLOCK",  "BLOCK IS NOT A PAGED DOUBLE BLOCK",
      "BLOCK IS NOT A PAGED CHARACTER BLOCK", "BLOCK IS NOT A PAGED POINTER BLOCK"};
  return kMessage[type - kFbpIntegers];
}

void fbpchk(int32_t ctl, std::string_view routine) {
  if (ctl == kCmFreedHandle) fbfail(routine, "PAGE CONTROL AREA DOES NOT EXIST");
  const int32_t type = fbpgctl(ctl, kFbcType);
  if (valid_type(type)) return;
  ERRVALUE("PAG TYP ", type);
  fbfail(routine, "BLOCK IS NOT A PAGED BLOCK");
}

void FBPCHK(int32_t ctl) {
  USERCALLNAME.FB = "FBPCHK";
  fbpchk(ctl, "FBPCHK");
}

void FBPBEG(int32_t type, int32_t length, int32_t perpage, int32_t slots, int32_t& ctl, const BLOCKPTR& p,
            int32_t& status) {
  constexpr std::string_view kMe = "FBPBEG";
  USERCALLNAME.FB = kMe;
  if (ctl != kCmFreedHandle) fbfail(kMe, "PAGE CONTROL AREA ALREADY EXISTS");
  // Refused for an existing block too: no stored block has another type.
  if (!valid_type(type)) {
    ERRVALUE("TYP     ", type);
    fbfail(kMe, "TYPE IS NOT VALID");
  }
  const int32_t c = fbpgcreate();
  if (p(8) == kNoBlock) {
    status = 2;
    const int32_t words[9] = {type, 0, 0, 0, 0, length, perpage, slots, type == kFbpTexts ? (length + 3) / 4 : 0};
    // Sizes a page could not be laid out with are refused.
    fbpgsize(type == kFbpPointers ? length >= 0 : length >= 1, length, kMe);
    fbpgsize(perpage >= 1 && page_sector(type, perpage, length, words[8]).count <= kSbMaxLength, perpage, kMe);
    fbpgsize(slots >= 0 && slots <= kSbMaxLength / 3, slots, kMe);
    fbpghdrnew(c, kFbPagedBlockType, words);
  } else {
    status = 1;
    fbtype(p(2), kFbPagedBlockType, kMe, "BLOCK IS NOT A PAGED BLOCK");
    fbpghdrread(c, p, kMe);
    fbtype(fbpgctl(c, kFbcType), type, kMe, fbptypemessage(type));
    fbpgmatch(fbpgctl(c, kFbcEntryLength), length, kMe, "ENTRY LENGTHS DO NOT MATCH");
    fbpgmatch(fbpgctl(c, kFbcPerPage), perpage, kMe, "PAGE LENGTHS DO NOT MATCH");
    const int32_t words = fbpgctl(c, kFbcEntryWords);
    fbpgsize(words == (type == kFbpTexts ? (length + 3) / 4 : 0), words, kMe);
  }
  fbpgopen(c, p, kPagedPages);
  ctl = c;
}

void FBPEND(int32_t& ctl, BLOCKPTR& p) {
  USERCALLNAME.FB = "FBPEND";
  fbpchk(ctl, "FBPEND");
  fbpgwrite(ctl, p);
  fbpgfree(ctl);
}

void FBPCLR(int32_t& ctl) {
  USERCALLNAME.FB = "FBPCLR";
  fbpchk(ctl, "FBPCLR");
  fbpgfree(ctl);
}

}  // namespace datamgr
