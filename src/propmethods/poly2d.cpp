// POLY2D: evaluation of a two-variable polynomial by rows of powers of Y.
#include "propmethods/poly2d.h"

namespace propmethods {

void POLY2D(int32_t mode, double ax, double ay, double bx, double by, double x, double y,
            std::span<const double> c, int32_t nx, int32_t ny, double& result) {
  result = 0.0;
  if (nx < 1 || ny < 1) return;
  const double X = mode == 1 ? ax * x + bx : x;
  const double Y = mode == 1 ? ay * y + by : y;
  double yj = 1.0;
  for (int32_t j = 0; j < ny; ++j) {
    double xk = 1.0;
    for (int32_t k = 0; k < nx; ++k) {
      result += c[static_cast<std::size_t>(k) + static_cast<std::size_t>(nx) * j] * xk * yj;
      xk *= X;
    }
    yj *= Y;
  }
}

}  // namespace propmethods
