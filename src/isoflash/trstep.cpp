// TRSTEP: the trust-region step by a shifted Newton system, the shift
// bracketed between the bounds it has met.
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "isoflash/stabl.h"

namespace isoflash {

namespace {

// Shift updates before the step is taken as it stands.
constexpr int kMaxShifts = 50;

}  // namespace

int32_t TRSTEP(int32_t n, int32_t lda, std::span<const double> h, std::span<double> a, std::span<const double> b,
               double delta, double tol, double& mu, std::span<double> s, std::span<double> w2,
               std::span<double> w3, double& snorm) {
  const auto un = static_cast<std::size_t>(n), ld = static_cast<std::size_t>(lda);
  bool haslo = false, hashi = false, posdef = false;
  double lo = 0.0, hi = 0.0;
  const double d2 = delta * delta;
  for (int update = 0; update <= kMaxShifts; ++update) {
    // Step 1: (H + mu I) s = b.
    for (std::size_t i = 0; i < un; ++i) {
      for (std::size_t j = 0; j < un; ++j) a[i * ld + j] = h[i * ld + j];
      a[i * ld + i] += mu;
      w2[i] = b[i];
    }
    LDLTSOLVE(lda, n, a, w2, 1);
    posdef = true;
    for (std::size_t i = 0; i < un; ++i)
      if (!(a[i * ld + i] > 0.0)) posdef = false;
    LDLTSOLVE(lda, n, a, w2, 2);
    // Step 2: w3 = (H + mu I)^-1 s.
    double ss = 0.0, sq = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
      s[i] = w3[i] = w2[i];
      ss += s[i] * s[i];
    }
    LDLTSOLVE(lda, n, a, w3, 2);
    for (std::size_t i = 0; i < un; ++i) sq += s[i] * w3[i];
    snorm = std::sqrt(ss);
    if (update == kMaxShifts) break;
    if (posdef) {
      // Step 3: a short step bounds the shift from above, a long one from below.
      if (ss < d2) {
        hi = mu;
        hashi = true;
      } else {
        lo = mu;
        haslo = true;
      }
      if ((datamgr::FUZZYCMP(mu, 0.0) == 0 && ss < d2) || std::fabs(0.5 * (ss / d2 - 1.0)) <= tol) return 0;
      mu += (ss / sq) * (snorm / delta - 1.0);
      if (haslo && hashi && (mu < lo || mu > hi)) mu = 0.5 * (lo + hi);
      if (mu <= 0.0) mu = 0.0;
    } else {
      // Step 4: not positive definite: the shift must grow.
      lo = mu;
      haslo = true;
      if (datamgr::FUZZYCMP(mu, 0.0) == 0) {
        mu = std::fabs(1.2 * ss / sq);
        // A singular shift gives no usable ratio: a bound that makes the
        // matrix diagonally dominant.
        if (!std::isfinite(mu) || mu == 0.0) {
          mu = 0.0;
          for (std::size_t i = 0; i < un; ++i) {
            double r = 0.0;
            for (std::size_t j = 0; j < un; ++j) r += std::fabs(h[i * ld + j]);
            if (r > mu) mu = r;
          }
          mu += 1.0;
        }
      } else {
        mu = hashi ? 0.5 * (mu + hi) : 3.0 * mu;
      }
    }
  }
  if (!posdef || !std::isfinite(snorm)) {
    double bn = 0.0;
    for (std::size_t i = 0; i < un; ++i) bn += b[i] * b[i];
    bn = std::sqrt(bn);
    for (std::size_t i = 0; i < un; ++i) s[i] = bn > 0.0 ? delta * b[i] / bn : 0.0;
    snorm = bn > 0.0 ? delta : 0.0;
  }
  return 1;
}

}  // namespace isoflash
