// LININ: Crout factorisation by columns with partial pivoting, the
// singular-pivot report, and the substitutions.
#include "numerics/linin.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/units.h"

namespace numerics {

namespace {

// value in the field E9.2: a sign, "0.", two digits and a three-place exponent, right-aligned.
std::string e92(double value) {
  char buf[32];
  // These values are handled apart because zero must keep exponent 0, while infinities and NaN
  // print without the 'E' searched for below.
  if (value == 0.0 || !std::isfinite(value)) {
    std::snprintf(buf, sizeof buf, "%9s", value == 0.0 ? "0.00E+00" : "*********");
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.1E", value);  // "-1.2E-11": digits 12, exponent -11 + 1
  const std::string s(buf);
  const bool negative = s[0] == '-';
  const std::size_t at = s.find('E');
  const std::string digits = s.substr(negative ? 1 : 0, 1) + s.substr(at - 1, 1);
  // Moving the decimal point one place left raises the exponent by one: -1.2E-11 becomes
  // -0.12E-10, which fills the nine places.
  const int exponent = std::atoi(s.c_str() + at + 1) + 1;
  std::snprintf(buf, sizeof buf, "%s0.%sE%c%02d", negative ? "-" : "", digits.c_str(), exponent < 0 ? '-' : '+',
                std::abs(exponent));
  const std::string field(buf);
  return field.size() >= 9 ? field : std::string(9 - field.size(), ' ') + field;
}

void singular(int32_t unit, int32_t row, int32_t col, double value) {
  const std::string stars = " *********************************************";
  char line[96];
  std::snprintf(line, sizeof line, " SINGULAR PIVOT ELEMENT (%4d%4d) = %s IN SUBROUTINE LININ", row, col,
                e92(value).c_str());
  platform::write_record(unit, stars);
  platform::write_record(unit, line);
  platform::write_record(unit, stars);
}

}  // namespace

void LININ(int32_t n, int32_t m, int32_t lda, std::span<double> a, double& det, std::span<int32_t> iperm,
           int32_t print, int32_t unit, int32_t& ierr) {
  const auto at = [&](int32_t i, int32_t j) -> double& {
    // The offset is formed in 64 bits so that a large j times lda does not overflow; with lda = 3,
    // element (2, 3) is at index 7.
    return a[static_cast<std::size_t>(int64_t{j - 1} * lda + i - 1)];
  };
  ierr = 0;
  det = 1.0;
  for (int32_t k = 1; k <= n; ++k) iperm[static_cast<std::size_t>(k - 1)] = k;
  for (int32_t j = 1; j <= n; ++j) {
    // Column j of U above the diagonal, then of L (undivided) at and below it.
    for (int32_t i = 1; i < j; ++i) {
      double s = at(i, j);
      for (int32_t k = 1; k < i; ++k) s -= at(i, k) * at(k, j);
      at(i, j) = s;
    }
    int32_t p = j;
    for (int32_t i = j; i <= n; ++i) {
      double s = at(i, j);
      for (int32_t k = 1; k < j; ++k) s -= at(i, k) * at(k, j);
      at(i, j) = s;
      // The strict comparison keeps the uppermost row among equal pivot candidates.
      if (std::fabs(s) > std::fabs(at(p, j))) p = i;
    }
    const double pivot = at(p, j);
    // The limit is absolute, not relative to the size of the matrix, so the scaling of the rows
    // matters. On this exit det holds the product of the earlier pivots, and the right-hand sides
    // may have rows exchanged but are not solved.
    if (std::fabs(pivot) <= 1e-10) {
      ierr = 1;
      if (print > 0) singular(unit, p, j, pivot);
      return;
    }
    // Once det is set to 0 it stays 0, while the solution itself goes on.
    det = std::fabs(pivot * det) < 1e20 ? pivot * det : 0.0;
    if (p != j) {
      det = -det;
      std::swap(iperm[static_cast<std::size_t>(p - 1)], iperm[static_cast<std::size_t>(j - 1)]);
      // Whole rows move, right-hand sides included, so the substitutions below need no iperm.
      for (int32_t k = 1; k <= n + m; ++k) std::swap(at(p, k), at(j, k));
    }
    // The division must follow the exchange, when row j holds the pivot and the rows below hold
    // the rest.
    for (int32_t i = j + 1; i <= n; ++i) at(i, j) /= pivot;
  }
  for (int32_t r = n + 1; r <= n + m; ++r) {
    // Forward substitution starts at row 2 and divides by nothing, because L has a unit diagonal.
    for (int32_t i = 2; i <= n; ++i) {
      double s = at(i, r);
      for (int32_t k = 1; k < i; ++k) s -= at(i, k) * at(k, r);
      at(i, r) = s;
    }
    // Back substitution divides by pivots that all passed the 1e-10 test. For rows (0, 2) and (4,
    // 1) with b = (2, 5), the exchange gives (4, 1 | 5) and (0, 2 | 2), so x2 = 1, x1 = (5 - 1)/4
    // = 1 and det = -8.
    for (int32_t i = n; i >= 1; --i) {
      double s = at(i, r);
      for (int32_t k = i + 1; k <= n; ++k) s -= at(i, k) * at(k, r);
      at(i, r) = s / at(i, i);
    }
  }
}

}  // namespace numerics
