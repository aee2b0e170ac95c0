// NONLN: bounded nonlinear least squares. The sum of squares of M residuals
// F_k(x) of N variables is minimised subject to XL <= x <= XU by a
// Levenberg-Marquardt iteration (NLITER, nliter.cpp) with scaling by the
// Jacobian's column norms, an active set for variables on their bounds and
// a search on the Marquardt parameter; NLLSQ solves its linear least-squares
// problems. Nothing is kept between calls: everything lives in the
// arguments and the two work arrays.
#pragma once

#include <cstdint>
#include <span>

namespace numerics {

// The residual routine FUNC(IFLAG, M, N, X, F, DF). NONLN sets IFLAG 1 when
// it needs F only, 2 when it needs F and DF (M x N by columns, column j =
// dF/dx_j). FUNC may set IFLAG to 10 or more to stop NONLN, which returns
// that value as IFAIL (during the difference quotients of options 0 and 1
// only values above 10 stop it). With IFLAG 1, DF is scratch that FUNC must
// not need.
using NlFunc = void (*)(int32_t& iflag, int32_t m, int32_t n, std::span<const double> x, std::span<double> f,
                        std::span<double> df);

// Result codes (IFAIL).
enum NlCode : int32_t {
  kNlConverged = 0,         // converged, no variable on a bound
  kNlConvergedBound = -1,   // converged, a variable on a bound
  kNlInner = -2,            // inner criterion met without a decrease, none on a bound
  kNlInnerBound = -3,       // the same with a variable on a bound
  kNlBadArgs = 1,           // error in the parameter list (X unchanged)
  kNlStartTooLarge = 2,     // some |F_k| above 1e10 (or not a number) at the start; SSQ 0
  kNlBadDerivatives = 3,    // the analytic derivatives failed the check of option 3
  kNlIterLimit = 4,         // iteration limit reached (or MAXIT 0 or negative)
  kNlNoDecrease = 5,        // no point with a lower sum of squares could be found
  kNlUserStop = 10,         // 10 or more: FUNC set IFLAG to this value
};

// The smallest work arrays for M equations and N variables.
constexpr int64_t nlworklen(int64_t m, int64_t n) { return ((n + 7) * n * 3) / 2 + (2 * n + 1) * m; }
constexpr int64_t nliworklen(int64_t n) { return 3 * n; }

// NONLN: m equations, n variables, bounds xl and xu; ideriv 0 difference
// quotients with steps (|x_j| + 1) 1e-7, 1 difference quotients with the
// steps given in work(1..n), 2 analytic derivatives from func, 3 analytic
// ones compared once with difference quotients; accuracy EPS =
// 10^-ndigit; iprint the print option (0 or below nothing; else a hundreds
// digit 1 for the parameter list, a tens digit 1 or 2 for a block per
// iteration, 2 with a line per Marquardt trial, 3 for one compact line per
// iteration, a units digit 1 or 2 for the final point, 2 also the
// Jacobian; 200 or more, a remainder of 40 or more or a units digit of 3
// or more is an error); reports go to unit iout; maxit in: the largest
// number of iterations, out: the number done; x in: the start, out: the
// point that goes with ifail; f and ssq out: the residuals there and their
// sum of squares. iwork and work: at least nliworklen(n) and
// nlworklen(m, n) values (liwork and lwork their lengths). A failed check
// of the arguments (code 1 with maxit 0) leaves x, f and ssq untouched.
void NONLN(int32_t m, int32_t n, std::span<const double> xl, std::span<const double> xu, int32_t ideriv,
           NlFunc func, int32_t ndigit, int32_t iprint, int32_t iout, int32_t& maxit, std::span<double> x,
           std::span<double> f, double& ssq, std::span<int32_t> iwork, int32_t liwork, std::span<double> work,
           int32_t lwork, int32_t& ifail);

// NLLSQ: the linear least-squares problem min |A xs - b| for the mr x nc
// matrix a (by columns, overwritten) by modified Gram-Schmidt
// orthogonalisation without normalising the columns; r receives the upper
// triangle packed by rows (R(1,1), R(1,2), ..., R(1,nc), R(2,2), ...), the
// diagonal holding the squared norms of the orthogonalised columns. info 0
// solved; k when the squared norm of orthogonalised column k is at most tol
// (xs and r then incomplete). b is not changed.
void NLLSQ(std::span<double> a, std::span<double> r, std::span<double> xs, std::span<const double> b, int32_t mr,
           int32_t nc, double tol, int32_t& info);

}  // namespace numerics
