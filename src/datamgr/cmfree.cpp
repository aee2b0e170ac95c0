// Freeing areas: the four free routines, the release with merging of free
// neighbours (CMRELS) and the check of an area in use (CMCHEK).
#include "datamgr/cmsteps.h"
#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/fixedtext.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

// Frees the area of handle h for public routine name; double handles count
// word pairs. The release and the check are written into it, and it into
// each free routine.
[[gnu::always_inline]] inline void freearea(const FText<6>& name, bool dbl, int32_t& h) {
  USERCALLNAME.CM = name;
  CMRELS((dbl ? DBLTOWORDS(h) : h) - 2);
  h = kCmFreedHandle;
}

}  // namespace

[[gnu::flatten]] void CMFREI(int32_t& h) { freearea(FText<6>{"CMFREI"}, false, h); }
[[gnu::flatten]] void CMFRES(int32_t& h) { freearea(FText<6>{"CMFRES"}, false, h); }
[[gnu::flatten]] void CMFRER(int32_t& h) { freearea(FText<6>{"CMFRER"}, true, h); }
[[gnu::flatten]] void CMFRED(int32_t& h) { freearea(FText<6>{"CMFRED"}, true, h); }

namespace {

// Ends the run for a free of area base p that is no area in use, showing the
// boundary words read (MISSING for those not read).
[[noreturn, gnu::cold, gnu::noinline]] void badarea(int64_t p, int32_t h1, int32_t h2, int32_t t1, int32_t t2) {
  ERRVALUE("POINTER", cmentry(p));
  ERRVALUE("H1 (0)", h1);
  ERRVALUE("H2 (LEN)", h2);
  ERRVALUE("T1 (LEN)", t1);
  ERRVALUE("T2 (0)", t2);
  ERRREPORT("CM", "CMCHEK", USERCALLNAME.CM, "BAD STARTING ADDRESS POINTER");
}

}  // namespace

int64_t CMCHEK(int64_t p) {
  constexpr int32_t kNotRead = -2111111111;
  // Locate the region before reading any word: a bad handle may point anywhere.
  const int k = p >= 2 && p + 2 <= CMCONTROL.last[0] ? 0 : cmregionof(p);
  if (k < 0) badarea(p, kNotRead, kNotRead, kNotRead, kNotRead);
  // Words p to p + 2 lie in region k.
  const int32_t* const w = WORKARRAY.words + (p - 1);
  const int32_t h1 = w[1];
  const int32_t h2 = w[kCmLength];
  // Areas have even bases and even lengths of at least 10 words.
  if (p % 2 != 0 || h1 != 0 || h2 < kCmMinArea || h2 % 2 != 0 || p + h2 > CMCONTROL.last[k]) {
    badarea(p, h1, h2, kNotRead, kNotRead);
  }
  // So do words p + h2 - 1 and p + h2.
  const int32_t t1 = w[h2 - 1];
  const int32_t t2 = w[h2];
  if (t1 != h2 || t2 != 0) badarea(p, h1, h2, t1, t2);
  return h2;
}

void CMRELS(int64_t p) {
  int64_t l = CMCHEK(p);
  // The word before the area and the word after it hold a free neighbour's
  // base; the guard words of a region hold 0 and stop the merge there. The
  // word before lies in the area's region.
  const int64_t before = WORKARRAY.words[p - 1];
  if (before != 0) {
    CMUNLK(before);
    l += iw(before + kCmLength);
    p = before;
  }
  const int64_t after = iw(p + l + 1);
  if (after != 0) {
    CMUNLK(after);
    l += iw(after + kCmLength);
  }
  cmbounds(p, l, p);
  CMINSF(p, l);
}

}  // namespace datamgr
