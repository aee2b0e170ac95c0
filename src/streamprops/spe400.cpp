// Stream property codes 400 to 499 of a specification term: distillation
// temperatures at a percent (400 to 403, 409), the Reid vapour pressure
// (404) and the true vapour pressure at the problem's vapour-pressure
// temperature (405), and the distillation temperature of a reference
// stream at the cumulative yield of a product stream (406).
#include <array>
#include <vector>

#include "simdb/gvalues.h"
#include "simdb/srcurrent.h"
#include "streamprops/compcurve.h"
#include "streamprops/curveinterp.h"
#include "streamprops/distpct.h"
#include "streamprops/distpoint.h"
#include "streamprops/petroptions.h"
#include "streamprops/rvpconvert.h"
#include "streamprops/rvpsim.h"
#include "streamprops/specterm.h"
#include "streamprops/spetvp.h"
#include "streamprops/strmvappres.h"
#include "streamprops/yieldpct.h"

namespace streamprops {

namespace {

// The curve kind of a code (word 15 the basis or unit choice), 0 for a code
// without a curve.
int32_t curvekind(int32_t code, int32_t w15) {
  switch (code) {
    case 400: return w15 == 2 ? 8 : 1;
    case 401: return 2;
    case 402: return 4;
    case 403: return w15 == 2 ? 6 : 5;
    case 404: return 2;
    case 409: return 7;
    default: return 0;
  }
}

// The problem's Reid method when it is 1 to 7, else 0.
int32_t defaultrvp() {
  const int32_t m = simdb::GCLVALUES.ints[17];
  return m >= 1 && m <= 7 ? m : 0;
}

}  // namespace

void SPE400(SpecTerm t, double& value, int32_t amount, double param) {
  const int32_t code = t.w(13);
  const int32_t kind = curvekind(code, t.w(15));
  if (code == 406) {
    // The cut temperature: the reference stream's (word 14) curve of its
    // whole composition at the yield of the stream of word 4.
    double pct = 0.0, temp = 0.0;
    const bool ok = SPEYIELDPCT(t.w(14), t.w(4), pct) == 0 && SPEDISTPCT(t.w(14), pct, 0, temp) == 0;
    value = ok ? temp : kSpecMissing;
    return;
  }
  // 407, 408 and 410 to 499 have no curve.
  if (code != 405 && kind == 0) {
    value = kSpecMissing;
    return;
  }
  const int32_t stream = t.w(3) == 1 ? simdb::srcurrent(2).number : t.w(3) == 0 ? t.w(4) : 0;
  const int32_t own = suiw(20);
  const int32_t tvpset = VAPPRESSETS.tvpset > 0 ? VAPPRESSETS.tvpset : own;
  double a = 0.0, e = 0.0;
  const std::vector<double> v = SPEPHASEVEC(t.w(10), a, e, amount);
  const int32_t nc = specnct();
  std::vector<double> y(v.size()), k(v.size());
  int32_t status = 0;
  if (code == 405) {
    SPETVP(stream, tvpset, nc, simdb::GCLVALUES.reals[1], v, y, k, status, value);
    return;
  }
  const bool pkgcurve = petroption(5) == 5;
  // The answer of the package for a point of the curve (temperature at
  // the percent param, or percent at the temperature param).
  const auto pkgpoint = [&] {
    double x = param, yv = value;
    if (t.w(16) != 1) std::swap(x, yv);
    const int32_t st = DISTPOINT(code, t.w(15), t.w(16), v, nc, x, yv);
    value = st != 0 ? kSpecMissing : t.w(16) == 1 ? yv : x;
  };
  int32_t m = 0;
  double tvp100 = kSpecMissing;
  if (code == 404) {
    m = t.w(14) >= 1 && t.w(14) <= 7 ? t.w(14) : defaultrvp() > 0 ? defaultrvp() : 1;
    if (m == 7) {
      double ref = 300.0;
      if (DISTPOINT(code, t.w(15), t.w(16), v, nc, value, ref) != 0) value = kSpecMissing;
      return;
    }
    SPETVP(stream, tvpset, nc, kRvpT100, v, y, k, status, tvp100);
  }
  if (code != 404 || m <= 2) {
    const int32_t m2 = defaultrvp() > 0 ? defaultrvp() : code == 404 ? m : 0;
    if (code == 404) m = m2;
    if (pkgcurve && m2 == 7) {
      pkgpoint();
      return;
    }
  }
  // The 21-point curve; a composition without a curve has no value.
  std::array<double, 21> c{};
  if (code != 404 || m <= 2) {
    int32_t st = 0;
    if (pkgcurve) st = DISTCURVE(3, v, nc, std::span<double, 13>(c.data(), 13));
    else st = COMPCURVE(kind, 0, v, nc, c);
    if (st != 0) {
      value = kSpecMissing;
      return;
    }
  }
  if (code == 404) {
    const int32_t rvpset = VAPPRESSETS.rvpset > 0 ? VAPPRESSETS.rvpset : own;
    value = kSpecMissing;
    if (m <= 2) RVPCONVERT(m, 1, (c[3] - c[1]) / (pkgcurve ? 15.0 : 10.0), tvp100, value);
    else if (m == 3) SPERV1(stream, rvpset, nc, v, tvp100, status, value);
    else if (m <= 6) SPERV2(m, stream, rvpset, nc, v, tvp100, status, value);
    return;
  }
  if (t.w(16) != 1) {
    value = kSpecMissing;  // a percent at a temperature is the package's alone
    return;
  }
  // The percents of the curve: the ends as percents whichever way the
  // problem holds them.
  double b = 0.0, aend = 0.0;
  curvefractions(b, aend);
  std::array<double, 21> p{};
  for (std::size_t i = 0; i < 21; ++i) p[i] = 5.0 * static_cast<double>(i);
  p[0] = 100.0 * b;
  p[20] = 100.0 * aend;
  if (param <= p[0]) value = c[0];
  else if (param >= p[20]) value = c[20];
  else {
    value = 1e5;
    std::array<double, 3> coef{};
    int32_t last = 0;
    CURVEINTERP(p, c, param, value, coef, last);
  }
}

}  // namespace streamprops
