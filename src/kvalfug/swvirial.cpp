// Sour-water vapour (SWVIRIAL): fugacity coefficients and Poynting factors
// from the virial equation with second and third coefficients.
#include <algorithm>
#include <cmath>

#include "kvalfug/sourwater.h"

namespace kvalfug {

void SWVIRIAL(int n, double P, double T, const std::vector<double>& B, const std::vector<double>& C,
              const std::vector<double>& D, const std::vector<double>& VL, std::span<const double> y,
              std::span<double> phi, std::span<double> F, double& V, double& Z) {
  const auto nn = static_cast<std::size_t>(n);
  const double rt = 82.05 * T;
  std::vector<double> s(nn, 0.0), cprime(nn, 0.0);
  double bm = 0.0, sc = 0.0, sd = 0.0;
  for (std::size_t i = 0; i < nn; ++i) {
    for (std::size_t j = 0; j < nn; ++j) s[i] += y[j] * B[i + nn * j];
    bm += y[i] * s[i];
    sc += y[i] * C[i];
    sd += y[i] * D[i];
  }
  const double cm = sc * sd * sd;
  for (std::size_t i = 0; i < nn; ++i) cprime[i] = 2.0 * D[i] * sc * sd + C[i] * sd * sd;
  const double p0 = P;

  double rho = 0.0;
  Z = 1.0;
  // A vapour root with Z below 0.27 is refused: the pressure is lowered and
  // the solve restarts. Each restart lowers P by 10 %, so Z tends to 1.
  for (int restart = 0; restart < 400; ++restart) {
    // Cap P below the spinodal of the truncated equation. The cap exists
    // only where the spinodal lies at a positive volume (Bm < 0).
    if (3.0 * cm <= bm * bm) {
      const double v0 = std::sqrt(bm * bm - 3.0 * cm) - bm;
      if (v0 > 0.0) {
        const double z0 = v0 > 1e15 ? bm / v0 + 1.0 : cm / (v0 * v0) + bm / v0 + 1.0;
        P = std::min(P, 0.99 * z0 * rt / v0);
      }
    }
    rho = P / rt;
    bool low = false;
    for (int step = 0; step < 20; ++step) {
      Z = cm * rho * rho + bm * rho + 1.0;
      if (Z < 0.27) {
        low = true;
        break;
      }
      if (std::abs(P / (rt * rho * Z) - 1.0) <= 1e-5) break;
      rho += (P - rt * rho * Z) / (rt * (3.0 * cm * rho * rho + 2.0 * bm * rho + 1.0));
    }
    if (!low) break;
    P *= 0.9;
  }
  Z = cm * rho * rho + bm * rho + 1.0;
  V = 1.0 / rho;

  for (std::size_t i = 0; i < nn; ++i) {
    const double l = V > 1e15 ? 2.0 * s[i] / V : 2.0 * s[i] / V + 1.5 * cprime[i] / (V * V);
    if (l >= 10.0) continue;  // phi and F keep their entry values
    phi[i] = std::exp(std::clamp(l, -60.0, 60.0)) / Z;
    const double f = i < 2 ? 1.0 : 1.5;
    F[i] = std::exp(f * p0 * VL[i] / rt);
  }
}

}  // namespace kvalfug
