// FLRRSOLV: the vapour-liquid split of a feed for fixed K-values, with the
// dew and bubble tests before the Rachford-Rice solve.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// Status codes of FLRRSOLV.
inline constexpr int32_t kRrSplit = 0;      // two phases, solved
inline constexpr int32_t kRrNeutral = 1;    // every K-value neutral: V = 0.5, x = y = z
inline constexpr int32_t kRrVapour = 2;     // at or beyond the dew point: V = 1, y = z
inline constexpr int32_t kRrLiquid = 3;     // at or below the bubble point: V = 0, x = z
inline constexpr int32_t kRrNoConverge = 4; // 100 iterations without convergence

// n components, feed z, K-values k (positive), tol the convergence tolerance
// on the step in V. Returns V, the liquid x and vapour y (x is scratch for K
// - 1 during the solve), the iteration reached (two-phase case) and the
// status above. A component with z = 0 adds nothing to the tests and gets
// x = y = 0 whatever its K-value.
void FLRRSOLV(int32_t n, std::span<const double> z, std::span<const double> k, double tol, std::span<double> x,
              std::span<double> y, double& v, int32_t& iter, int32_t& status);

}  // namespace isoflash
