// Water's saturation pressure by the saturation-pressure equation of the
// IAPWS industrial formulation 1997 (region 4), written out for tests of
// the free-water flashes.
#pragma once

#include <cmath>

namespace testsupport {

// Saturation pressure (MPa) at t (K), 273.15 to 647.096 K.
inline double watersat(double t) {
  constexpr double n[] = {0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
                          -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
                          -0.23855557567849,   0.65017534844798e3};
  const double th = t + n[8] / (t - n[9]);
  const double a = th * th + n[0] * th + n[1], b = n[2] * th * th + n[3] * th + n[4];
  const double c = n[5] * th * th + n[6] * th + n[7];
  return std::pow(2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c)), 4.0);
}

// Vapour pressure (kPa) of liquid water at t (K) by Wagner and Pruss.
inline double watersatwp(double t) {
  constexpr double tc = 647.096, pc = 22064.0;
  constexpr double a[] = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
  const double u = 1.0 - t / tc;
  return pc * std::exp(tc / t *
                       (a[0] * u + a[1] * std::pow(u, 1.5) + a[2] * std::pow(u, 3.0) + a[3] * std::pow(u, 3.5) +
                        a[4] * std::pow(u, 4.0) + a[5] * std::pow(u, 7.5)));
}

}  // namespace testsupport
