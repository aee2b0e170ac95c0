// FL3RESJAC: the residuals of the least-squares three-phase split and
// their Jacobian.
#include <cstddef>

#include "isoflash/fl3phase.h"
#include "kvalfug/vllectl.h"

namespace isoflash {

// Fills f with sum z Rk / D - 1 for each phase k, with R1 = 1 and D the phase amounts weighted by
// R, and unless iflag is 1 also fills df by columns, m apart. Three phases take two unknowns and
// three residuals, otherwise one unknown and two residuals.
void FL3RESJAC(int32_t& iflag, int32_t m, int32_t, std::span<const double> u, std::span<double> f,
               std::span<double> df) {
  const Fl3ResData& d = FL3RESDATA;
  const auto nc = static_cast<std::size_t>(kvalfug::vllectl(kvalfug::kVllNcres));
  const auto lead = static_cast<std::size_t>(m);
  const bool jacobian = iflag != 1;
  if (kvalfug::vllectl(kvalfug::kVllItry) == 3) {
    const double u1 = u[0], u2 = u[1];
    // The amounts sum to 1 for any u: u1 = 0.5 and u2 = 0.8 give 0.4, 0.4 and 0.2.
    const double t1 = u1 * u2, t2 = (1.0 - u1) * u2, t3 = 1.0 - u2;
    double sum[3] = {0.0, 0.0, 0.0};
    double s[3][3] = {};  // s[k][m] = -sum z Rk Rm / D^2 with R1 = 1
    for (std::size_t i = 0; i < nc; ++i) {
      const double z = d.z[i];
      if (z == 0.0) continue;
      const double r[3] = {1.0, d.r2[i], d.r3[i]};
      double den = t1 + t2 * r[1] + t3 * r[2];
      // A zero denominator would divide by zero; z in its place makes the quotient 1.
      if (den == 0.0) den = z;
      const double c1 = z / den;
      for (int k = 0; k < 3; ++k) sum[k] += r[k] * c1;
      if (!jacobian) continue;
      const double w = z / (den * den);
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) s[k][l] -= w * r[k] * r[l];
    }
    for (int k = 0; k < 3; ++k) f[static_cast<std::size_t>(k)] = sum[k] - 1.0;
    if (!jacobian) return;
    for (int k = 0; k < 3; ++k) {
      const auto row = static_cast<std::size_t>(k);
      // Chain rule through D: dD/du1 = u2 (R1 - R2).
      df[row] = u2 * s[k][0] - u2 * s[k][1];
      df[lead + row] = u1 * s[k][0] + (1.0 - u1) * s[k][1] - s[k][2];
    }
    return;
  }
  const double v = u[0];
  double f1 = 0.0, f2 = 0.0, d1 = 0.0, d2 = 0.0;
  for (std::size_t i = 0; i < nc; ++i) {
    const double z = d.z[i], r2 = d.r2[i];
    if (z == 0.0) continue;
    double den = v + (1.0 - v) * r2;
    if (den == 0.0) den = z;
    f1 += z / den;
    f2 += z * r2 / den;
    if (!jacobian) continue;
    // dD/dv = 1 - r2, so the minus sign of the derivative of 1/D turns it into r2 - 1.
    const double w = z * (r2 - 1.0) / (den * den);
    d1 += w;
    d2 += w * r2;
  }
  f[0] = f1 - 1.0;
  f[1] = f2 - 1.0;
  if (!jacobian) return;
  df[0] = d1;
  df[1] = d2;
}

}  // namespace isoflash
