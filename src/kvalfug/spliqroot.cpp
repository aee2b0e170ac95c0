// Bracketing root finder of the amine model's charge balance (SPLIQROOT):
// bisection mixed with inverse quadratic interpolation through the ends of
// the bracket and its midpoint.
#include <cmath>

#include "datamgr/textutil.h"
#include "kvalfug/spliq.h"

namespace kvalfug {

namespace {

bool iszero(double f) { return datamgr::FUZZYCMP2(f, 0.0) == 0; }
bool samesign(double a, double b) { return (a < 0.0) == (b < 0.0); }

}  // namespace

double SPLIQROOT(double tol, int32_t limit, int32_t& status, double lo, double hi, double& res,
                 const std::function<double(double)>& f) {
  status = 0;
  double a = lo, b = hi;
  double fa = f(a);
  if (iszero(fa)) return res = fa, a;
  double fb = f(b);
  if (iszero(fb)) return res = fb, b;
  if (samesign(fa, fb)) {
    status = 2;
    res = fb;
    return b;
  }
  auto keep = [&](double x, double fx) {  // the end whose residual has the sign of fx moves to x
    if (samesign(fx, fa)) {
      a = x;
      fa = fx;
    } else {
      b = x;
      fb = fx;
    }
  };
  double xprev = b;
  int32_t bisections = 0, interpolations = 0;
  for (;;) {
    const double x = 0.5 * (a + b);
    const double fx = f(x);
    if (iszero(fx)) return res = fx, x;
    const double tolx = tol * std::max(1.0, std::abs(x));
    // Interpolation through (a, fa), (x, fx), (b, fb) when the residuals are
    // monotone enough for the inverse quadratic to stay in the bracket.
    const bool interp = 2.0 * fx * (fx - fa) < (fb - fa) * fb && interpolations <= limit && fx != fa && fb != fx;
    double xi = 0.0;
    if (interp) {
      xi = a - (1.0 + ((fb - fx) - (fx - fa)) * fx / ((fb - fa) * (fb - fx))) * (x - a) * fa / (fx - fa);
    }
    keep(x, fx);
    if (interp && xi > std::min(a, b) && xi < std::max(a, b)) {
      ++interpolations;
      bisections = 0;
      const double fi = f(xi);
      if (iszero(fi)) return res = fi, xi;
      if (std::abs(xi - x) <= tolx && std::abs(fi) <= 100.0 * tol) return res = fi, xi;
      keep(xi, fi);
      xprev = xi;
      continue;
    }
    ++bisections;
    const bool converged = std::abs(x - xprev) <= tolx && std::abs(fx - fa) <= 100.0 * tol;
    xprev = x;
    if (converged || bisections >= limit) {
      if (!converged) status = 1;
      break;
    }
  }
  if (std::abs(fa) <= std::abs(fb)) return res = fa, a;
  return res = fb, b;
}

}  // namespace kvalfug
