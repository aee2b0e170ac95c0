// FLAS3L: the second-liquid check of the two-phase passes of the
// three-phase flashes: two key components that distribute strongly between
// two liquids.
#include <algorithm>
#include <numeric>
#include <tuple>

#include "isoflash/flhist.h"
#include "isoflash/llkeys.h"
#include "isoflash/llsplit.h"
#include "isoflash/lltrace.h"
#include "kvalfug/vllectl.h"
#include "platform/units.h"

namespace isoflash {

void FLAS3L(const LlArgs& a) {
  const int32_t nc = a.nc;
  FLTRACE(a.print, 2, a.unit, " ENTERED FLAS3L");
  a.ierr = 0;
  const double eps = a.mclass == 0 ? 0.0001 : 0.02;
  if (a.stored != 0) {
    std::copy(a.xl1.begin(), a.xl1.begin() + nc, a.xb1.begin());
    std::copy(a.xl2.begin(), a.xl2.begin() + nc, a.xb2.begin());
  }
  // Taken before LLKEYS, which can fill the keys: afterwards a pair given by the caller could not
  // be told from one found here.
  const bool both = a.l1key == 0 && a.l2key == 0;
  bool found = true;
  if (a.l1key == 0 || a.l2key == 0) {
    int32_t partner1 = 0, partner2 = 0;
    found = LLKEYS(a, true, eps, partner1, partner2);
  }
  if (found) LLTRACEKEYS(a, " FLAS3L-");
  auto sum = [&](std::span<const double> v) { return std::accumulate(v.begin(), v.begin() + nc, 0.0); };
  if (found && a.l1key != 0 && a.l2key != 0) {
    // Only a pair found here is reordered, so that WKEY's component becomes the second liquid's
    // key; keys the caller gave keep their order.
    if (both && a.wkey > 0 && a.l1key == a.wkey) {
      std::swap(a.l1key, a.l2key);
      LLTRACESWAP(a);
    }
    if (a.stored == 0) {
      LLTRIAL(a.xl1, a.xl2, nc, a.l1key, a.l2key, eps);
      LLTRIAL(a.xb1, a.xb2, nc, a.l1key, a.l2key, eps);
      std::fill(a.gl1.begin(), a.gl1.begin() + nc, 1.0);
      std::fill(a.gl2.begin(), a.gl2.begin() + nc, 1.0);
    } else {
      for (auto [v, b, key, other] : {std::tuple{a.xl1, a.xb1, a.l1key, a.l2key},
                                      std::tuple{a.xl2, a.xb2, a.l2key, a.l1key}}) {
        // A stored composition that sums to zero is replaced by one rich in its own key: with eps
        // 0.02, 0.98 of that key and 0.02 of the other. One with a positive sum stays as the
        // starting point.
        if (sum(v) > 0.0) continue;
        v[key - 1] = b[key - 1] = 1.0 - eps;
        v[other - 1] = b[other - 1] = eps;
      }
    }
    LLEVAL(a, 0);
    if (a.print > 1) {
      platform::write_record(a.unit, "");
      LLTRACETABLE(a, " COMP   .. XL1 ...    .. XL2 ...   .. GL1 ...    .. GL2 ...   .. DCOEF ...");
    }
    // Set only on this path; the branch without a key pair does not write the flag, so a value
    // from before can remain.
    kvalfug::vllectl(kvalfug::kVllIhvlle) = 1;
  } else {
    std::copy(a.xb1.begin(), a.xb1.begin() + nc, a.xl1.begin());
    std::copy(a.xb2.begin(), a.xb2.begin() + nc, a.xl2.begin());
    // A liquid left without any composition becomes pure first component, so that its sum is not
    // zero.
    if (sum(a.xl1) <= 0.0) a.xl1[0] = 1.0;
    if (sum(a.xl2) <= 0.0) a.xl2[0] = 1.0;
  }
  FLTRACE(a.print, 1, a.unit, " LEAVING FLAS3L - IHVLLE =", kvalfug::vllectl(kvalfug::kVllIhvlle));
  // Stored on both paths, zeros included: Split::single in FLAS3O reads the keys and lets them
  // choose between the liquids only when both lie in 1..NC.
  kvalfug::vllectl(kvalfug::kVllL1Key) = a.l1key;
  kvalfug::vllectl(kvalfug::kVllL2Key) = a.l2key;
}

}  // namespace isoflash
