// Getting areas: the four get routines, the request (CMGET) and the search
// of the free-area tree (CMSRCH).
#include <algorithm>
#include <bit>
#include <cstring>

#include "datamgr/cmsteps.h"
#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/fixedtext.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

enum class Elem { integer, single, dbl };

// Gets an area of n elements of one type for public routine name. The
// request and the search are written into it, and it into each get routine,
// so that a get is a few dozen instructions besides the tree's and none of
// its branches depends on the element type.
[[gnu::always_inline]] inline int32_t getarea(const FText<6>& name, Elem type, int32_t n, int32_t option) {
  USERCALLNAME.CM = name;
  if (n <= 0) return 0;
  const int64_t words = (type == Elem::dbl ? DBLTOWORDS(n) : n) + 4;
  const bool quiet = option / 10 % 10 != 0;  // the tens digit
  const int64_t p = CMGET(words, quiet);
  if (p == 0) return 0;
  // The elements start at word p + 3 and lie in one region.
  int32_t* const first = &iw(p + 3);
  const int fill = option % 10;
  if (fill == 1) {
    std::fill_n(first, words - 4, 0);
  } else if (fill == 2) {
    switch (type) {
      case Elem::integer:
        std::fill_n(first, n, kCmMissingInt);
        break;
      case Elem::single:
        std::fill_n(first, n, std::bit_cast<int32_t>(kCmMissingSingle));
        break;
      case Elem::dbl:
        for (int64_t i = 0; i < n; ++i) {
          std::memcpy(first + 2 * i, &kCmMissingDouble, sizeof kCmMissingDouble);
        }
        break;
    }
  }
  return static_cast<int32_t>(type == Elem::dbl ? WORDSTODBL(p + 2) : p + 2);
}

}  // namespace

[[gnu::flatten]] int32_t ICMGTI(int32_t n, int32_t option) { return getarea(FText<6>{"ICMGTI"}, Elem::integer, n, option); }
[[gnu::flatten]] int32_t ICMGTS(int32_t n, int32_t option) { return getarea(FText<6>{"ICMGTS"}, Elem::single, n, option); }
[[gnu::flatten]] int32_t ICMGTR(int32_t n, int32_t option) { return getarea(FText<6>{"ICMGTR"}, Elem::dbl, n, option); }
[[gnu::flatten]] int32_t ICMGTD(int32_t n, int32_t option) { return getarea(FText<6>{"ICMGTD"}, Elem::dbl, n, option); }

int64_t CMGET(int64_t words, bool quiet) {
  const int64_t r = std::max(kCmMinArea, 2 * ((words + 1) / 2));
  int64_t p = CMSRCH(r);
  if (p != 0) return p;
  if (CMCONTROL.count < kCmMaxRegions && r <= kCmMaxRequest &&
      CMXTND(std::max<int64_t>(CMCONTROL.extension, CMCONTROL.margin + r))) {
    p = CMSRCH(r);
    if (p != 0) return p;
  }
  if (quiet) return 0;
  ERRVALUE("REQUEST", cmentry(r));
  ERRVALUE("AVAIL", 0);
  ERRREPORT("CM", "CMGET", USERCALLNAME.CM, "INSUFFICIENT STORAGE AVAILABLE FOR GET");
}

int64_t CMSRCH(int64_t r) {
  const CmNodes t;
  int64_t x = t[kCmAnchor][kCmRight];
  if (x == 0) return 0;
  int64_t l;
  for (;;) {
    const int32_t* const xw = t[x];
    l = xw[kCmLength];
    if (l == r) break;
    if (l > r) {
      // One level down only: a good fit, not the best one.
      const int64_t left = xw[kCmLeft];
      if (left != 0) {
        const int64_t ll = t[left][kCmLength];
        if (ll >= r) {
          x = left;
          l = ll;
        }
      }
      break;
    }
    x = xw[kCmRight];
    if (x == 0) return 0;
  }
  CMUNLK(x);
  if (l > r + 10) {
    cmbounds(x + r, l - r, x + r);
    CMINSF(x + r, l - r);
    l = r;
  }
  cmbounds(x, l, 0);
  return x;
}

}  // namespace datamgr
