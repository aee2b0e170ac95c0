// Solubility of water in a hydrocarbon liquid: the composition correlation
// (WSOLUB) and the temperature-only one (WSOLTEMP).
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "kvalfug/kfwater.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

void WSOLTEMP(double T, double& xw, double& dxw) {
  // The cap of 20 on E takes hold below about 200.5 K; xw then stays near 1.05e-6.
  const double E = std::min(7218.58364 / (1.8 * T), 20.0);
  xw = std::exp(6.23685 - E);
  // E varies as 1/T, so d(-E)/dT is E/T.
  dxw = E * xw / T;
  // The exponent turns positive above about 643 K; from there xw is held at 1 and no longer varies
  // with T.
  if (xw > 1.0) {
    xw = 1.0;
    dxw = 0.0;
  }
}

void WSOLUB(int32_t nc, int32_t w, double T, std::span<const double> x, std::span<const double> q1,
            std::span<const double> q2, std::span<const double> q3, std::span<const double> q4, double& xw,
            double& dxw, int32_t& fallback) {
  fallback = 0;
  dxw = 0.0;
  // Below the ice point the result is a constant, and the composition is not read.
  if (datamgr::FUZZYCMP(T, 273.15) < 0) {
    xw = 1e-6;
    return;
  }
  double A = 0.0, B = 0.0, C = 0.0, D = 0.0;
  for (int32_t i = 1; i <= nc; ++i) {
    // Component w is left out without rescaling the other fractions; C/A and D/A do not depend on
    // such a scale, but B does.
    if (i == w) continue;
    const auto j = static_cast<std::size_t>(i - 1);
    A += x[j] * q1[j];
    B += x[j] * q2[j];
    C += x[j] * q1[j] * q3[j];
    D += x[j] * q1[j] * q4[j];
  }
  // Without a positive A the ratios below have no meaning. xw keeps the caller's value, dxw is 0,
  // and fallback tells the caller that nothing was computed.
  if (datamgr::FUZZYCMP(A, 0.0) <= 0) {
    fallback = 1;
    return;
  }
  // B = -1 comes only from stored solubility data that no liquid can have;
  // the basis would divide by zero.
  if (datamgr::FUZZYCMP(B, -1.0) == 0) KVFATAL("WSOLUB", "SOLUBILITY SUM B OF THE HYDROCARBONS IS -1");
  // Holding z at 0 or more keeps s at 0.5 or more, so log(s) and the divisions by s stay defined.
  const double z = std::max(1.0 - ((C / A - 0.5) / (B + 1.0) + D / A), 0.0);
  const double s = z + 0.5;
  const double ls = std::log(s), lt = std::log(T);
  const double lnx = std::clamp(-15.943 / s - 4729.06 / T + 1758.12 / (s * T) - 7.43125 * s + 366.133 * s / T -
                                    8.84834 * ls + 1.25069 * lt + 0.859272 * ls * lt + 2328.54 * ls / T +
                                    2.04263 * lt / s + 1.01762 * s * lt,
                                -80.0, 80.0);
  xw = std::exp(lnx);
  // s does not contain T, so only the terms with 1/T or log(T) enter the derivative.
  dxw = xw * ((1.01762 * s + 2.04263 / s + 0.859272 * ls + 1.25069) / T +
              (4729.06 - 1758.12 / s - 366.133 * s - 2328.54 * ls) / (T * T));
  if (datamgr::FUZZYCMP(xw, 1.0) >= 0) {
    xw = 1.0;
    dxw = 0.0;
  }
}

}  // namespace kvalfug
