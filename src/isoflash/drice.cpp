// DRICE: the liquid fraction of a collapsed bracket re-solved for fixed
// K-values, with the compositions rounded to single precision.
#include <algorithm>
#include <cmath>
#include <string>

#include "datamgr/textutil.h"
#include "isoflash/flsplit.h"
#include "isoflash/flhist.h"
#include "platform/units.h"

namespace isoflash {

namespace {

// Finds the liquid fraction l at which the x and y of fixed K-values have equal sums, by Newton
// steps clamped to 0 to 1. Each pass recomputes x and y from the feed and leaves them rounded in
// the caller's spans; l goes out through SLFRAC, since start is taken by value. A trace reports
// the balance error before and after rounding.
constexpr double kKCap = 1e10;
constexpr int32_t kMaxCorrections = 50;

double rounded(double v) { return static_cast<double>(static_cast<float>(v)); }

// The table of feed, K, x and y with its totals line.
void table(int32_t unit, int32_t n, std::span<const double> z, std::span<const double> k, std::span<const double> x,
           std::span<const double> y) {
  platform::write_record(unit, " COMP   FEED       KVALUE       XLIQ      VAPOR");
  double sz = 0.0, sx = 0.0, sy = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    platform::write_record(unit, " " + std::to_string(i + 1) + " " + flnum(z[i]) + " " + flnum(k[i]) + " " +
                                     flnum(x[i]) + " " + flnum(y[i]));
    sz += z[i];
    sx += x[i];
    sy += y[i];
  }
  platform::write_record(unit, " TOTAL " + flnum(sz) + " " + flnum(sx) + " " + flnum(sy));
}

// The largest relative balance error |z - L x - (1 - L) y|/z over the
// present components, and its component number.
struct Worst {
  double err = 0.0;
  int32_t comp = 0;
  void add(int32_t i, double z, double l, double x, double y) {
    if (!(z > 0.0)) return;
    const double e = std::fabs(z - x * l - (1.0 - l) * y) / z;
    if (e > err) {
      err = e;
      comp = i + 1;
    }
  }
};

}  // namespace

void DRICE(double start, std::span<const double> k, std::span<const double> z, std::span<double> x,
           std::span<double> y, double gtol, int32_t n, int32_t print, int32_t unit) {
  const bool trace = print > 3;
  double l = start;
  SLFRAC = l;
  if (trace) {
    platform::write_record(unit, "ENTERING DRICE WITH SLFRAC =" + flnum(l) + " GTOL =" + flnum(gtol));
    table(unit, n, z, k, x, y);
  }
  double sx = 0.0, sy = 0.0;
  Worst dbl;
  for (int32_t pass = 0;;) {
    double deriv = 0.0;
    sx = sy = 0.0;
    dbl = Worst{};
    if (trace) platform::write_record(unit, " ITERATION " + std::to_string(pass) + " DLFRAC =" + flnum(l));
    for (int32_t i = 0; i < n; ++i) {
      // The cap keeps an infinite K from making y the product of 0 and infinity.
      const double kk = std::min(k[i], kKCap);
      const double d = (1.0 - l) * kk + l;
      // A K of 0 at l = 0 gives d = 0; x and y are then 0.
      const double xi = d > 0.0 ? z[i] / d : 0.0, yi = xi * kk;
      // The sums take the unrounded values, so rounding does not disturb the convergence test.
      sx += xi;
      sy += yi;
      if (d > 0.0) deriv += (kk - 1.0) * (kk - 1.0) * z[i] / (d * d);
      dbl.add(i, z[i], l, xi, yi);
      x[i] = rounded(xi);
      y[i] = rounded(yi);
      if (trace)
        platform::write_record(unit, "COMP " + std::to_string(i + 1) + " DXI =" + flnum(xi) + " DYI =" + flnum(yi));
    }
    const double r = sy - sx;
    if (std::fabs(r) <= gtol) break;
    ++pass;
    // With K = 1 throughout, the slope is 0 and l has no effect on the sums, so the loop ends
    // before dividing by it.
    if (datamgr::FUZZYCMP2(deriv, 0.0) == 0) break;
    // Feeds of 0.5 each with K 2 and 0.5 at l = 1 give sums of 1 for x and 1.25 for y, a slope of
    // 0.625 and a new l of 1 - 0.25 / 0.625 = 0.6.
    l = std::clamp(l - r / deriv, 0.0, 1.0);
    SLFRAC = l;
    // This exit skips the closing trace, and SLFRAC is then one step ahead of x and y.
    if (pass > kMaxCorrections) return;
  }
  if (!trace) return;
  platform::write_record(unit, "DXSUM =" + flnum(sx) + " DYSUM =" + flnum(sy));
  platform::write_record(unit, " ADJUSTED SINGLE PREC X AND Y AS FOLLOWS");
  table(unit, n, z, k, x, y);
  platform::write_record(unit, " MAX DOUBLE REL ERR = " + flnum(dbl.err) + " FOR COMP " + std::to_string(dbl.comp));
  Worst single;
  for (int32_t i = 0; i < n; ++i) single.add(i, z[i], l, x[i], y[i]);
  platform::write_record(unit,
                         " MAX SINGLE REL BAL = " + flnum(single.err) + " FOR COMP " + std::to_string(single.comp));
}

}  // namespace isoflash
