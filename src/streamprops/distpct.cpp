// DISTPCT and SPEDISTPCT: a distillation temperature by the spline
// through the curve.
#include "streamprops/distpct.h"

#include <array>
#include <cmath>
#include <vector>

#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

#include "streamprops/compcurve.h"
#include "streamprops/distpoint.h"
#include "streamprops/petroptions.h"
#include "streamprops/specterm.h"
#include "streamprops/splineeval.h"

namespace streamprops {

int32_t DISTPCT(std::span<const double> x, int32_t nc, double pct, double& t) {
  double b = 0.0, a = 0.0;
  curvefractions(b, a);
  std::array<double, 21> px{}, py{};
  std::size_t n = 0;
  if (petroption(5) == 5) {
    std::array<double, 13> c{};
    if (DISTCURVE(1, x, nc, c) != 0) return 1;
    n = 13;
    for (std::size_t i = 0; i < n; ++i) {
      px[i] = kPkgCurvePercents[i];
      py[i] = c[i];
    }
  } else {
    std::array<double, 21> c{};
    if (COMPCURVE(1, 0, x, nc, c) != 0) return 1;
    n = 21;
    for (std::size_t i = 0; i < n; ++i) {
      px[i] = 5.0 * static_cast<double>(i);
      py[i] = c[i];
    }
  }
  px[0] = 100.0 * b;
  px[n - 1] = 100.0 * a;
  // The knots must increase: an end point on or past its neighbour is left out.
  const std::size_t first = px[0] < px[1] ? 0 : 1;
  const std::size_t last = px[n - 1] > px[n - 2] ? n - 1 : n - 2;
  const std::size_t count = last - first + 1;
  std::array<double, 21> m{};
  double d1 = 0.0, d2 = 0.0;
  SPLINEEVAL(std::span<const double>(px).subspan(first, count), std::span<const double>(py).subspan(first, count),
             std::span<double>(m).first(count), pct, t, d1, d2, 0, 0);
  return 0;
}

// The stream is read as the set-up stream, not copied: the phase vector
// of a two-liquid stream needs its liquid sub-record as well.
int32_t SPEDISTPCT(int32_t stream, double pct, int32_t phase, double& t) {
  if (stream <= 0 || simdb::ISRSTA(stream) < 2 || !std::isfinite(pct)) return 1;
  const int32_t current = simdb::srcurrent(2).number, setup = simdb::srcurrent(1).number;
  simdb::SRSETT(stream);
  double a = 0.0, e = 0.0;
  const std::vector<double> v = SPEPHASEVEC(phase, a, e, 0);
  const int32_t status = DISTPCT(v, specnct(), pct, t);
  if (current > 0) simdb::SRSET(current, 0);
  if (setup > 0) simdb::SRSETT(setup);
  return status;
}

}  // namespace streamprops
