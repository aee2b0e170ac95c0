// LDLTSOLVE: the symmetric L D L' factorisation without pivoting and the
// solve with it.
#include <cstddef>

#include "isoflash/stabl.h"

namespace isoflash {

// Factors a symmetric matrix in place and solves with the factors, touching only its lower
// triangle. Mode 1 stops after factoring, mode 2 expects factors from an earlier call, other modes
// do both; the solution replaces b.
void LDLTSOLVE(int32_t lda, int32_t n, std::span<double> a, std::span<double> b, int32_t mode) {
  const auto ld = static_cast<std::size_t>(lda), un = static_cast<std::size_t>(n);
  auto at = [&](std::size_t i, std::size_t j) -> double& { return a[i * ld + j]; };
  if (mode != 2) {
    for (std::size_t j = 0; j < un; ++j) {
      double dj = at(j, j);
      // Rows (4, 2) and (2, 3) give pivots 4 and 3 - 0.5 * 0.5 * 4 = 2, with 0.5 stored below the
      // diagonal.
      for (std::size_t k = 0; k < j; ++k) dj -= at(j, k) * at(j, k) * at(k, k);
      at(j, j) = dj;
      for (std::size_t i = j + 1; i < un; ++i) {
        double v = at(i, j);
        for (std::size_t k = 0; k < j; ++k) v -= at(i, k) * at(j, k) * at(k, k);
        at(i, j) = v / dj;
      }
    }
  }
  if (mode == 1) return;
  for (std::size_t i = 0; i < un; ++i)
    for (std::size_t k = 0; k < i; ++k) b[i] -= at(i, k) * b[k];
  for (std::size_t i = 0; i < un; ++i) b[i] /= at(i, i);
  // Runs upward so that b[k] is already final; column i of L serves as row i of L'.
  for (std::size_t i = un; i-- > 0;)
    for (std::size_t k = i + 1; k < un; ++k) b[i] -= at(k, i) * b[k];
}

}  // namespace isoflash
