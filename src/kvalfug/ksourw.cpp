// KSOURW: the sour-water K-value route: the stored data of method 503 or
// 510 at the moved bases of METHODDATA read into the correlation or the
// rigorous routine's argument records, and that routine called.
#include <algorithm>
#include <array>
#include <vector>

#include "datamgr/workarray.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/sourwater.h"
#include "kvalfug/swkval2.h"
#include "kvalfug/swlayout.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"

namespace kvalfug {

namespace {

// Both readers count words from 1 at the current bases, so the caller must have moved these to the
// sour-water block first.
int32_t intword(int32_t j) { return datamgr::iw(int64_t{propmethods::METHODDATA.idatabase} + j); }
double realword(int32_t j) { return datamgr::dw(int64_t{propmethods::METHODDATA.rdatabase} + j); }

}  // namespace

// Returns 0 for the correlation and SWKVAL's own result for method 510, where the caller takes
// non-zero as a failure.
int32_t KSOURW(int32_t nc, double t, double p, double /*a4*/, std::span<const double> x, std::span<const double> y,
            std::span<double> k, int32_t code, std::span<double> dkdt, int32_t d) {
  // Only d = 1 requests derivatives (2); other values of d ask for K-values alone (1).
  const int32_t request = d == 1 ? 2 : 1;
  const int32_t force = propmethods::setoption(15);
  if (code != 510) {
    std::vector<double> reals(24);
    for (int32_t j = 0; j < 24; ++j) reals[j] = realword(j + 1);
    const SwCorrData cd = swcorrread(reals);
    std::array<int32_t, 6> flags{};
    std::array<int32_t, 4> positions{};
    for (int32_t j = 0; j < 6; ++j) flags[j] = intword(5 + j);
    for (int32_t j = 0; j < 4; ++j) positions[j] = intword(1 + j);
    SWKVAL2(cd, flags, request, p, t, x, y, k, dkdt, positions, force);
    // SWKVAL2 works on a copy of the flags, so they are written back for the next call to find.
    for (int32_t j = 0; j < 6; ++j) datamgr::iw(int64_t{propmethods::METHODDATA.idatabase} + 5 + j) = flags[j];
    return 0;
  }
  const int32_t ns = intword(1);
  // At least four slots are read even when fewer are in use: ns = 2 still loads the words of four.
  std::vector<int32_t> ints(static_cast<std::size_t>(swintwords(std::clamp(ns, 4, kSwMaxSlots))));
  for (std::size_t j = 0; j < ints.size(); ++j) ints[j] = intword(static_cast<int32_t>(j) + 1);
  std::vector<double> reals(static_cast<std::size_t>(swrealwords(std::clamp(ns, 4, kSwMaxSlots))));
  for (std::size_t j = 0; j < reals.size(); ++j) reals[j] = realword(static_cast<int32_t>(j) + 1);
  const SwData sd = swdataread(ints, reals);
  // Word j sits at index j - 1, hence the order list at kSwOrderWord - 1 and the positions, from
  // word 2, at index 1.
  const std::span<const int32_t> all(ints);
  return SWKVAL(sd, t, p, x, y, nc, force, all.subspan(kSwOrderWord - 1, static_cast<std::size_t>(ns)),
         all.subspan(1, static_cast<std::size_t>(ns)), k, dkdt, request);
}

}  // namespace kvalfug
