// TMGROUPPSI: main-group interaction factors and their temperature derivatives.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmgroup.h"

namespace kvalfug {

// Evaluates the interaction energy A of each main-group pair at T in the chosen form, along with
// its slope, and turns both into Psi and dPsi/dT. Entries are independent, so the matrix layout
// passes through unchanged.
void TMGROUPPSI(int32_t nm, double t, std::span<const double> a, std::span<const double> b,
                std::span<const double> c, int32_t form, std::span<double> psi, std::span<double> dpsidt) {
  KVCHECKPOS("TMGROUPPSI", "TEMPERATURE", t);
  const std::size_t n2 = static_cast<std::size_t>(nm) * static_cast<std::size_t>(nm);
  for (std::size_t e = 0; e < n2; ++e) {
    double aa = 0.0, da = 0.0;
    switch (form) {
      case 1:
        if (std::fabs(c[e]) < 1e-10) {
          aa = a[e] + b[e] * (t - 298.15);
          da = b[e];
        } else {
          aa = a[e] + (b[e] + c[e]) * (t - 298.15) + c[e] * t * std::log(298.15 / t);
          // The c from the linear term cancels the -c that comes from differentiating T
          // ln(298.15/T).
          da = b[e] + c[e] * std::log(298.15 / t);
        }
        break;
      case 2: aa = a[e] + b[e] * t + c[e] * t * t, da = b[e] + 2.0 * c[e] * t; break;
      case 3: aa = a[e] + b[e] * t + c[e] * t * t * t, da = b[e] + 3.0 * c[e] * t * t; break;
      case 4: aa = a[e]; break;
      default: break;
    }
    const double u = std::clamp(aa / t, -20.0, 20.0);
    psi[e] = std::exp(-u);
    // Chain rule on exp(-A/T): A = 300 in form 4 at T = 300 gives u = 1, Psi = 0.368 and a slope
    // of 0.00123.
    dpsidt[e] = psi[e] * (u - da) / t;
  }
}

}  // namespace kvalfug
