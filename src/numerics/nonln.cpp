// NONLN: the entry of the bounded least-squares solver: the print option,
// the checks of the arguments with their reports, the parameter list and
// the partition of the two work arrays before the iteration (nliter.cpp).
#include <algorithm>
#include <cstddef>
#include <string>

#include "numerics/nliter.h"

namespace numerics {

namespace {

// The print option decoded; false when it is not valid. tens receives the
// tens digit as far as the decoding got.
bool decode(int32_t iprint, NlPrint& p, int32_t& tens) {
  tens = 0;
  p = NlPrint{};
  // Nothing to print is a valid option; p keeps its defaults, with none set.
  if (iprint <= 0) return true;
  // Cleared before the range checks so that refuse can still report an invalid option.
  p.none = false;
  if (iprint >= 200) return false;
  const int32_t h = iprint / 100, rest = iprint % 100;
  // Here and in the check above tens is still 0, while a bad units digit leaves it set: 33 fails
  // with tens 3.
  if (rest >= 40) return false;
  tens = rest / 10;
  const int32_t units = rest % 10;
  if (units >= 3) return false;
  // Option 122 splits into h = 1, tens = 2 and units = 2, which sets params, block, trials, final
  // and jacobian.
  p.params = h == 1;
  p.compact = tens == 3;
  p.block = tens == 1 || tens == 2;
  p.trials = tens == 2;
  p.final = units >= 1;
  p.jacobian = units == 2;
  return true;
}

// The report of a failed check: the termination line, the check's message
// with the offending value and, for the lengths, the minimum.
void refuse(const NlArgs& a, const NlPrint& p, const char* what, int64_t value, int64_t minimum = -1) {
  // Both results go through references to the caller's variables and are set even when printing is
  // off.
  a.ifail = kNlBadArgs;
  a.maxit = 0;
  if (p.none) return;
  nlout(a, " ABNORMAL TERMINATION WITH CODE %d AFTER %d ITERATIONS.", kNlBadArgs, 0);
  nlout(a, " ERROR IN PARAMETER LIST : %s %lld", what, static_cast<long long>(value));
  // The default of -1 means that the check has no minimum length to show.
  if (minimum >= 0) nlout(a, " REQUIRED MINIMUM LENGTH FOR THIS CASE IS %lld", static_cast<long long>(minimum));
}

void parameters(const NlArgs& a, int32_t liwork, int32_t lwork) {
  const auto line = [&](const char* label, long long v) {
    // Pads label and dots to 40 characters: the 19 of NUMBER OF EQUATIONS get 21 dots. A label
    // must not exceed 40, or the unsigned difference wraps around.
    std::string dots(std::max<std::size_t>(3, 40 - std::char_traits<char>::length(label)), '.');
    nlout(a, " %s %s %lld", label, dots.c_str(), v);
  };
  line("NUMBER OF EQUATIONS", a.m);
  line("NUMBER OF VARIABLES", a.n);
  line("PARTIAL DERIVATIVES OPTION", a.ideriv);
  line("REQUIRED NUMBER OF ACCURATE DIGITS", a.ndigit);
  line("MAXIMUM NUMBER OF ITERATIONS", a.maxit);
  line("PRINT OPTION", a.iprint);
  line("OUTPUT DEVICE OR FILE NUMBER", a.iout);
  line("LENGTH OF INTEGER WORK SPACE ARRAY", liwork);
  line("MINIMUM LENGTH FOR THIS CASE", nliworklen(a.n));
  line("LENGTH OF REAL WORK SPACE ARRAY", lwork);
  line("MINIMUM LENGTH FOR THIS CASE", nlworklen(a.m, a.n));
}

void variables(const NlArgs& a, std::span<const double> steps) {
  nlout(a, " VARIABLES :");
  nlout(a, "  NO     LOWER BOUND  STARTING VALUE     UPPER BOUND%s", a.ideriv == 1 ? "  STEP FOR NUM.DIF." : "");
  for (std::size_t j = 0; j < static_cast<std::size_t>(a.n); ++j) {
    // The steps are an input only with option 1; otherwise that part of WORK holds nothing from
    // the caller worth printing.
    if (a.ideriv == 1) {
      nlout(a, " %3zu %15.7E %15.7E %15.7E %15.7E", j + 1, a.xl[j], a.x[j], a.xu[j], steps[j]);
    } else {
      nlout(a, " %3zu %15.7E %15.7E %15.7E", j + 1, a.xl[j], a.x[j], a.xu[j]);
    }
  }
}

}  // namespace

void NONLN(int32_t m, int32_t n, std::span<const double> xl, std::span<const double> xu, int32_t ideriv,
           NlFunc func, int32_t ndigit, int32_t iprint, int32_t iout, int32_t& maxit, std::span<double> x,
           std::span<double> f, double& ssq, std::span<int32_t> iwork, int32_t liwork, std::span<double> work,
           int32_t lwork, int32_t& ifail) {
  // maxit, ssq and ifail are held by reference, so whatever is stored through a reaches the
  // caller.
  const NlArgs a{m, n, xl, xu, ideriv, func, ndigit, iprint, iout, maxit, x, f, ssq, ifail};
  NlPrint p;
  int32_t tens = 0;
  const bool valid = decode(iprint, p, tens);
  // The compact form has no title. An invalid option gets one unless its tens digit was decoded as
  // 3.
  if (iprint > 0 && tens != 3) nlout(a, " SUBROUTINE  NONLN");
  if (!valid) return refuse(a, p, "PRINT OPTION EQUALS", iprint);
  // A length beyond the array handed over counts as the array's length.
  const int64_t li = std::min<int64_t>(liwork, static_cast<int64_t>(iwork.size()));
  const int64_t lw = std::min<int64_t>(lwork, static_cast<int64_t>(work.size()));
  // Printed ahead of the checks, so a refused call still shows its arguments, with the lengths as
  // passed rather than the limited ones.
  if (p.params) parameters(a, liwork, lwork);
  // m and n must be known to be positive before they are converted to unsigned sizes and used in
  // the length formulas.
  if (m <= 0) return refuse(a, p, "NUMBER OF EQUATIONS EQUALS", m);
  if (n <= 0) return refuse(a, p, "NUMBER OF VARIABLES EQUALS", n);
  if (ideriv < 0 || ideriv > 3) return refuse(a, p, "PARTIAL DERIVATIVES OPTION EQUALS", ideriv);
  const auto nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);
  if (xl.size() < nn || xu.size() < nn || x.size() < nn || f.size() < mm || func == nullptr)
    return refuse(a, p, "X, F, XL, XU OR FUNC MISSING OR SHORTER THAN ITS COUNT; N EQUALS", n);
  if (p.params) variables(a, work.first(std::min<std::size_t>(work.size(), nn)));
  if (li < nliworklen(n)) return refuse(a, p, "LENGTH OF INTEGER WORK SPACE ARRAY EQUALS", li, nliworklen(n));
  // The minimum matches the pieces cut below. For m = 10 and n = 3 it is 45 + 70 = 115: nine
  // vectors of 3, then 30, 39, 6 and 13.
  if (lw < nlworklen(m, n)) return refuse(a, p, "LENGTH OF REAL WORK SPACE ARRAY EQUALS", lw, nlworklen(m, n));

  std::size_t at = 0;
  const auto piece = [&](std::size_t len) {
    // Each piece starts where the last one ended, so none overlap, and the order of the calls
    // fixes the layout.
    const std::span<double> s = work.subspan(at, len);
    at += len;
    return s;
  };
  NlPieces w;
  // h has to come first: with option 1 the caller passes the steps in the first n values of WORK,
  // and they are used in place.
  for (std::span<double>* s : {&w.h, &w.xsave, &w.sol, &w.step, &w.grad, &w.lowband, &w.upband, &w.scale, &w.record})
    *s = piece(nn);
  w.jac = piece(mm * nn);
  w.aug = piece((mm + nn) * nn);
  // Room for the packed upper triangle with its diagonal, 6 values for n = 3.
  w.r = piece(nn * (nn + 1) / 2);
  w.rhs = piece(mm + nn);
  w.list = iwork.subspan(0, nn);
  w.side = iwork.subspan(nn, nn);
  w.constant = iwork.subspan(2 * nn, nn);
  NLITER(a, p, w);
}

}  // namespace numerics
