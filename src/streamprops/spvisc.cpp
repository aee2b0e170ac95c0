// SPROPCORR, SPVISCD341 and SPVISCBLIX: the kinematic viscosity of a mixture
// from its components' viscosity-temperature constants.
#include <array>
#include <cmath>
#include <cstddef>

#include "datamgr/workarray.h"
#include "numerics/fuzzycmp.h"
#include "numerics/xextrp.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"
#include "streamprops/spvisc.h"

namespace streamprops {

namespace {

// The index of method 373 as a quartic in L = ln v.
double quartic(double l) { return 72.0509 + l * (-22.1322 + l * (4.35618 + l * (-0.458592 + l * 0.0184378))); }

// L = ln v of index i by method 373 (polynomial range: solved from a start
// by the three-point search; the last estimate after 99 steps).
double polyinverse(double i) {
  if (i <= 12.11861) return (i - 29.552456) / -1.8928559;
  if (i >= 120.9906) return (i - 63.01676) / -36.021172;
  double l = 16.6988 + i * (-0.82115 + i * (0.0194131 + i * (-0.000274444 + i * (2.29871e-6 + i * (-1.05476e-8 +
                                                                                                 i * 2.03345e-11)))));
  std::array<double, 3> eh{}, vh{};
  for (int32_t k = 1; k <= 99; ++k) {
    const double e = (i - quartic(l)) / i;
    if (std::abs(e) < 1e-5) break;
    if (k <= 2) {
      eh[static_cast<std::size_t>(k - 1)] = e;
      vh[static_cast<std::size_t>(k - 1)] = l;
      l *= e > 0.0 ? 0.95 : 1.05;
    } else {
      double dl = 0.0;
      numerics::XEXTRP(k, e, l, eh, vh, 2.0 * l, dl);
      l += dl;
    }
  }
  return l;
}

}  // namespace

void SPVISCD341(double a, double b, double t, double& v, int32_t method) {
  if (method != 371 && method != 373 && method != 374) return;
  // A temperature not above 0 (missing or NaN included) has no viscosity:
  // ln T would carry the exponent to its cap, 1.5e37 mm2/s.
  if ((numerics::FUZZYCMP(a, 0.0) == 0 && numerics::FUZZYCMP(b, 0.0) == 0) || a < -1e35 || b < -1e35 || !(t > 0.0)) {
    v = 0.0;
    return;
  }
  const double ln = std::fmin(a + b * std::log(t), 4.45);
  const double z = std::exp(std::exp(ln)) - 0.7;
  double c = z < 1e10 ? -0.7487 + z * (-3.295 + z * (0.6119 - 0.3193 * z)) : -30.0;
  c = std::fmin(std::fmax(c, -30.0), 50.0);
  v = z - std::exp(c);
}

void SPVISCBLIX(int32_t dir, int32_t /*k*/, double& i, double& v, int32_t method, double r1, double r2) {
  if (method != 373) {
    SPLOGIX(dir, i, v, r1, r2);
    return;
  }
  if (dir == 2) {
    if (!(v > 0.0)) {
      i = 0.0;
      return;
    }
    const double l = std::log(v);
    if (v <= 0.2) {
      i = -36.021172 * l + 63.01676;
    } else if (v >= 10000.0) {
      i = -1.8928559 * l + 29.552456;
    } else {
      i = quartic(l);
    }
  } else if (dir == 1) {
    v = numerics::FUZZYCMP(i, 0.0) == 0 ? 0.0 : std::exp(polyinverse(i));
  }
}

void SPROPCORR(int32_t method, int32_t basis, double t, double /*c1*/, double /*c2*/, std::span<const double> x,
               int32_t a, int32_t b, int32_t nc, double r1, double r2, double& value) {
  value = 0.0;
  if (method == 375) {
    const int64_t hdr = sproptr(1);
    SPUSERCORR("n/a", 1, 2, nc, a, datamgr::iw(hdr + 1), sproptr(2), datamgr::iw(hdr + 3), sproptr(5), x, value);
    return;
  }
  double s = 0.0;
  for (int32_t i = 1; i <= nc; ++i) {
    const double w = SPBASISWEIGHT(basis, i);
    const double xi = x[static_cast<std::size_t>(i - 1)];
    if (xi != 0.0 && w < -1e35) return;
    s += xi * w;
  }
  if (!(s > 0.0) || (method != 371 && method != 373 && method != 374)) return;
  double sum = 0.0;
  for (int32_t i = 1; i <= nc; ++i) {
    const double xi = x[static_cast<std::size_t>(i - 1)];
    if (!(xi > 1e-30)) continue;
    const double ai = datamgr::dw(int64_t{a} + i), bi = datamgr::dw(int64_t{b} + i);
    if ((numerics::FUZZYCMP(ai, 0.0) == 0 && numerics::FUZZYCMP(bi, 0.0) == 0) || (ai < -1e35 && bi < -1e35)) continue;
    double v = 0.0, index = 0.0;
    SPVISCD341(ai, bi, t, v, method);
    SPVISCBLIX(2, 1, index, v, method, r1, r2);
    sum += index * xi * SPBASISWEIGHT(basis, i);
  }
  if (numerics::FUZZYCMP2(sum, 0.0) == 0) return;
  double mean = sum / s;
  SPVISCBLIX(1, 1, mean, value, method, r1, r2);
}

}  // namespace streamprops
