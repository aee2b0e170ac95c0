// The reports of NONLN's iteration: the derivative check, a block or a
// compact line per iteration, a line per Marquardt trial, the termination
// text and the final point.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "numerics/nliter.h"
#include "platform/units.h"

namespace numerics {

// Turns the state of the iteration into text records on unit a.iout, either formatted here in a
// fixed buffer or built up as a string when the number of values varies. The reports only read the
// arguments and work pieces. The termination text is chosen from a.ifail, with NlWhy separating
// causes that share a code, so ifail must be set before nlendreport is called. Apart from the
// flags a function tests itself, the caller decides whether a report is due.
void nlout(const NlArgs& a, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  // vsnprintf stores at most 511 characters and the terminator, so a longer line is cut at the
  // end.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  platform::write_record(a.iout, line);
}

namespace {

std::size_t u(int32_t i) { return static_cast<std::size_t>(i); }

// The values of v, five to a line after a leading text.
void values(const NlArgs& a, const char* lead, std::span<const double> v) {
  std::string line = lead;
  for (std::size_t i = 0; i < v.size(); ++i) {
    char num[32];
    std::snprintf(num, sizeof num, " %15.7E", v[i]);
    line += num;
    // The break waits until a further value exists: five values make one record, six make two. The
    // last record is written after the loop, so an empty v still writes the lead.
    if (i % 5 == 4 && i + 1 < v.size()) {
      platform::write_record(a.iout, line);
      // Continuation lines are indented by the length of the lead to keep the columns aligned.
      line.assign(std::string(lead).size(), ' ');
    }
  }
  platform::write_record(a.iout, line);
}

// The bound note of variable j at its final value.
const char* note(const NlArgs& a, std::size_t j) {
  const double xl = a.xl[j], xu = a.xu[j], x = a.x[j];
  // Tested first, because a variable with equal bounds would also pass the lower bound test.
  if (std::fabs(xl - xu) < (std::fabs(xu) + 1.0) * 1e-14) return "(VAR. KEPT CONSTANT)";
  // The tolerance grows with the bound: 1e-7 for a bound of 0, 1e-5 for a bound of 99.
  if (x < xl + (std::fabs(xl) + 1.0) * 1e-7) return "(VAR. ON LOWER BOUND)";
  if (x > xu - (std::fabs(xu) + 1.0) * 1e-7) return "(VAR. ON UPPER BOUND)";
  return "";
}

void finalpoint(const NlArgs& a, const NlPrint& p, const NlPieces& w, bool jacobian) {
  const std::size_t m = u(a.m), n = u(a.n);
  // The option alone is not enough: the caller also has to say through jacobian that the matrix is
  // to be shown.
  if (p.jacobian && jacobian) {
    nlout(a, " MATRIX OF PARTIAL DERIVATIVES AT THE FINAL ITERATION POINT :");
    for (std::size_t k = 0; k < m; ++k) {
      std::string line = "  ";
      for (std::size_t j = 0; j < n; ++j) {
        char num[32];
        // The matrix is stored by columns but printed by rows. With m = 3, row 1 of column 2 (both
        // from 0) is jac[7].
        std::snprintf(num, sizeof num, " %15.7E", w.jac[j * m + k]);
        line += num;
      }
      // Each value takes 16 characters, so a row of 32 variables would exceed the buffer of nlout;
      // the string has no such limit.
      platform::write_record(a.iout, line);
    }
  }
  nlout(a, " FINAL ITERATION POINT :");
  nlout(a, "  NO       VARIABLE            STEP        GRADIENT");
  for (std::size_t j = 0; j < n; ++j)
    nlout(a, " %3zu %15.7E %15.7E %15.7E  %s", j + 1, a.x[j], w.step[j], w.grad[j], note(a, j));
  values(a, " RESIDUALS :", a.f.first(m));
  nlout(a, " SUM OF SQUARES AT THE FINAL POINT : %15.7E", a.ssq);
}

}  // namespace

void nlcheckreport(const NlArgs& a, std::span<const double> gnum, std::span<const double> guser,
                   std::span<const int32_t> constant) {
  nlout(a, " ERROR CHECK OF THE DERIVATIVES :");
  nlout(a, "  G(NUM)  : GRADIENT OF THE SUM OF SQUARES BY DIFFERENCE QUOTIENTS");
  nlout(a, "  G(USER) : GRADIENT OF THE SUM OF SQUARES FROM THE PARTIAL DERIVATIVES OF FUNC");
  nlout(a, "  NO          G(NUM)         G(USER)  G(NUM)-G(USER)");
  bool all = true;
  for (std::size_t j = 0; j < gnum.size(); ++j) {
    // Skipped variables leave gaps in the numbering, since j + 1 remains the variable's own
    // number.
    if (constant[j] != 0) continue;
    const double d = gnum[j] - guser[j];
    // Relative for large gradients, absolute near 0: with guser 9 a difference above 0.01 is
    // marked, with guser 0 one above 0.001.
    const bool bad = std::fabs(d) > (std::fabs(guser[j]) + 1.0) * 0.001;
    all = all && !bad;
    nlout(a, " %3zu %15.7E %15.7E %15.7E  %s", j + 1, gnum[j], guser[j], d, bad ? "PROBABLY NOT CORRECT" : "");
  }
  if (all) nlout(a, " PROBABLY THE PARTIAL DERIVATIVES ARE CORRECT.");
}

void nliterreport(const NlArgs& a, const NlPrint& p, const NlPieces& w, int32_t iter, int32_t nfev,
                  int32_t trials, double s, double mu, int32_t sing, int32_t bound) {
  // The caller's x may be longer than n; only the variables in use are printed.
  const std::span<const double> x = a.x.first(u(a.n));
  (void)w;
  if (p.compact) {
    // The heading comes only with iteration 0, so that report has to precede the others.
    if (iter == 0) {
      nlout(a, " ITERATION REPORT FOR NONLN");
      nlout(a, "  ITER  EVAL TRIAL  SUM OF SQUARES  ACTIVE  SING  POINT");
    }
    char lead[96];
    std::snprintf(lead, sizeof lead, " %5d %5d %5d %15.7E %7d %5d", iter, nfev, trials, s, bound, sing);
    values(a, lead, x);
    return;
  }
  nlout(a, "          ACTIVE");
  nlout(a, " NO   ITERATION POINT");
  nlout(a, "        BOUNDARIES   SUM OF SQUARES    MU         SING  EVAL OF SSQ");
  char lead[32];
  std::snprintf(lead, sizeof lead, " %3d", iter);
  values(a, lead, x);
  nlout(a, "      %8d   %15.7E %10.3E %5d %8d", bound, s, mu, sing, nfev);
  // Heads the lines that nltrialreport writes afterwards for the trials of this iteration.
  if (p.trials) {
    nlout(a, "  MARQUARDT'S MODIFICATION");
    nlout(a, "   NR.         MU           GAMMA     F(X+H)-F(X)        THETA(H)");
  }
}

void nltrialreport(const NlArgs& a, int32_t trial, double mu, double gamma, double ds, double theta) {
  // No print flag is tested here; the caller must hold this line back when trials are not wanted.
  nlout(a, " %5d %15.7E %15.7E %15.7E %15.7E", trial, mu, gamma, ds, theta);
}

void nlendreport(const NlArgs& a, const NlPrint& p, const NlPieces& w, int32_t iter, NlWhy why, bool jacobian) {
  const int32_t code = a.ifail;
  // The compact form drops the text but not the final point below: print option 31 still ends with
  // the final point.
  if (!p.compact) {
    nlout(a, " %s TERMINATION WITH CODE %d AFTER %d ITERATIONS.", code <= 0 ? "NORMAL" : "ABNORMAL", code, iter);
    if (code <= 0) {
      nlout(a, " CONVERGENCE.  %s",
            why == NlWhy::Accuracy   ? "REQUIRED ACCURACY ACHIEVED."
            : why == NlWhy::NoChange ? "NO SIGNIFICANT CHANGE OF THE SUM OF SQUARES."
                                     : "CRITERION FOR THE INNER ITERATIONS SATISFIED.");
    } else if (code == kNlBadArgs) {
      // The last text serves every reason other than the two named, so a new cause for this code
      // needs its own branch.
      nlout(a, " ERROR IN PARAMETER LIST : %s",
            why == NlWhy::BadStart      ? "STARTING POINT NOT BETWEEN LOWER AND UPPER BOUNDS."
            : why == NlWhy::TooManyFree ? "THE NUMBER OF FREE VARIABLES EXCEEDS THE NUMBER OF EQUATIONS."
                                        : "ONE OR MORE OF THE STEPSIZES FOR NUMERICAL DIFFERENTIATION EQUAL ZERO.");
    } else if (code == kNlStartTooLarge) {
      nlout(a, " SUM OF SQUARES AT THE STARTING POINT GREATER THAN 1E20.");
      nlout(a, " CHECK EQUATIONS OR CHOOSE BETTER STARTING VALUES.");
      if (p.final) values(a, " COMPUTED VALUES AT THE STARTING POINT :", a.f.first(u(a.m)));
    } else if (code == kNlBadDerivatives) {
      nlout(a, " ERROR CHECK : PROBABLY THE PARTIAL DERIVATIVES ARE NOT CORRECT.");
    } else if (code == kNlIterLimit) {
      // One code covers three cases: a limit of zero, a negative limit, and a limit used up by
      // iterations.
      nlout(a, " %s", why == NlWhy::ZeroLimit       ? "NO ITERATIONS PERFORMED DUE TO ZERO MAXIMUM NUMBER."
                      : why == NlWhy::NegativeLimit ? "NO ITERATIONS PERFORMED DUE TO NEGATIVE MAXIMUM NUMBER."
                                                    : "NO CONVERGENCE AFTER THE MAXIMUM NUMBER OF ITERATIONS.");
    } else if (code == kNlNoDecrease) {
      nlout(a, " NO NEW POINT WITH A LOWER SUM OF SQUARES COULD BE COMPUTED.  CHECK THE PARTIAL DERIVATIVES.");
    } else {
      // Codes without a branch above are taken as the value FUNC left in IFLAG, and the point is
      // shown with it.
      nlout(a, " IFLAG WAS SET BY THE USER IN SUBROUTINE FUNC");
      values(a, " IN THE POINT :", a.x.first(u(a.n)));
    }
  }
  if (p.final && code != kNlBadDerivatives) finalpoint(a, p, w, jacobian);
}

}  // namespace numerics
