// CURVEINTERP: the local fit, its shape check and its evaluation.
#include "streamprops/curveinterp.h"

#include <array>
#include <cmath>

#include "numerics/fuzzycmp.h"
#include "numerics/xextrp.h"

namespace streamprops {

namespace {

// The extremum of the fit lies beyond the table on the far side from q.
bool shapeok(const std::array<double, 3>& x, double q, double a, double b, int32_t form) {
  double xe = 0.0;
  if (form == 2) {
    xe = -b / (2.0 * a);
  } else {
    if (-b / (2.0 * a) < 0.0) return true;  // the cubic has no extremum
    const double root = std::sqrt(-b / (3.0 * a));
    auto outside = [&](double v) { return (v < x[0] && v < q) || (v > x[2] && v > q); };
    xe = root;
    if (outside(xe)) {
      xe = -root;
      if (outside(xe)) xe = root;
    }
  }
  return (xe <= x[0] && x[0] <= q) || (xe <= x[1] && x[1] <= q) || (q <= x[1] && x[1] <= xe) ||
         (q <= x[2] && x[2] <= xe);
}

// The straight line through (x1, y1) and (x2, y2) as b and c; through the
// origin and (x1, y1) when the abscissae coincide; the ordinate y1 alone
// when that point lies at abscissa 0.
void line(double x1, double y1, double x2, double y2, bool origin, std::span<double, 3> coef) {
  coef[0] = 0.0;
  if (!origin && x1 != x2) {
    coef[1] = (y2 - y1) / (x2 - x1);
    coef[2] = y1 - coef[1] * x1;
  } else if (x1 != 0.0) {
    coef[1] = y1 / x1;
    coef[2] = 0.0;
  } else {
    coef[1] = 0.0;
    coef[2] = y1;
  }
}

}  // namespace

void CURVEINTERP(std::span<const double> x, std::span<const double> y, double q, double& yq,
                 std::span<double, 3> coef, int32_t& last) {
  const int32_t n = static_cast<int32_t>(x.size());
  if (n == 0) {
    yq = -1.5e35;  // no curve
    return;
  }
  auto X = [&](int32_t i) { return x[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](int32_t i) { return y[static_cast<std::size_t>(i - 1)]; };
  const bool check = yq > 95000.0;
  int32_t m = 1;  // the point of a straight line, 0 when a fit is used
  if (n >= 3) {
    int32_t j = n - 1;
    for (int32_t i = 2; i <= n; ++i)
      if (X(i) >= q) {
        j = i;
        break;
      }
    if (numerics::FUZZYCMP(Y(j), Y(j - 1)) == 0) {
      m = j - 1;
    } else {
      m = 0;
      const int32_t k = j == n ? n - 1 : j;
      const std::array<double, 3> xs{X(k - 1), X(k), X(k + 1)};
      const std::array<double, 3> ys{Y(k - 1), Y(k), Y(k + 1)};
      if (!(k - 1 == last && q < xs[1])) {
        CURVEFORM.form = 2;
        numerics::QUADSTEP(ys, xs, 2, coef);
        last = k - 1;
      }
      while (check && coef[0] != 0.0 && !shapeok(xs, q, coef[0], coef[1], CURVEFORM.form)) {
        if (CURVEFORM.form == 2) {
          CURVEFORM.form = 3;
          numerics::QUADSTEP(ys, xs, 3, coef);
          last = k - 1;
        } else {
          const std::size_t o = q > xs[1] ? 2 : 0;
          line(xs[1], ys[1], xs[o], ys[o], false, coef);
        }
      }
    }
  }
  if (m > 0) {
    CURVEFORM.form = 2;
    const bool origin = n == 1;
    line(X(m), Y(m), origin ? 0.0 : X(m + 1), origin ? 0.0 : Y(m + 1), origin, coef);
  }
  const double a = coef[0];
  yq = (a * (CURVEFORM.form == 3 ? q * q : q) + coef[1]) * q + coef[2];
}

}  // namespace streamprops
