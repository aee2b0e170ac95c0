// Test support: the vapour pressure of water by the saturation equation of
// Wagner and Pruss (J. Phys. Chem. Ref. Data 22 (1993) 783, the IAPWS
// saturation equation), written out independently of the library.
#pragma once

#include <cmath>

namespace watersat {

// The vapour pressure (kPa) of liquid water at t (K).
inline double pressure(double t) {
  constexpr double tc = 647.096, pc = 22064.0;
  constexpr double a[] = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
  const double u = 1.0 - t / tc;
  return pc * std::exp(tc / t *
                       (a[0] * u + a[1] * std::pow(u, 1.5) + a[2] * std::pow(u, 3.0) + a[3] * std::pow(u, 3.5) +
                        a[4] * std::pow(u, 4.0) + a[5] * std::pow(u, 7.5)));
}

}  // namespace watersat
