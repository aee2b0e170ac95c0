// The Marquardt iteration of NONLN (NLITER) and the reports it writes,
// shared by the entry (nonln.cpp), the iteration (nliter.cpp) and the
// report writer (nlreport.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "numerics/nonln.h"

namespace numerics {

// The print option decoded into what is written.
struct NlPrint {
  bool none = true;       // IPRINT 0 or below: nothing
  bool compact = false;   // tens digit 3: one line per iteration, no termination text
  bool params = false;    // hundreds digit 1: parameter list and variables at entry
  bool jacobian = false;  // units digit 2: the Jacobian before the final point
  bool block = false;     // tens digit 1 or 2: a block per iteration
  bool trials = false;    // tens digit 2: a line per Marquardt trial
  bool final = false;     // units digit 1 or 2: the final point
};

// The arguments of NONLN that the iteration works on.
struct NlArgs {
  int32_t m, n;
  std::span<const double> xl, xu;
  int32_t ideriv;
  NlFunc func;
  int32_t ndigit, iprint, iout;
  int32_t& maxit;
  std::span<double> x, f;
  double& ssq;
  int32_t& ifail;
};

// The pieces of the two work arrays, in their order: WORK 1 difference
// steps, 2 the point at the start of the iteration, 3 the solution of the
// linear problem by participating variable, 4 the step by variable, 5 the
// gradient of the sum of squares, 6 and 7 the lower and upper bound bands,
// 8 the column norms, 9 the recorded step, 10 the Jacobian (M x N), 11 the
// augmented matrix ((M + N) x N), 12 the packed triangle, 13 the right-hand
// side (M + N, also the residuals of the difference quotients); IWORK 1 the
// list of variables (+i free, -i on a bound; the first L take part), 2 the
// bound side (1 lower, -1 upper, 0 free), 3 the constant flags.
struct NlPieces {
  std::span<double> h, xsave, sol, step, grad, lowband, upband, scale, record, jac, aug, r, rhs;
  std::span<int32_t> list, side, constant;
};

// Why the iteration ended, for the termination text.
enum class NlWhy { Accuracy, NoChange, Inner, BadStart, TooManyFree, ZeroStep, ZeroLimit, NegativeLimit, Other };

// NLITER: the iteration; returns through x, f, ssq, maxit and ifail.
void NLITER(const NlArgs& a, const NlPrint& p, const NlPieces& w);

// The reports of the iteration: the derivative check (rows of variable,
// numeric and analytic gradient, constant variables left out), the block or compact line of an
// iteration, a Marquardt trial, and the termination with the final point.
void nlcheckreport(const NlArgs& a, std::span<const double> gnum, std::span<const double> guser,
                   std::span<const int32_t> constant);
void nliterreport(const NlArgs& a, const NlPrint& p, const NlPieces& w, int32_t iter, int32_t nfev,
                  int32_t trials, double s, double mu, int32_t sing, int32_t bound);
void nltrialreport(const NlArgs& a, int32_t trial, double mu, double gamma, double ds, double theta);
void nlendreport(const NlArgs& a, const NlPrint& p, const NlPieces& w, int32_t iter, NlWhy why, bool jacobian);

// One line to the report unit.
void nlout(const NlArgs& a, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace numerics
