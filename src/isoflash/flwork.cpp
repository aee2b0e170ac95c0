#include "isoflash/flwork.h"

#include <algorithm>
#include <iterator>
#include <initializer_list>
#include <cstdint>
#include <limits>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"

namespace isoflash {

namespace {

bool allocated(int k) { return flashwkptr(k) != kFlNotSet && flashwkptr(k) != 0; }

// Element counts beyond 32 bits cannot be had: ask for the largest, which
// the core routines refuse as they refuse any request without storage.
int32_t elements(int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max())); }

// Takes an area of n elements for word k (its position is the handle + 1).
void take(int k, int32_t (*getarea)(int32_t, int32_t), int64_t n) { flashwkptr(k) = getarea(elements(n), 0) + 1; }

// Releases the area of word k when it is allocated and marks the word.
void release(int k, void (*freearea)(int32_t&)) {
  if (!allocated(k)) return;
  int32_t h = flashwkptr(k) - 1;
  freearea(h);
  flashwkptr(k) = kFlNotSet;
}

constexpr int kTwoPhase[] = {16, 13, 15, 14};
constexpr int kThreePhaseReal[] = {1, 2, 3, 4, 5, 6, 17};
constexpr int kThreePhaseDouble[] = {7, 8, 10, 9, 11, 12};

}  // namespace

void FLWORK(int32_t mode, int32_t n) {
  if (mode == 0) {
    std::fill(std::begin(FLASHWKPTR.word), std::end(FLASHWKPTR.word), kFlNotSet);
    std::fill(std::begin(FLMSGCNT.word), std::end(FLMSGCNT.word), 0);
    return;
  }
  if (mode == 1 || mode == 2) {
    if (!allocated(16)) {
      for (int k : kTwoPhase) take(k, datamgr::ICMGTD, n);
    }
  }
  if (mode == 2 && !allocated(1)) {
    for (int k : kThreePhaseReal) take(k, datamgr::ICMGTR, n);
    for (int k : kThreePhaseDouble) take(k, datamgr::ICMGTD, n);
  }
  if (mode == 3 && !allocated(26)) {
    const int64_t m = n;
    take(26, datamgr::ICMGTI, m);
    for (int k : {18, 19, 20, 21}) take(k, datamgr::ICMGTD, m);
    take(22, datamgr::ICMGTD, m * m);
    take(23, datamgr::ICMGTD, m);
    take(24, datamgr::ICMGTD, (m + 1) * m);
    take(25, datamgr::ICMGTD, m);
    take(27, datamgr::ICMGTD, m);
  }
  if (mode == 9) {
    for (int k : kTwoPhase) release(k, datamgr::CMFRED);
    for (int k : kThreePhaseReal) release(k, datamgr::CMFRER);
    for (int k : kThreePhaseDouble) release(k, datamgr::CMFRED);
  }
}

void FLSUMDIFF(int32_t n, std::span<const double> a, std::span<const double> b, double& sa, double& sb,
               double& d) {
  sa = sb = d = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    sa += a[static_cast<std::size_t>(i)];
    sb += b[static_cast<std::size_t>(i)];
  }
  d = sb - sa;
}

void FLCOPYSTATE(double& fliqhc, double& fwater, double& ftotlq, double& fvapor, int32_t n,
                 std::span<double> k) {
  const int64_t h = flashdrv::cflashctl(flashdrv::kCflSaveArea);
  fliqhc = datamgr::dw(h + 7);
  fwater = datamgr::dw(h + 8);
  ftotlq = datamgr::dw(h + 9);
  fvapor = datamgr::dw(h + 10);
  for (int32_t i = 1; i <= n; ++i) k[static_cast<std::size_t>(i - 1)] = datamgr::dw(h + 10 + i);
}

}  // namespace isoflash
