// Reading and writing the entries of paged pointer and character blocks.
#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/fbpaged.h"
#include "datamgr/textpack.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

constexpr int32_t kRead = 1;
constexpr int32_t kWrite = 2;

// The option and handle checks, and the block's type.
void check_call(int32_t option, int32_t ctl, int32_t type, std::string_view routine) {
  if (option != kRead && option != kWrite) {
    ERRVALUE("OPTION  ", option);
    fbfail(routine, "INVALID PAGE OPTION");
  }
  if (ctl == kCmFreedHandle) fbfail(routine, "PAGE CONTROL AREA DOES NOT EXIST");
  if (fbpgctl(ctl, kFbcType) == type) return;
  ERRVALUE("PAG TYP ", fbpgctl(ctl, kFbcType));
  fbfail(routine, fbptypemessage(type));
}

// Brings entry n's page into the buffer and returns the entry's slot on it;
// a write marks the page modified and raises the highest entry written.
int32_t bring(int32_t ctl, int32_t option, int32_t n) {
  const FbSlot at = fbpgslot(n, fbpgctl(ctl, kFbcPerPage));
  PAGEDPAGESWAP(ctl, at.page);
  if (option == kWrite) {
    fbpgctl(ctl, kFbcModified) = 1;
    fbpgctl(ctl, kFbcHighest) = std::max(fbpgctl(ctl, kFbcHighest), n);
  }
  return at.slot;
}

}  // namespace

void FBPPNT(int32_t option, int32_t ctl, int32_t n, BLOCKPTR& p) {
  USERCALLNAME.FB = "FBPPNT";
  check_call(option, ctl, kFbpPointers, "FBPPNT");
  fbpgentry(n, "FBPPNT");
  if (option == kRead && n > fbpgctl(ctl, kFbcHighest)) {
    SBDPCLR(p);
    return;
  }
  const int32_t slot = bring(ctl, option, n);
  if (option == kWrite) {
    SBPUTC(fbpgctl(ctl, kFbcPageHandle), 1, slot, 0, p);
  } else {
    SBGETC(fbpgctl(ctl, kFbcPageHandle), 1, slot, 0, p);
  }
}

void FBPCHR(int32_t option, int32_t ctl, int32_t n, int32_t length, std::span<char> text) {
  USERCALLNAME.FB = "FBPCHR";
  check_call(option, ctl, kFbpTexts, "FBPCHR");
  if (length != fbpgctl(ctl, kFbcEntryLength)) {
    ERRVALUE("FIL SIZ ", fbpgctl(ctl, kFbcEntryLength));
    ERRVALUE("ARR SIZ ", length);
    fbfail("FBPCHR", "CHARACTER SIZES DO NOT MATCH");
  }
  fbpgentry(n, "FBPCHR");
  if (option == kRead && n > fbpgctl(ctl, kFbcHighest)) {
    std::fill(text.begin(), text.end(), ' ');
    return;
  }
  const int32_t width = fbpgctl(ctl, kFbcEntryWords);
  const int32_t slot = bring(ctl, option, n);
  const auto words = fbwords(fbpgctl(ctl, kFbcDataPos) + (slot - 1) * width, width);
  if (option == kWrite) {
    PACKCH(std::string_view(text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))),
           words);
  } else {
    UNPACKCH(words, text);
  }
}

}  // namespace datamgr
