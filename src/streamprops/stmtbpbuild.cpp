// The build of STMTBP: boiling groups, the initial and end averages and
// the TBP points by linear interpolation between the groups.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "addons/pkgcalls.h"
#include "platform/units.h"
#include "streamprops/stmtbpbuild.h"
#include "streamprops/stmtbpreport.h"

namespace streamprops {

namespace {

// Groups handed to the assay hook.
constexpr int kHookGroups = 50;

}  // namespace

// Components are merged into boiling groups whose mid volume fractions and boiling points become
// candidate knots for the 5 to 95 % points, while the first and last points are averages over the
// first B and the last 1 - A. order must ascend by boiling point, and endvol, midvol and reps need
// nc elements each. TBPHELD keeps two results for a later method 2 conversion.
bool tbpbuild(StmTbp& a, std::span<int32_t> reps) {
  const bool comptable = a.print == 1 || a.print == 3, tables = a.print == 2 || a.print == 3;
  if (comptable) tbpcompheading(a.unit, a.fwpos > 0);
  TBPHELD.lastnbp = 0.0;
  // The volume sum below reads massflag, so it is set before the loop; STMTBP clears it after a
  // successful build.
  if (a.jflag == 8) a.massflag = 1;
  auto comp = [&](int32_t k) { return static_cast<std::size_t>(a.order[static_cast<std::size_t>(k - 1)] - 1); };
  // usable lets a component without amount lack a boiling point; 1.0 K then replaces the large
  // negative marker in the sums and tables.
  auto nbp = [&](std::size_t c) { return a.nbp[c] < -1e35 ? 1.0 : a.nbp[c]; };
  std::array<double, kHookGroups> hookvol{}, hooknbp{};
  // Cumulative volumes per component, then grouped in place.
  double total = 0.0;
  int32_t ng = 0;
  for (int32_t k = 1; k <= a.nc; ++k) {
    const std::size_t c = comp(k);
    const std::size_t e = static_cast<std::size_t>(k - 1);
    a.endvol[e] = -1.0;
    a.midvol[e] = -1.0;
    const double z = std::max(a.z[c], 0.0);
    // A component without amount adds nothing, whatever its data.
    const double v = z == 0.0 ? 0.0 : a.massflag == 0 ? z * a.mw[c] / (a.sg[c] * 999.014) : z * a.mw[c];
    total += v;
    // The gap is taken to the neighbour, not to the group's first member, so 350.0, 350.8 and
    // 351.6 K share one group. Since ng never exceeds k, the group totals can overwrite endvol in
    // place.
    if (k == 1 || a.nbp[c] - a.nbp[comp(k - 1)] > 1.0) ++ng;
    const std::size_t g = static_cast<std::size_t>(ng - 1);
    a.endvol[g] = total;
    // Later members overwrite this, so the highest-boiling one represents the group.
    reps[g] = a.order[e];
    if (k <= kHookGroups && ng <= kHookGroups) hookvol[g] += v;
  }
  // Written as a negation so that a NaN total is refused too, before anything is divided by it.
  if (!(total > 0.0)) return false;
  auto endf = [&](int32_t g) { return g == 0 ? 0.0 : a.endvol[static_cast<std::size_t>(g - 1)]; };
  auto repnbp = [&](int32_t g) { return nbp(static_cast<std::size_t>(reps[static_cast<std::size_t>(g - 1)] - 1)); };
  for (int32_t g = 1; g <= ng; ++g) {
    const std::size_t i = static_cast<std::size_t>(g - 1);
    a.endvol[i] /= total;
    // The previous pass has already normalised endf(g - 1), so ends of 0.2 and 0.5 give a mid of
    // 0.35.
    a.midvol[i] = (endf(g - 1) + a.endvol[i]) / 2.0;
    if (g <= kHookGroups) {
      hookvol[i] /= total;
      hooknbp[i] = repnbp(g);
    }
    if (a.endvol[i] > 0.0) TBPHELD.lastnbp = repnbp(g);
    if (comptable) {
      const std::size_t c = static_cast<std::size_t>(reps[i] - 1);
      platform::write_record(a.unit, tbpnum(g) + tbpnum(reps[i]) + tbpfrac(a.midvol[i]) + tbpfrac(a.endvol[i]) +
                                         tbpval(a.nbp[c]) + tbpval(a.sg[c]) + tbpval(a.mw[c]));
    }
  }
  // Average boiling point over the first l of the volume.
  // A row of an average's table: group, representative, fraction, weighted boiling point.
  auto row = [&](int32_t g, double f, double w, bool fixed) {
    if (tables)
      platform::write_record(a.unit, tbpnum(g) + tbpnum(reps[static_cast<std::size_t>(g - 1)]) + tbpfrac(f, fixed) +
                                         tbpval(w));
  };
  auto initial = [&](double l) {
    if (tables) tbpavgheading(a.unit);
    double e = 0.0, sum = 0.0;
    for (int32_t g = 1; g <= ng; ++g) {
      // Groups that end below l count whole and the one reaching l only up to l. With l = 0.01 and
      // groups ending at 0.004 (300 K) and 0.2 (350 K), the sum is 1.2 + 2.1 = 3.3 and the average
      // 330 K.
      if (endf(g) < l) {
        sum += (endf(g) - e) * repnbp(g);
        row(g, endf(g), (endf(g) - e) * repnbp(g), false);
        e = endf(g);
      } else {
        sum += (l - e) * repnbp(g);
        row(g, l, (l - e) * repnbp(g), true);
        break;
      }
    }
    if (tables) tbpavgtotal(a.unit, sum, sum / l);
    return sum / l;
  };
  TBPHELD.avg1 = initial(0.01);
  // Reusing the 1 % average also keeps its table from being printed twice.
  a.avgini = a.b == 0.01 ? TBPHELD.avg1 : initial(a.b);
  a.curve[0] = a.avgini;
  if (tables) tbpavgheading(a.unit);
  double e = 1.0, sum = 0.0;
  // The same slicing from the top down: with A = 0.98, 0.01 at 600 K and 0.01 at 580 K sum to
  // 11.8, and dividing by 0.02 gives 590 K.
  for (int32_t g = ng; g >= 1; --g) {
    const double lower = endf(g - 1);
    if (lower > a.a) {
      sum += (e - lower) * repnbp(g);
      row(g, lower, (e - lower) * repnbp(g), false);
      e = lower;
    } else {
      sum += (e - a.a) * repnbp(g);
      row(g, a.a, (e - a.a) * repnbp(g), true);
      break;
    }
  }
  a.avgend = sum / (1.0 - a.a);
  if (tables) tbpavgtotal(a.unit, sum, a.avgend);
  a.curve[20] = a.avgend;
  if (a.print >= 1) {
    char line[120];
    // These two lines show the held 1 % average and last-group boiling point, which can differ
    // from curve[0] and curve[20].
    std::snprintf(line, sizeof line, "TBP000=%10.3f K  =%10.3f F", TBPHELD.avg1, 1.8 * TBPHELD.avg1 - 459.67);
    platform::write_record(a.unit, "");
    platform::write_record(a.unit, line);
    std::snprintf(line, sizeof line, "TBP100=%10.3f K  =%10.3f F", TBPHELD.lastnbp, 1.8 * TBPHELD.lastnbp - 459.67);
    platform::write_record(a.unit, line);
    platform::write_record(a.unit, "");
  }
  // Points 2 to 20 between knots (mid fraction, boiling point) of the groups.
  const double xend = std::max(0.95, (1.0 + a.a) / 2.0);
  // A group is skipped when its mid and end agree to five decimals (hardly any volume), or when it
  // lies outside the two anchors in fraction or, beyond 0.01 K, in temperature.
  auto knot = [&](int32_t g) {
    const double mid = a.midvol[static_cast<std::size_t>(g - 1)], end = endf(g), t = repnbp(g);
    return std::trunc(mid * 100000.0) != std::trunc(end * 100000.0) && mid > 0.005 && mid < (1.0 + a.a) / 2.0 &&
           t >= TBPHELD.avg1 - 0.01 && t <= a.avgend + 0.01;
  };
  if (tables) tbpinterpheading(a.unit);
  double xl = 0.005, yl = TBPHELD.avg1;
  int32_t g = 1, gl = 0, gu = 0, shown = -1;  // the knots' groups, 0 for an anchor
  auto knotrow = [&](int32_t k, double x, double y) {
    platform::write_record(a.unit, tbpnum(k) + tbpnum(k > 0 ? reps[static_cast<std::size_t>(k - 1)] : 0) + tbpfrac(x) +
                                       tbpval(y));
  };
  for (int j = 1; j <= 19; ++j) {
    const double x = j / 20.0;
    double xu = xend, yu = a.curve[20];
    gu = 0;
    // g carries over from one point to the next: passed knots become the lower one, and the upper
    // knot is tested again for the next x. This keeps xl < x <= xu, so the divisor below is
    // positive.
    for (; g <= ng; ++g) {
      if (!knot(g)) continue;
      const double mid = a.midvol[static_cast<std::size_t>(g - 1)];
      if (mid < x) {
        xl = mid;
        yl = repnbp(g);
        gl = g;
      } else {
        xu = mid;
        yu = repnbp(g);
        gu = g;
        break;
      }
    }
    // Knots at 0.12 (400 K) and 0.30 (440 K) give 406.67 K at x = 0.15.
    a.curve[static_cast<std::size_t>(j)] = ((xu - x) * yl + (x - xl) * yu) / (xu - xl);
    if (tables) {
      if (gl != shown) {
        knotrow(gl, xl, yl);
        knotrow(gu, xu, yu);
        shown = gl;
      }
      platform::write_record(a.unit, std::string(12, ' ') + tbpfrac(x) + tbpval(a.curve[static_cast<std::size_t>(j)]));
    }
  }
  // The hook receives the finished curve by pointer; STMTBP copies curve to saved only afterwards.
  if (TBPHELD.curvefit == 4 && a.jflag == 1) {
    std::array<double, 21> grid = kTbpGrid;
    grid[0] = a.b;
    grid[20] = a.a;
    int32_t groups = std::min(ng, kHookGroups), points = 21, one = 1;
    void* words[] = {hookvol.data(), hooknbp.data(), grid.data(), a.curve.data(), &groups, &points, &one};
    addons::PKGCALL(addons::PkgEntry::TBPCURVEHOOK, words);
  }
  return true;
}

}  // namespace streamprops
