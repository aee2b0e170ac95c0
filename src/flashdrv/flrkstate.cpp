// keepkstate and restorekstate: the K-value state of the accepted point
// kept while the fixed-fraction flash evaluates K-values elsewhere; and
// AsideFlashes, which keeps it around the flashes made beside the point.
#include "flashdrv/flrkstate.h"

#include <algorithm>
#include <cstdint>

#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/tpflash.h"
#include "propmethods/thsethead.h"
#include "simdb/thworkptrs.h"

namespace flashdrv {

namespace {

// The words [first, last] of the work array into v (its storage reused).
void words(int64_t first, int64_t last, std::vector<int32_t>& v) {
  v.clear();
  v.reserve(static_cast<std::size_t>(last - first + 1));  // at most one allocation
  for (int64_t w = first; w <= last; ++w) v.push_back(datamgr::iw(w));
}

}  // namespace

KState keepkstate() {
  KState k;
  keepkstate(k);
  return k;
}

void keepkstate(KState& k) {
  k.call = kvalfug::KCALLAREA;
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (int v = 1; v <= simdb::kThRealVectors; ++v) {
    if (simdb::thlen(v) <= 0) continue;
    lo = std::min<int64_t>(lo, simdb::thoff(v) + 1);
    hi = std::max<int64_t>(hi, int64_t{simdb::thoff(v)} + simdb::thlen(v));
  }
  if (lo <= hi) {
    k.rfirst = 2 * lo - 1;  // a double h is words 2h - 1 and 2h
    words(k.rfirst, 2 * hi, k.reals);
  } else {
    k.reals.clear();
  }
  lo = INT64_MAX;
  hi = INT64_MIN;
  for (int v = 1; v <= simdb::kThIntVectors; ++v) {
    if (simdb::thilen(v) <= 0) continue;
    lo = std::min<int64_t>(lo, simdb::thioff(v) + 1);
    hi = std::max<int64_t>(hi, int64_t{simdb::thioff(v)} + simdb::thilen(v));
  }
  if (lo <= hi) {
    k.ifirst = lo;
    words(lo, hi, k.ints);
  } else {
    k.ints.clear();
  }
  k.xwsol = propmethods::THSETHEAD.xwsol;
  k.kwpure = propmethods::THSETHEAD.kwpure;
}

void restorekstate(const KState& k) {
  const int32_t calls = kvalfug::KCALLAREA.calls;
  kvalfug::KCALLAREA = k.call;
  kvalfug::KCALLAREA.calls = calls;
  for (std::size_t i = 0; i < k.reals.size(); ++i) datamgr::iw(k.rfirst + static_cast<int64_t>(i)) = k.reals[i];
  for (std::size_t i = 0; i < k.ints.size(); ++i) datamgr::iw(k.ifirst + static_cast<int64_t>(i)) = k.ints[i];
  propmethods::THSETHEAD.xwsol = k.xwsol;
  propmethods::THSETHEAD.kwpure = k.kwpure;
}

AsideFlashes::AsideFlashes() : kept_(keepkstate()), save0_(cflashctl(kCflSaveSwitch)), jflnew_(isoflash::JFLNEW) {
  cflashctl(kCflSaveSwitch) = 0;
}

AsideFlashes::~AsideFlashes() {
  cflashctl(kCflSaveSwitch) = save0_;
  isoflash::JFLNEW = jflnew_;
  restorekstate(kept_);
}

}  // namespace flashdrv
