// FLAS3W: the three-phase split of the flash with free water on the
// fractions THETAX and THETAZ of the hydrocarbon liquid and the water.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "isoflash/flfreew.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "numerics/vecnormchk.h"
#include "numerics/vecsum.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr int32_t kNewtonSteps = 50, kOuterLimit = 99;
constexpr double kFar = 1e30, kRange = 10.0;

// A zero or negative argument gives 1e30 instead of a division by zero, so the ratios built from
// it stay finite and positive.
double inverse(double v) { return v > 0.0 ? 1.0 / v : kFar; }

void out(const TpFlashArgs& a, std::string_view text) {
  if (a.print > 0) platform::write_record(a.unit, text);
}

// The name of the fractions beyond +-10, or empty.
std::string outofrange(double ty, double tx, double tz) {
  // The comparison is strict, so a fraction of exactly 10 or -10 still counts as in range. A
  // non-empty result is what stops newton with 31.
  const bool y = std::fabs(ty) > kRange, x = std::fabs(tx) > kRange, z = std::fabs(tz) > kRange;
  std::string names;
  for (auto [on, name] : {std::pair{y, "VAPOR"}, std::pair{x, "LIQUID"}, std::pair{z, "WATER"}})
    if (on) names += (names.empty() ? "" : ",") + std::string(name);
  if (names.empty()) return names;
  const bool several = (y ? 1 : 0) + (x ? 1 : 0) + (z ? 1 : 0) > 1;
  return "FLAS3W - " + names + (several ? " FRACTIONS ARE OUT OF RANGE" : " FRACTION IS OUT OF RANGE");
}

// The tables of print level 4: the phases of the components of the feed
// above TOLK, the K-values and ratios of those above 0, as far as the
// print count (all components from print level 6, else at most 20).
void tables(const TpFlashArgs& a, const FwState& s) {
  const int32_t last = a.print >= 6 ? a.nflash : std::min(a.nflash, 20);
  platform::write_record(a.unit, " COMP              Y               X               Z");
  FLROWS(a.unit, 1, last, s.zc, {s.y, s.x, s.zw}, false, s.tolk);
  platform::write_record(a.unit, " COMP         XKVALU             KXY             KZY");
  FLROWS(a.unit, 1, last, s.zc, {a.k, s.kxy, s.kzy});
}

// The damped Newton solve of the two balances with the ratios less one
// a (X/Y - 1) and b (Z/Y - 1) in outer iteration iter; ierr 31 (fractions
// out of range, reported) or 1 (steps used up), else left.
void newton(const TpFlashArgs& a, FwState& s, std::span<const double> ra, std::span<const double> rb,
            double ntol, int32_t iter, int32_t& ierr) {
  const auto n = static_cast<std::size_t>(a.nflash);
  for (int32_t it = 1; it <= kNewtonSteps; ++it) {
    // The check precedes the sums, so fractions that the last step carried out of range are caught
    // before they are used again. The steps do not update THETAY, which keeps the value FLAS3W set
    // at the start of the outer pass.
    const std::string range = outofrange(s.thetay, s.thetax, s.thetaz);
    if (!range.empty()) {
      ierr = 31;
      fwwarn(a, s.threshold, range);
      return;
    }
    double f1 = 0.0, f2 = 0.0, j11 = 0.0, j12 = 0.0, j22 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(s.zc[i] > 0.0)) continue;
      // With THETAY written as 1 - THETAX - THETAZ, the balance of a component is feed = Y * d, so
      // Y = feed / d. Then t1 is X - Y and t2 is Z - Y, and f1 and f2 go to zero when the
      // compositions of the three phases have equal sums.
      const double d = 1.0 + ra[i] * s.thetax + rb[i] * s.thetaz;
      // A zero denominator makes the terms 1 rather than dividing by zero.
      const double t1 = d != 0.0 ? ra[i] * s.zc[i] / d : 1.0, t2 = d != 0.0 ? rb[i] * s.zc[i] / d : 1.0;
      const double q1 = d != 0.0 ? t1 / d : 1.0, q2 = d != 0.0 ? t2 / d : 1.0;
      f1 += t1;
      f2 += t2;
      // These are the derivatives of f1 and f2 by THETAX and THETAZ. The matrix is symmetric, so
      // j12 serves both off-diagonal places.
      j11 -= ra[i] * q1;
      j12 -= ra[i] * q2;
      j22 -= rb[i] * q2;
    }
    // This is the determinant with its sign reversed, which absorbs the minus of the Newton
    // right-hand side, so d1 and d2 are added to the fractions. With a zero determinant the
    // undivided numerators serve as the step.
    const double det = j12 * j12 - j11 * j22;
    double d1 = f1 * j22 - j12 * f2, d2 = j11 * f2 - j12 * f1;
    if (det != 0.0) {
      d1 /= det;
      d2 /= det;
    }
    double alpha = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(s.zc[i] > 0.0)) continue;
      // The full step changes this component's denominator by t. Where t is negative, the step may
      // go no further than the point where the denominator reaches zero.
      const double t = ra[i] * d1 + rb[i] * d2;
      if (t < 0.0) alpha = std::min(alpha, -(1.0 + ra[i] * s.thetax + rb[i] * s.thetaz) / t);
    }
    // A shortened step stops at nine tenths of the way to the pole. For example, a denominator of
    // 0.5 with t = -1 gives alpha 0.5, then 0.45, and leaves the denominator at 0.05.
    if (alpha != 1.0) alpha *= 0.9;
    if (a.print >= 3) {
      FLTRACE(a.print, 3, a.unit, " ###### ITER = ", iter, " ######", " IT = ", it, " ######");
      FLTRACE(a.print, 3, a.unit, " THETAX = ", s.thetax, " THETAZ = ", s.thetaz);
      FLTRACE(a.print, 3, a.unit, " SUM1   = ", f1, " SUM2   = ", f2);
      FLTRACE(a.print, 3, a.unit, " NORM  = ", f1 * f1 + f2 * f2);
      FLTRACE(a.print, 3, a.unit, " D1     = ", d1, " D2     = ", d2);
      FLTRACE(a.print, 3, a.unit, " XL     = ", alpha);
    }
    s.thetax += alpha * d1;
    s.thetaz += alpha * d2;
    // The test takes the undamped step, so a step cut short by alpha does not pass as convergence
    // merely for being small. The third term is the matching change of THETAY.
    if (std::fabs(d1) + std::fabs(d2) + std::fabs(d1 + d2) < ntol) return;
  }
  ierr = 1;
  out(a, " Maximum number of iterations");
}

}  // namespace

// Each outer pass normalises Y and X, evaluates K-values from them, solves the fractions with
// newton and rebuilds the compositions, until the phase ratios stop changing. IERR returns 0 when
// solved, 11 for failed K-values, 21 for an empty phase, 22 for K-values all near 1, 31 for
// fractions out of range, 99 at the pass limit, and 1 if the ratios settled on a pass whose Newton
// solve used up its steps.
void FLAS3W(TpFlashArgs& a, FwState& s, int32_t ratiostart, int32_t& ierr) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const auto w = static_cast<std::size_t>(fldecnt() - 1);
  // As a reference, this gives the value the record holds at each use; a copy would stay at the
  // entry value.
  const double& ywd = propmethods::THSETHEAD.kwpure;
  // The inner solve is held a thousand times tighter than the K test, so its leftover error does
  // not show up as a K change. The floor of 1e-9 keeps ntol at 1e-12 or more.
  const double ktol = std::max(simdb::flashtol(5) / 100.0, 1e-9), ntol = ktol / 1000.0;
  out(a, " ENTERED FLAS3W");
  FLTRACE(a.print, 1, a.unit, " DECKZY=", s.deckzy, "  KVALUE TOLERANCE=", ktol);
  FLTRACE(a.print, 2, a.unit, " XWD =", propmethods::THSETHEAD.xwsol, " YWD =", ywd);
  fwthetas(a, 2, s);
  const double iny = s.thetay, inx = s.thetax, inz = s.thetaz;
  // The incoming K-values become the old ratios X/Y and Z/Y, which lets the first pass already be
  // tested for convergence.
  if (ratiostart != 0) {
    for (std::size_t i = 0; i < n; ++i) {
      s.kxyold[i] = inverse(a.k[i]);
      s.kzyold[i] = 1.0;
      if (s.zc[i] <= 0.0) s.y[i] = s.x[i] = s.zw[i] = 0.0;
    }
    s.kzyold[w] = inverse(ywd);
  }
  std::vector<double> ra(n), rb(n);
  int32_t iter = 0;
  double dkmax = 0.0;
  for (;;) {
    ++iter;
    s.thetay = 1.0 - s.thetax - s.thetaz;
    ierr = 0;
    if (a.print >= 3) {
      FLTRACE(a.print, 3, a.unit, " -100-- ITER =", iter);
      fwthetas(a, 3, s);
    }
    bool empty = false;
    for (auto [v, name] : {std::pair{&s.y, "Y"}, std::pair{&s.x, "X"}, std::pair{&s.zw, "Z"}}) {
      bool any = false;
      for (std::size_t i = 0; i < n; ++i) {
        (*v)[i] = std::max((*v)[i], 0.0);
        any = any || (*v)[i] > 0.0;
      }
      if (!any) {
        empty = true;
        fwwarn(a, s.threshold, std::string("FLAS3W - NO \"") + name + "(I)\" IS ABOVE ZERO");
      }
    }
    if (empty) {
      ierr = 21;
      break;
    }
    // The limit is checked before the K-values, so at most 98 passes are carried through.
    if (iter == kOuterLimit) {
      ierr = 99;
      fwwarn(a, s.threshold, "FLAS3W - MAXIMUM NUMBER OF OUTER LOOP ITERATIONS");
      break;
    }
    // The first pass must leave the old ratios alone, since they may have been loaded from the
    // incoming K-values.
    if (iter >= 2) {
      s.kxyold = s.kxy;
      s.kzyold = s.kzy;
    }
    numerics::VECNORMCHK(a.nflash, s.y);
    numerics::VECNORMCHK(a.nflash, s.x);
    for (std::size_t i = 0; i < n; ++i) {
      a.y[i] = s.y[i];
      a.x[i] = s.x[i];
      s.zw[i] = 0.0;
    }
    s.zw[w] = 1.0;
    int32_t kxfail = 0;
    if (!fwkvalues(a, s, a.y, a.x, iter == 1, kxfail)) {
      ierr = 11;
      fwwarn(a, s.threshold, "FLAS3W - KVALUE CALCS FAILED");
      break;
    }
    FLTRACE(a.print, 3, a.unit, " ITER=", iter, "  KVALUE(WATER)=", a.k[w], "              XWD, YWD       =",
            propmethods::THSETHEAD.xwsol, " ", ywd);
    bool nearone = true;
    for (std::size_t i = 0; i < n; ++i) {
      // This is X/Y - 1, so K = 4 gives -0.75. For components other than water Z/Y is 0, hence the
      // -1 in rb.
      ra[i] = a.k[i] > 0.0 ? 1.0 / a.k[i] - 1.0 : kFar;
      rb[i] = -1.0;
      nearone = nearone && a.k[i] >= 0.99 && a.k[i] <= 1.01;
    }
    s.deckzy = ywd > 0.0 ? 1.0 / ywd - 1.0 : kFar;
    rb[w] = s.deckzy;
    // With every K-value between 0.99 and 1.01 vapour and liquid are nearly alike, and the first
    // balance hardly depends on the fractions.
    if (nearone) {
      ierr = 22;
      fwwarn(a, s.threshold, "FLAS3W - ALL KVALUES ARE \"NEAR\" ONE");
      break;
    }
    const auto inside = [](double f) { return f >= 0.0 && f <= 1.0; };
    // Fractions outside 0 to 1 are allowed as a start unless a denominator is zero or negative.
    // With K = 4, THETAX = 1.5 and THETAZ = 0 it is 1 - 0.75 * 1.5 = -0.125, so THETAX is pulled
    // back to 1, which gives 0.25.
    if (!inside(s.thetax) || !inside(s.thetaz)) {
      bool pole = false;
      for (std::size_t i = 0; i < n; ++i) pole = pole || 1.0 + ra[i] * s.thetax + rb[i] * s.thetaz <= 0.0;
      if (pole) {
        s.thetax = std::clamp(s.thetax, 0.0, 1.0);
        s.thetaz = std::clamp(s.thetaz, 0.0, 1.0);
      }
    }
    newton(a, s, ra, rb, ntol, iter, ierr);
    // Code 1 does not end the loop: the compositions are still rebuilt, and the next pass clears
    // it.
    if (ierr == 31) break;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(s.zc[i] > 0.0)) continue;
      const double d = 1.0 + ra[i] * s.thetax + rb[i] * s.thetaz;
      const double v = d != 0.0 ? s.zc[i] / d : 1.0;
      s.kxy[i] = inverse(a.k[i]);
      s.kzy[i] = 1.0;
      s.x[i] = v * s.kxy[i];
      s.y[i] = v;
      s.zw[i] = 0.0;
    }
    s.kzy[w] = inverse(ywd);
    s.zw[w] = 1.0;
    // Compositions from an unfinished solve need not sum to 1.
    if (ierr != 0) {
      numerics::VECNORM(a.nflash, s.y);
      numerics::VECNORM(a.nflash, s.x);
    }
    if (a.print >= 4) tables(a, s);
    // Without starting ratios the first pass has nothing to compare with, so it cannot end the
    // loop.
    const bool tested = !(iter == 1 && ratiostart == 0);
    if (tested) {
      dkmax = 0.0;
      for (std::size_t i = 0; i < n; ++i)
        if (s.zc[i] > s.tolk) dkmax = std::max(dkmax, std::fabs(s.kxy[i] - s.kxyold[i]) / s.kxy[i]);
      if (s.zc[w] > s.tolk) dkmax = std::max(dkmax, std::fabs(s.kzy[w] - s.kzyold[w]) / s.kzy[w]);
    }
    if (a.print > 0) {
      FLTRACE(a.print, 3, a.unit, " ITER    THETAY         THETAX         THETAZ          ERROR         DKMAX");
      const double ty = 1.0 - s.thetax - s.thetaz;
      if (tested) {
        FLTRACE(a.print, 1, a.unit, " ITER=", iter, " ", ty, " ", s.thetax, " ", s.thetaz, " ", dkmax);
      } else {
        FLTRACE(a.print, 1, a.unit, " ITER=", iter, " ", ty, " ", s.thetax, " ", s.thetaz);
      }
    }
    if (tested && dkmax < ktol) {
      s.thetay = 1.0 - s.thetax - s.thetaz;
      // Inside the loop kxy and kzy hold X/Y and Z/Y; on convergence they are turned over to Y/X
      // and, for water, Y/Z. The other exits skip this.
      for (std::size_t i = 0; i < n; ++i) s.kxy[i] = a.k[i];
      s.kzy[w] = ywd;
      if (a.print > 1) {
        // The change of each fraction from the entry, absolute and
        // relative to its entry value (0 where that is 0).
        const std::array<double, 3> in{iny, inx, inz}, now{s.thetay, s.thetax, s.thetaz};
        std::array<double, 3> diff{}, rel{};
        for (std::size_t j = 0; j < 3; ++j) {
          diff[j] = in[j] - now[j];
          rel[j] = in[j] != 0.0 ? diff[j] / in[j] : 0.0;
        }
        const auto row = [&](const char* label, const std::array<double, 3>& v) {
          FLTRACE(a.print, 2, a.unit, label, " Y X Z =", v[0], " ", v[1], " ", v[2]);
        };
        out(a, "");
        out(a, " CHANGE IN THETAS");
        row("IN  ", in);
        row("OUT ", now);
        row("DIFF", diff);
        row("REL ", rel);
        out(a, "");
      }
      break;
    }
  }
  if (a.print > 0)
    out(a, " LEAVING FLAS3W - IERR=" + std::to_string(ierr) + " ITER=" + std::to_string(iter) + "  DKMAX = " +
               flnum(dkmax));
}

}  // namespace isoflash
