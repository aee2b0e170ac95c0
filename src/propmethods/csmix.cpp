// The pseudo-critical mixing rules of the generalized corresponding-states
// methods (codes 201, 215, 216, 217 and 218).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "propmethods/csdep.h"

namespace propmethods {

namespace {

// Reduces a mixture to one pseudo-critical temperature and pressure by five alternative rules,
// which write through reference arguments and keep no state. Three of them average pair volumes as
// ((a + b)/2)^3 from cube roots. They visit j < i only, so an off-diagonal term carries the factor
// 2, and they hold a common factor 8 that is divided out at the end.
constexpr double kR = 8.314471;
constexpr double kTiny = 1e-10;

std::size_t count(int32_t nc) { return nc > 0 ? static_cast<std::size_t>(nc) : 0; }

}  // namespace

void CSMIXDOT(int32_t nc, Vec pc, double& pcm, Vec tc, double& tcm, Vec y) {
  pcm = tcm = 0.0;
  for (std::size_t i = 0; i < count(nc); ++i) {
    pcm += y[i] * pc[i];
    tcm += y[i] * tc[i];
  }
}

void CSMIXSQRT(int32_t nc, Vec pc, double& pcm, double p, Vec tc, double& tcm, double t, Vec vc, Vec vc3,
               double& vm, Vec y, Vec zc) {
  const std::size_t n = count(nc);
  double pk = 0.0, tk = 0.0, zm = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (y[i] > kTiny) {
      pk += y[i] * pc[i];
      tk += y[i] * tc[i];
      zm += y[i] * zc[i];
    }
  // The exponent falls as pressure rises: a ratio Pr/Tr of 0.5 gives 2.43 - 0.37 = 2.06. Ratios
  // below about 0.31 stay at 2.2 and those above about 1.93 at 1.
  const double v = std::clamp(2.43 - 0.74 * (p * tk) / (t * pk), 1.0, 2.2);
  double w = 0.0, q = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(y[i] >= kTiny)) continue;
    w += 8.0 * y[i] * y[i] * vc[i];
    for (std::size_t j = 0; j < i; ++j)
      if (y[j] >= kTiny) w += 2.0 * y[i] * y[j] * std::pow(vc3[i] + vc3[j], 3);
    q += y[i] * std::sqrt(kR * zc[i] * std::pow(tc[i], v + 1.0) / pc[i]);
  }
  vm = w / 8.0;
  // For one component q * q / vm is Tc^v when R Zc Tc/Pc equals Vc, so the root returns Tc itself.
  tcm = std::pow(q * q / vm, 1.0 / v);
  pcm = kR * tcm * zm / vm;
}

void CSMIXSQRT2(int32_t nc, Vec pc, double& pcm, Vec tc, double& tcm, Vec y) {
  double k = 0.0, j1 = 0.0, j2 = 0.0;
  for (std::size_t i = 0; i < count(nc); ++i)
    if (y[i] >= kTiny) {
      k += y[i] * tc[i] / std::sqrt(pc[i]);
      j1 += y[i] * tc[i] / pc[i];
      j2 += y[i] * std::sqrt(tc[i] / pc[i]);
    }
  const double j = j1 / 3.0 + 2.0 * j2 * j2 / 3.0;
  tcm = k * k / j;
  pcm = tcm / j;
}

void CSMIXVCTC(int32_t nc, Vec pc, double& pcm, Vec sqrtpc, Vec tc, double& tcm, double& vm, Vec cbrt, Vec y) {
  const std::size_t n = count(nc);
  double w = 0.0, k = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    w += 8.0 * y[i] * y[i] * tc[i] / pc[i];
    for (std::size_t j = 0; j < i; ++j)
      if (y[j] >= kTiny) w += 2.0 * y[i] * y[j] * std::pow(cbrt[i] + cbrt[j], 3);
    k += y[i] * tc[i] / sqrtpc[i];
  }
  // Here vm is a mean of Tc/Pc, not a volume, which is why pcm follows without R.
  vm = w / 8.0;
  tcm = k * k / vm;
  pcm = tcm / vm;
}

void CSMIXZCPC(int32_t nc, double wm, double& pcm, Vec tc, double& tcm, Vec sqrttc, Vec vc3, double& vm, Vec y) {
  const std::size_t n = count(nc);
  double w = 0.0, s = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(y[i] > kTiny)) continue;
    const double d = 8.0 * y[i] * y[i] * vc3[i] * vc3[i] * vc3[i];
    w += d;
    s += d * tc[i];
    for (std::size_t j = 0; j < i; ++j)
      if (y[j] >= kTiny) {
        const double e = 2.0 * y[i] * y[j] * std::pow(vc3[i] + vc3[j], 3);
        w += e;
        s += e * sqrttc[i] * sqrttc[j];
      }
  }
  // The factor 8 sits in both sums and cancels here; only vm has to remove it.
  tcm = s / w;
  vm = w / 8.0;
  pcm = (0.2905 - 0.085 * wm) * kR * tcm / vm;
}

}  // namespace propmethods
