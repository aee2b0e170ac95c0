// CSPHI0COEF: the Chao-Seader and Grayson-Streed pure-liquid fugacity
// coefficient correlation with its ten coefficient sets.
#include <cmath>

#include "kvalfug/chaoseader.h"

namespace kvalfug {

// Sets 0 to 2: Grayson and Streed (1963); 3 to 5: Chao and Seader (1961).
const std::array<std::array<double, 10>, 10> kCsSets = {{
    {2.05135, -2.10899, 0.0, -0.19396, 0.02282, 0.08852, 0.0, -0.00872, -0.00353, 0.00203},
    {1.50709, 2.74283, -0.0211, 0.00011, 0.0, 0.008585, 0.0, 0.0, 0.0, 0.0},
    {1.36822, -1.54831, 0.0, 0.02889, -0.01076, 0.10486, -0.02529, 0.0, 0.0, 0.0},
    {5.75748, -3.01761, -4.985, 2.02299, 0.0, 0.08427, 0.26667, -0.31138, -0.02655, 0.02883},
    {1.96718, 1.02972, -0.054009, 0.0005288, 0.0, 0.008585, 0.0, 0.0, 0.0, 0.0},
    {2.4384, -2.2455, -0.34084, 0.00212, -0.00223, 0.10486, -0.03691, 0.0, 0.0, 0.0},
    {2.7365534, -1.981831, -0.51487289, 0.042470988, -0.002814385, -0.029474696, 0.021495843, 0.0, 0.0, 0.0},
    {-30.060874, 6.1409853, 45.263229, -27.303012, 5.9152545, 0.36838431, -0.67916811, 0.15546365, 0.0,
     0.089562849},
    {3.058121, -2.6491906, 0.37457945, -1.4647096, 0.45734766, -0.95721679, 1.4272648, -0.50242238, 0.33859029,
     -0.26678483},
    {3.204044, -3.533847, 3.159748, -4.633924, 1.572562, 0.07940235, -0.008722639, 0.0, -0.003530441,
     -0.002030497},
}};

void CSPHI0COEF(int32_t& status, int32_t nc, double p, double t, std::span<double> lnnu, std::span<double> dlnnu,
                std::span<double> d2lnnu, std::span<double> /*unused*/, std::span<const double> omega,
                std::span<const double> pc, std::span<const double> tc, std::span<const int32_t> types,
                int32_t code120) {
  constexpr double kLn10 = 2.302585092994046;
  status = 0;
  for (int32_t i = 0; i < nc; ++i) {
    lnnu[i] = dlnnu[i] = d2lnnu[i] = 0.0;
    const int32_t type = types[i];
    const int32_t m = type / 100;
    if (type < 0 || (type / 10) % 10 != 1 || m > 9) continue;
    const bool acentric = type % 10 != 1;
    const auto& a = kCsSets[static_cast<std::size_t>(m)];
    const double tr = t / tc[i], pr = p / pc[i];
    double val = a[0] + a[1] / tr + a[2] * tr + a[3] * tr * tr + a[4] * tr * tr * tr +
                 (a[5] + a[6] * tr + a[7] * tr * tr) * pr + (a[8] + a[9] * tr) * pr * pr - std::log10(pr);
    if (acentric && tr > 2.5 && code120 == 1) {
      const double tau = 1.3036545 * tr - 0.323327;
      val = 0.2597648 + 1.02972 / tau - 0.054009 * tau + 0.0005288 * tau * tau + 0.02310105 * pr +
            0.001545 * pr * pr - 0.008585 * 1.5558658 * pr / (1.0 + 0.655553 / tau) - std::log10(pr);
    }
    double d1 = -a[1] / (tr * tr) + a[2] + 2.0 * a[3] * tr + 3.0 * a[4] * tr * tr + (a[6] + 2.0 * a[7] * tr) * pr +
                a[9] * pr * pr;
    double d2 = 2.0 * a[1] / (tr * tr * tr) + 2.0 * a[3] + 6.0 * a[4] * tr + 2.0 * a[7] * pr;
    if (acentric) {
      const double w = omega[i];
      if (tr < 1.0) {
        val += w * (-4.23893 + 8.65808 * tr - 1.2206 / tr - 3.15224 * tr * tr * tr - 0.025 * (pr - 0.6));
        d1 += w * (8.65808 + 1.2206 / (tr * tr) - 9.45672 * tr * tr);
        d2 += w * (-18.91344 * tr - 2.4412 / (tr * tr * tr));
      } else {
        // Constant in Tr above the critical point, so no slope of its own:
        // the first derivative gets nothing here (not the 0.42196 of the
        // subcritical form's end), so that it stays the derivative of the
        // value added, and the enthalpies built on it integrate to it.
        val += w * (0.04631 - 0.025 * (pr - 0.6));
      }
    }
    lnnu[i] = kLn10 * val;
    dlnnu[i] = kLn10 * d1 / tc[i];
    d2lnnu[i] = kLn10 * d2 / (tc[i] * tc[i]);
  }
}

}  // namespace kvalfug
