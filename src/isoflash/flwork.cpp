// FLWORK: the flash work vectors taken and released by group; the two
// sums of FLSUMDIFF; the saved flash state and the K-value work vector read
// back (FLCOPYSTATE, FLCOPYWORK).
#include "isoflash/flwork.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "simdb/thworkptrs.h"

namespace isoflash {

namespace {

// The K-value work vector: the fifth real vector of THWORKPTRS.
constexpr int kThKValueVector = 5;

bool allocated(int k) { return flashwkptr(k) != kFlNotSet && flashwkptr(k) != 0; }

// Element counts beyond 32 bits cannot be had: ask for the largest, which
// the core routines refuse as they refuse any request without storage.
int32_t elements(int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max())); }

// One vector of a group: its word, its element count for n components and
// its element kind.
struct Vec {
  int word;
  int64_t (*count)(int64_t n);
  bool integer;
};
int64_t one(int64_t n) { return n; }
int64_t square(int64_t n) { return n * n; }
int64_t oneplus(int64_t n) { return (n + 1) * n; }

constexpr Vec kTwoPhase[] = {{16, one, false}, {13, one, false}, {15, one, false}, {14, one, false}};
constexpr Vec kThreePhase[] = {{1, one, false},  {2, one, false},  {3, one, false},  {4, one, false},
                               {5, one, false},  {6, one, false},  {17, one, false}, {7, one, false},
                               {8, one, false},  {10, one, false}, {9, one, false},  {11, one, false},
                               {12, one, false}};
constexpr Vec kNewton[] = {{26, one, true},     {18, one, false}, {19, one, false},    {20, one, false},
                           {21, one, false},    {22, square, false}, {23, one, false}, {24, oneplus, false},
                           {25, one, false},    {27, one, false}};

// Releases the areas of a group that are allocated and marks their words.
void release(std::span<const Vec> group) {
  for (const Vec& v : group) {
    if (!allocated(v.word)) continue;
    int32_t h = flashwkptr(v.word) - 1;
    v.integer ? datamgr::CMFREI(h) : datamgr::CMFRED(h);
    flashwkptr(v.word) = kFlNotSet;
  }
}

// Provides group g (0-based) for n components: nothing when its test word
// (the first) is allocated with vectors of n or more.
void provide(int g, std::span<const Vec> group, int32_t n) {
  int32_t& len = FLWORKLEN.group[g];
  if (n <= 0 || (allocated(group.front().word) && len >= n)) return;
  release(group);
  for (const Vec& v : group) {
    const int32_t count = elements(v.count(n));
    flashwkptr(v.word) = (v.integer ? datamgr::ICMGTI(count, 1) : datamgr::ICMGTD(count, 1)) + 1;
  }
  len = n;
}

}  // namespace

void FLWORK(int32_t mode, int32_t n) {
  switch (mode) {
    case 0:
      std::fill(std::begin(FLASHWKPTR.word), std::end(FLASHWKPTR.word), kFlNotSet);
      std::fill(std::begin(FLMSGCNT.word), std::end(FLMSGCNT.word), 0);
      FLWORKLEN = FlWorkLen{};
      break;
    case 1: provide(0, kTwoPhase, n); break;
    case 2:
      provide(0, kTwoPhase, n);
      provide(1, kThreePhase, n);
      break;
    case 3: provide(2, kNewton, n); break;
    case 9:
      release(kTwoPhase);
      release(kThreePhase);
      FLWORKLEN.group[0] = FLWORKLEN.group[1] = 0;
      break;
    default: break;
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

namespace {

// The group length of the vector of word k: the three-phase group's words
// 1 to 12 and 17, the two-phase group's 13 to 16.
int32_t grouplen(int k) { return k >= 13 && k <= 16 ? FLWORKLEN.group[0] : FLWORKLEN.group[1]; }

bool readable(int k, std::size_t n) {
  return allocated(k) && k != 26 && k <= 17 && static_cast<std::size_t>(grouplen(k)) >= n;
}

}  // namespace

void FLWKGET(int k, std::span<double> v) {
  if (!readable(k, v.size())) return;
  const int64_t first = flashwkptr(k);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = datamgr::dw(first + static_cast<int64_t>(i));
}

void FLWKPUT(int k, std::span<const double> v) {
  if (!readable(k, v.size())) return;
  const int64_t first = flashwkptr(k);
  for (std::size_t i = 0; i < v.size(); ++i) datamgr::set_dw(first + static_cast<int64_t>(i), v[i]);
}

void FLCOPYWORK(int32_t n, std::span<double> v) {
  const int64_t h = simdb::thoff(kThKValueVector);
  for (int32_t i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = datamgr::dw(h + i);
}

}  // namespace isoflash
