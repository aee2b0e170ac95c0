// LININ: the dense linear solver (Crout factorisation with partial pivoting,
// then forward and back substitution), several right-hand sides at once.
#pragma once

#include <cstdint>
#include <span>

namespace numerics {

// Solves A x = b for the m right-hand sides held as columns n+1..n+m of a,
// an n x (n + m) matrix stored by columns with leading dimension lda
// (element (i, j), from 1, at a[(j - 1) lda + i - 1]). On return the
// columns of the right-hand sides hold the solutions, the first n columns
// the factors (unit lower and upper triangle), iperm the row permutation
// (iperm[k] the original row now at row k + 1), det the determinant (0 once
// the running product of the pivots reaches 1e20 in magnitude). A pivot of
// magnitude at most 1e-10 ends the call with ierr 1, the factors half done,
// and, when print is above 0, a three-line report on unit; ierr 0
// otherwise. Factors kept from an earlier call are not reused: every call
// factorises.
void LININ(int32_t n, int32_t m, int32_t lda, std::span<double> a, double& det, std::span<int32_t> iperm,
           int32_t print, int32_t unit, int32_t& ierr);

}  // namespace numerics
