// The excess-enthalpy polynomial of liquid-enthalpy methods 419 and 420.
#include "propmethods/rkhex.h"

#include <algorithm>

namespace propmethods {

double RKHEX(int32_t nc, int32_t n, double T, std::span<const double> y, std::span<const double> A,
             std::span<const double> B, std::span<const double> C, std::span<const double> D, int32_t code) {
  double r = 0.0;
  // The cap at 8 keeps the Horner start c[terms - 1] inside the coefficient array.
  const int32_t terms = std::min(n, 8);
  for (int32_t i = 0; i < nc - 1; ++i) {
    for (int32_t j = i + 1; j < nc; ++j) {
      const double yi = y[static_cast<std::size_t>(i)], yj = y[static_cast<std::size_t>(j)];
      // Skipping empty pairs avoids dividing by zero in z for code 420; skipping terms below 1
      // avoids reading c[-1].
      if (yi + yj <= 0.0 || terms <= 0) continue;
      // With nc = 3, i = 0 and j = 1, ij is 3 and ji is 1.
      const auto ij = static_cast<std::size_t>(j * nc + i), ji = static_cast<std::size_t>(i * nc + j);
      const double c[8] = {A[ij], A[ji], B[ij], B[ji], C[ij], C[ji], D[ij], D[ji]};
      const double z = code == 419 ? yi - yj : (yi - yj) / (yi + yj);
      // Horner's rule from the highest term: three terms give (c[2] z + c[1]) z + c[0].
      double p = c[terms - 1];
      for (int32_t k = terms - 2; k >= 0; --k) p = p * z + c[k];
      r += yi * yj * p;
    }
  }
  return r / T;
}

}  // namespace propmethods
