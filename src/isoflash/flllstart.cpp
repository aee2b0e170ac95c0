// FLLLSTART: the two starting liquids of a liquid-liquid split, each rich
// in its key component, and the entry the polymer route of the general
// flash calls it through.
#include <algorithm>
#include <utility>

#include "isoflash/flalgos.h"
#include "isoflash/flset.h"
#include "isoflash/llkeys.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/twoliq.h"

namespace isoflash {

namespace {

constexpr double kCandidate = 5e-7;  // a component with more of the liquid can be a key

// KCLLE on the two liquids; false when it failed.
bool kvalues(const FlLlStartArgs& c) {
  double z1 = 0.0, z2 = 0.0;
  int32_t status = 0;
  kvalfug::KCLLE(c.flags, c.mode, c.n, c.count, c.p, c.t, c.xl1, c.xl2, c.y, c.kll, c.w1, c.w2, z1, z2, 0, status);
  return status <= 1;
}

void restore(const FlLlStartArgs& c) {
  if (c.restore == 0) return;
  const auto n = static_cast<std::ptrdiff_t>(c.n);
  std::copy(c.save1.begin(), c.save1.begin() + n, c.xl1.begin());
  std::copy(c.save2.begin(), c.save2.begin() + n, c.xl2.begin());
}

bool candidate(const FlLlStartArgs& c, int32_t i) { return c.x[static_cast<std::size_t>(i - 1)] > kCandidate; }

// The key of the strongest distribution over every trial pair (0: none);
// false when a trial failed.
bool fullsearch(const FlLlStartArgs& c, double minor, int32_t& key) {
  double best = 1.0;
  key = 0;
  for (int32_t i = 2; i <= c.n; ++i) {
    if (!candidate(c, i)) continue;
    for (int32_t j = 1; j < i; ++j) {
      if (!candidate(c, j)) continue;
      LLTRIAL(c.xl1, c.xl2, c.n, j, i, minor);
      if (!kvalues(c)) return false;
      const double kj = c.kll[static_cast<std::size_t>(j - 1)], ki = c.kll[static_cast<std::size_t>(i - 1)];
      if (kj > best) {
        best = kj;
        key = j;
      }
      if (1.0 / ki > best) {
        best = 1.0 / ki;
        key = i;
      }
    }
  }
  return true;
}

// The partner of key: the candidate with the smallest K below 1 when key
// fills liquid 1 and the candidate liquid 2 (0: none); false when a trial failed.
bool partnersearch(const FlLlStartArgs& c, double minor, int32_t key, int32_t& partner) {
  double best = 1.0;
  partner = 0;
  for (int32_t i = 1; i <= c.n; ++i) {
    if (i == key || !candidate(c, i)) continue;
    LLTRIAL(c.xl1, c.xl2, c.n, key, i, minor);
    if (!kvalues(c)) return false;
    const double k = c.kll[static_cast<std::size_t>(i - 1)];
    if (k < best) {
      best = k;
      partner = i;
    }
  }
  return true;
}

// Each key richer in its own liquid: the liquids and their amounts swapped when not.
void order(const FlLlStartArgs& c, bool searched) {
  if (searched && c.third > 0 && c.third == c.key1) std::swap(c.key1, c.key2);
  const auto k1 = static_cast<std::size_t>(c.key1 - 1), k2 = static_cast<std::size_t>(c.key2 - 1);
  const double a = std::max(c.xl1[k1], c.xl2[k1]), b = std::max(c.xl1[k2], c.xl2[k2]);
  const bool swap = a <= b ? c.xl1[k2] > c.xl2[k2] : c.xl2[k1] > c.xl1[k1];
  if (!swap) return;
  const auto n = static_cast<std::ptrdiff_t>(c.n);
  std::swap_ranges(c.xl1.begin(), c.xl1.begin() + n, c.xl2.begin());
  c.amount1 = 1.0 - c.amount1;
  c.amount2 = 1.0 - c.amount1;
}

}  // namespace

void FLLLSTART(const FlLlStartArgs& c) {
  const auto n = static_cast<std::ptrdiff_t>(c.n);
  const double minor = c.mode != 0 ? 0.02 : 1e-4;
  c.amount2 = 1.0 - c.amount1;
  c.cleared = 0;
  if (c.restore != 0) {
    std::copy(c.xl1.begin(), c.xl1.begin() + n, c.save1.begin());
    std::copy(c.xl2.begin(), c.xl2.begin() + n, c.save2.begin());
  }
  const bool given = c.key1 > 0 && c.key2 > 0;
  const bool searched = c.key1 == 0 && c.key2 == 0;
  if (!given) {
    std::fill(c.xl1.begin(), c.xl1.begin() + n, 0.0);
    std::fill(c.xl2.begin(), c.xl2.begin() + n, 0.0);
    int32_t key = c.key2 >= 1 ? c.key2 : std::max(c.key1, 0), partner = 0;
    const bool ok = (!searched || fullsearch(c, minor, key)) && key != 0 && partnersearch(c, minor, key, partner);
    if (!ok) {
      restore(c);
      kvalues(c);
      return;
    }
    // The given key keeps its liquid: a given liquid-2 key stays the
    // liquid-2 key, any other key becomes the liquid-1 key.
    if (key == c.key2) {
      c.key1 = partner;
    } else {
      c.key1 = key;
      c.key2 = partner;
    }
    if (c.restore != 0) {
      restore(c);
    } else if (c.key1 > 0 && c.key2 > 0) {
      // Without entry liquids to return to, the liquids are the trial pair of the two keys.
      LLTRIAL(c.xl1, c.xl2, c.n, c.key1, c.key2, minor);
    }
  }
  if (c.key1 > 0 && c.key2 > 0) order(c, searched);
  kvalues(c);
}

void FLLLSTART(TpFlashArgs& a, const FlLlStartCall& c) {
  const auto n = static_cast<std::size_t>(a.nflash);
  kvalfug::TWOLIQSIZE(n);
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  auto v = [n](std::vector<double>& w) { return std::span<double>(w.data(), n); };
  int32_t key1 = c.key1, key2 = c.key2;
  FLLLSTART(FlLlStartArgs{.flags = a.flags, .key1 = key1, .key2 = key2, .third = 0, .restore = 1, .mode = c.mode,
                          .n = a.nflash, .count = a.ncomp, .p = a.p, .t = a.t, .x = a.x, .amount1 = mpfrc1(),
                          .amount2 = mpfrc2(), .cleared = a.iffail, .xl1 = v(r.x1), .xl2 = v(r.x2), .y = a.y,
                          .kll = v(r.s1), .w1 = v(r.v1), .w2 = v(r.v2), .save1 = v(r.s2), .save2 = v(r.s3)});
}

}  // namespace isoflash
