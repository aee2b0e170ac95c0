// LLKEYS: the choice of the key components of a liquid-liquid split by
// trial evaluations of the liquid-liquid distribution, and the trial
// compositions rich in two keys.
#include "isoflash/llkeys.h"

#include <algorithm>

#include "kvalfug/kcalc.h"

namespace isoflash {

// Picks two key components by building liquids rich in one pair at a time, evaluating them with
// KCLLE and reading the resulting a.dcoef. A first pass over pairs finds one key unless the caller
// gave it, and a second pass finds its partner. The trials overwrite xl1 and xl2.
void LLTRIAL(std::span<double> xl1, std::span<double> xl2, int32_t nc, int32_t a, int32_t b, double eps) {
  std::fill(xl1.begin(), xl1.begin() + nc, 0.0);
  std::fill(xl2.begin(), xl2.begin() + nc, 0.0);
  xl1[a - 1] = 1.0 - eps;
  xl1[b - 1] = eps;
  xl2[b - 1] = 1.0 - eps;
  xl2[a - 1] = eps;
}

bool LLEVAL(const LlArgs& a, int32_t mode) {
  int32_t st = 0;
  kvalfug::KCLLE(a.flags, a.mclass, a.nc, a.ncv, a.p, a.t, a.xl1, a.xl2, a.y, a.dcoef, a.gl1, a.gl2, a.z1, a.z2,
                 mode, st);
  return st <= 1;
}

bool LLKEYS(const LlArgs& a, bool check, double eps, int32_t& partner1, int32_t& partner2) {
  const int32_t nc = a.nc;
  auto takes_part = [&](int32_t i) { return a.x[i - 1] > 5e-7; };
  int32_t k1 = 0;
  if (a.l1key == 0 && a.l2key == 0) {
    double best = 1.0;
    for (int32_t j = 1; j <= nc; ++j) {
      if (!takes_part(j)) continue;
      for (int32_t m = j + 1; m <= nc; ++m) {
        if (!takes_part(m)) continue;
        LLTRIAL(a.xl1, a.xl2, nc, j, m, eps);
        if (!LLEVAL(a, 0)) return false;
        const double dj = a.dcoef[j - 1], dm = a.dcoef[m - 1];
        const double tests[4] = {dj, 1.0 / dj, dm, 1.0 / dm};
        for (int q = 0; q < 4; ++q) {
          // For the check only dj and 1/dm count, each key favouring the liquid it is rich in.
          // With dj = 8 and dm = 0.05 the tests are 8 and 20, so m becomes k1.
          if (check && (q == 1 || q == 2)) continue;
          if (tests[q] > best) {
            best = tests[q];
            k1 = q < 2 ? j : m;
          }
        }
      }
    }
  } else {
    // A given liquid 2 key wins over a given liquid 1 key; a negative key ends as 0 and is refused
    // below.
    k1 = a.l2key > 0 ? a.l2key : std::max(a.l1key, 0);
  }
  if (k1 == 0) return false;
  partner1 = partner2 = 0;
  // Starting at 1 leaves partner1 at 0 when no coefficient is below 1; the function still returns
  // true, with 0 as that key.
  double best1 = 1.0, best2 = 2e6;
  for (int32_t i = 1; i <= nc; ++i) {
    if (i == k1 || !takes_part(i)) continue;
    if (!check && nc == 2) {
      partner1 = i;
      continue;
    }
    LLTRIAL(a.xl1, a.xl2, nc, k1, i, eps);
    if (!LLEVAL(a, 0)) return false;
    const double d = a.dcoef[i - 1];
    if (d < best1) {
      best1 = d;
      partner1 = i;
    }
    if (!check && d / a.x[i - 1] < best2) {
      best2 = d / a.x[i - 1];
      partner2 = i;
    }
  }
  // A given liquid 2 key keeps its side; any other first key goes to liquid 1.
  if (k1 == a.l2key && a.l2key > 0) {
    a.l1key = partner1;
  } else {
    a.l1key = k1;
    a.l2key = partner1;
  }
  if (a.stored != 0) {
    std::copy(a.xb1.begin(), a.xb1.begin() + nc, a.xl1.begin());
    std::copy(a.xb2.begin(), a.xb2.begin() + nc, a.xl2.begin());
  }
  return true;
}

}  // namespace isoflash
