// The properties derived from the mixture viscosity at fixed temperatures:
// V50 value, viscosity index, grade index and structure index.
#include <array>
#include <cmath>

#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spvisc.h"

namespace streamprops {

namespace {

// The fixed temperatures, single-precision constants widened.
const double kT40 = static_cast<double>(313.15f);
const double kT50 = static_cast<double>(323.15f);
const double kT100 = static_cast<double>(373.15f);

// Mixture viscosities of x at the temperatures by the entry of property 1;
// false when the method set does not define it.
template <std::size_t N>
bool viscosities(std::span<const double> x, int32_t nc, const std::array<double, N>& t, std::array<double, N>& v) {
  int32_t ierr = 0, basis = 0, notlinear = 0, method = 0, a = 0, b = 0;
  double r1 = 0.0, r2 = 0.0;
  SPROPOPEN(1, ierr);
  if (ierr != 0 || SPROPINDEX(1, 1) <= 0) return false;
  SPROPFIND(1, 1, basis, notlinear, method, r1, r2, a, b, ierr);
  if (ierr != 0) return false;
  for (std::size_t k = 0; k < N; ++k) SPROPCORR(method, basis, t[k], 0.0, 0.0, x, a, b, nc, r1, r2, v[k]);
  return true;
}

// The entry's value: its own blending unless method 378, then f of the
// viscosities at 40 C and 100 C.
template <class F>
void fromv40v100(int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc,
                 double r1, double r2, double& value, F f) {
  if (method != 378) {
    SPBLENDGEN(propno, method, basis, x, data, nc, r1, r2, value);
    return;
  }
  std::array<double, 2> v{};
  if (viscosities(x, nc, std::array<double, 2>{kT40, kT100}, v)) value = f(v[0], v[1]);
}

// Rows 1 to 10 of the viscosity-index table (bounds of V100 in mm2/s and
// the coefficients of log H and log L as quadratics in log10 V100).
constexpr std::array<double, 10> kBounds{3.9, 4.6, 4.9, 6.2, 6.7, 7.1, 9.5, 22.0, 45.0, 70.0};
constexpr double kRows[10][6] = {{0.2356, 1.387, 0.3652, 0.2413, 1.443, 0.4465},
                                 {0.5081, 1.0296, 0.4874, 3.142, -1.9648, 1.4465},
                                 {0.5919, 0.9097, 0.53, 0.6011, 1.3792, 0.3472},
                                 {-1.0723, 3.1923, -0.2527, -2.1553, 5.1867, -0.9678},
                                 {1.9907, -1.6567, 1.6665, 4.1335, -4.7913, 2.9903},
                                 {-3.4882, 7.4051, -2.0805, -0.7658, 3.3298, -0.3751},
                                 {-0.4664, 2.3619, 0.0227, -0.7105, 3.0944, -0.215},
                                 {0.0867, 1.27, 0.5618, 0.148, 1.3967, 0.6251},
                                 {0.0526, 1.3505, 0.5156, 0.0836, 1.5678, 0.5121},
                                 {0.1104, 1.1762, 0.6466, 0.0387, 1.7278, 0.3708}};

}  // namespace

// The viscosity index: L and H (the 40 C viscosities of the index-0 and
// index-100 oils of the same 100 C viscosity) from the table's quadratics in
// log10 V100, or from 70 mm2/s on by the direct quadratics in V100 of the
// published method (continuous with row 10 there within 0.1 %). An oil above
// H takes the exponential form with the published constant 0.00715.
double SPVIPROC(double v40, double v100) {
  const double y = std::log10(v100);
  if (!(v40 > 0.0) || !(v100 > 0.0) || y == 0.0) return kSpMissing;
  double logh = 0.0, logl = 0.0;
  if (v100 >= 70.0) {
    const double h = (0.1684 * v100 + 11.85) * v100 - 97.0;
    const double l = (0.8353 * v100 + 14.67) * v100 - 216.0;
    logh = std::log10(h);
    logl = std::log10(l);
  } else {
    std::size_t k = 0;
    while (k < kBounds.size() && kBounds[k] <= v100) ++k;
    const double* r = kRows[k];
    logh = (r[0] * y + r[1]) * y + r[2];
    logl = (r[3] * y + r[4]) * y + r[5];
  }
  const double n = (logh - std::log10(v40)) / y;
  if (n >= 0.0) return n > 25.0 ? kSpMissing : (std::pow(10.0, n) - 1.0) / 0.00715 + 100.0;
  if (std::abs(logl) > 30.0 || std::abs(logh) > 30.0) return kSpMissing;
  const double l = std::pow(10.0, logl), d = l - std::pow(10.0, logh);
  return std::abs(d) < 1e-20 ? d : 100.0 * (l - v40) / d;
}

void SPSTRUCCORR(double v40, double v100, double& value) {
  value = v40 > 0.0 && v100 > 0.0 ? 419.07 * std::log(v40) - 578.28 * std::log(v100) - 278.36 : kSpMissing;
}

void SPGRADECORR(double v40, double v100, double& value) {
  value = v40 > 0.0 && v100 > 0.0 ? -45.097 * std::log(v40) + 117.413 * std::log(v100) + 0.5756 : kSpMissing;
}

void SPV50(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
           double& value) {
  value = kSpMissing;
  if (method != 378) {
    SPBLENDGEN(35, method, basis, x, data, nc, r1, r2, value);
    return;
  }
  std::array<double, 1> v{};
  if (viscosities(x, nc, std::array<double, 1>{kT50}, v) && v[0] > 0.15)
    value = 33.5 * std::log10(std::log10(v[0] + 0.85)) + 19.2;
}

void SPVISCIDX(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
               double r2, double& value) {
  value = kSpMissing;
  fromv40v100(36, method, basis, x, data, nc, r1, r2, value,
              SPVIPROC);
}

void SPGRADEIDX(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
                double r2, double& value) {
  value = 0.0;
  fromv40v100(50, method, basis, x, data, nc, r1, r2, value, [](double v40, double v100) {
    double g = 0.0;
    SPGRADECORR(v40, v100, g);
    return g;
  });
}

void SPSTRUCIDX(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
                double r2, double& value) {
  value = 0.0;
  fromv40v100(51, method, basis, x, data, nc, r1, r2, value, [](double v40, double v100) {
    double s = 0.0;
    SPSTRUCCORR(v40, v100, s);
    return s;
  });
}

}  // namespace streamprops
