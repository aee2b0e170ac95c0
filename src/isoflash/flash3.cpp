// FLASH3: the outer theta loop of the three-phase flash: K-values of both
// liquids at the current compositions around a Newton iteration on the two
// liquid fractions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/vecnormchk.h"
#include "isoflash/fl3phase.h"
#include "isoflash/flhist.h"
#include "kvalfug/twoliq.h"
#include "numerics/fuzzycmp.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// Finds a vapour and two liquids by successive substitution around a two-variable Newton solution.
// Each full pass of run normalises the compositions, evaluates both sets of K-values, solves for
// thetax and thetaz, and derives new compositions from them. During a pass kxy and kzy change
// meaning: they hold liquid-to-vapour ratios at its start, then K-values, then ratios less 1 for
// newton, then ratios again. leave turns them back into K-values and runs whichever way run ended,
// so an early return needs no conversion of its own.
constexpr int32_t kNewtonLimit = 50, kOuterLimit = 99;

// The inverse of K, bounded at both ends: K = 2 gives 0.5, K = 0 gives 1e30 and K = 1e20 gives
// 1e-15. The lower bound also keeps the divisions by the ratios in the convergence test away from
// zero.
double ratio(double k) { return std::clamp(1.0 / k, 1e-15, 1e30); }

// Holds the call by reference, so the Fl3Call must outlive it, and writes results through that
// call's fields. pass_ and dkmax_ are members because leave reports them after run has returned.
class Theta {
 public:
  explicit Theta(const Fl3Call& c) : c_(c), n_(static_cast<std::size_t>(c.nc)) {}
  void run();
  void leave();

 private:
  void out(const std::string& text) const { platform::write_record(c_.unit, text); }
  void fail(int32_t code, const std::string& text) {
    // The code is recorded at any print level; the threshold governs just the warning text.
    c_.ierr = code;
    if (c_.print >= c_.threshold) FL3WARN(text, c_.print, c_.unit, "** WARNING **", 115);
  }
  // The ratio feed/y of a component, valid while kxy and kzy hold ratios less 1. With K1 = 2,
  // thetax = 0.4 and thetaz = 0 it is 1 - 0.5 * 0.4 = 0.8.
  double den(std::size_t i) const { return 1.0 + c_.kxy[i] * c_.thetax + c_.kzy[i] * c_.thetaz; }
  bool liquid(std::span<const double> v, std::span<double> k, int32_t option, std::vector<double>& lnphi);
  bool newton();

  const Fl3Call& c_;
  const std::size_t n_;
  int32_t pass_ = 0;
  double dkmax_ = 0.0;
};

// The K-values of one liquid against the vapour; its ln phi to the
// stream's two-liquid record, which keeps the logarithms as the two-liquid
// K-value route reads them back.
bool Theta::liquid(std::span<const double> v, std::span<double> k, int32_t option, std::vector<double>& lnphi) {
  if (FL3K.kcalc1(c_.nc, c_.y, v, k, c_.t, c_.p, option, c_.flags, c_.kpass) > 0) {
    fail(11, "FLASH3 - FUGACITY CALCS FAILED");
    return false;
  }
  // Read straight after this liquid's evaluation, before the other liquid is evaluated through the
  // same FL3K.
  FL3K.lnphil(c_.nc, lnphi);
  return true;
}

// The Newton iteration on THETAX and THETAZ for the a and b in KXY and
// KZY; false when a fraction runs beyond 10.
bool Theta::newton() {
  const double tol = simdb::flashtol(5) / 1000.0;
  double& tx = c_.thetax;
  double& tz = c_.thetaz;
  c_.ierr = 0;
  for (int32_t k = 1;; ++k) {
    if (std::fabs(tx) > 10.0 || std::fabs(tz) > 10.0) {
      const bool both = std::fabs(tx) > 10.0 && std::fabs(tz) > 10.0;
      fail(31, std::string("FLASH3 - ") + (both ? "LIQUID1,LIQUID2" : std::fabs(tx) > 10.0 ? "LIQUID1" : "LIQUID2") +
                   (both ? " FRACTIONS ARE OUT OF RANGE" : " FRACTION IS OUT OF RANGE"));
      return false;
    }
    // f1 and f2 are the sums of x - y and z - y over the components, and the j values are their
    // derivatives in thetax and thetaz, a symmetric matrix with one off-diagonal term.
    double f1 = 0.0, f2 = 0.0, j11 = 0.0, j12 = 0.0, j22 = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
      const double d = den(i);
      if (d == 0.0) continue;
      const double a = c_.kxy[i], b = c_.kzy[i], w = c_.feed[i] / d;
      f1 += w * a;
      f2 += w * b;
      j11 -= w * a * a / d;
      j12 -= w * a * b / d;
      j22 -= w * b * b / d;
    }
    // Cramer's rule for J d = -f, with e the negative of the determinant. For j11 = -2, j22 = -1,
    // j12 = 0 and f1 = 0.4, dx starts as -0.4, e is -2 and the step is 0.2.
    double dx = j22 * f1 - j12 * f2, dz = j11 * f2 - j12 * f1;
    const double e = j12 * j12 - j11 * j22;
    if (e != 0.0) {
      dx /= e;
      dz /= e;
    }
    if (c_.print >= 3)
      out("## ITER =" + std::to_string(pass_) + " IT =" + std::to_string(k) + " THETAX =" + flnum(tx) +
          " THETAZ =" + flnum(tz) + " SUM1" + flnum(f1) + " SUM2" + flnum(f2) + " NORM" + flnum(f1 * f1 + f2 * f2) +
          " D1" + flnum(dx) + " D2" + flnum(dz));
    // The largest step that keeps every present denominator positive, cut to 0.9 of it.
    double s = 1.0;
    for (std::size_t i = 0; i < n_; ++i) {
      const double g = c_.kxy[i] * dx + c_.kzy[i] * dz;
      if (c_.feed[i] > 0.0 && g < 0.0) s = std::min(s, -den(i) / g);
    }
    // A denominator of 0.5 that the step would change by -1 limits s to 0.5; the cut to 0.45
    // leaves it at 0.05 instead of zero. An unlimited step stays whole.
    if (numerics::FUZZYCMP2(s, 1.0) != 0) s *= 0.9;
    if (c_.print >= 3) out("XL" + flnum(s));
    tx += s * dx;
    tz += s * dz;
    // Tests the uncut Newton step, so a step shortened by s cannot pass for convergence.
    if (std::fabs(dx + dz) + std::fabs(dx) + std::fabs(dz) < tol) return true;
    if (k == kNewtonLimit) {
      // Running out of iterations still returns true: run goes on with the fractions reached,
      // normalises the compositions because of ierr, and the next call clears the code.
      c_.ierr = 1;
      if (c_.print > 0) out("### Maximum number of iterations");
      return true;
    }
  }
}

void Theta::run() {
  c_.ierr = 0;
  dkmax_ = 0.0;
  const double outer = simdb::flashtol(5) / 1000.0, present = simdb::flashtol(5) / 10.0;
  kvalfug::TWOLIQSIZE(n_);
  kvalfug::TwoLiqRec& rec = kvalfug::TWOLIQREC;
  for (std::size_t i = 0; i < n_; ++i) {
    c_.kxy[i] = 1.0 / c_.kxy[i];
    c_.kzy[i] = 1.0 / c_.kzy[i];
  }
  for (pass_ = 1;; ++pass_) {
    std::copy_n(c_.kxy.begin(), n_, c_.prev1.begin());
    std::copy_n(c_.kzy.begin(), n_, c_.prev2.begin());
    for (std::span<double> v : {c_.y, c_.x, c_.z}) {
      double sum = 0.0;
      for (std::size_t i = 0; i < n_; ++i) {
        v[i] = std::max(v[i], 0.0);
        sum += v[i];
      }
      if (sum <= 0.0) return fail(21, "FLASH3 - NO MOLE FRACTIONS ARE ABOVE 0.07");
    }
    for (std::span<double> v : {c_.y, c_.x, c_.z}) numerics::VECNORMCHK(c_.nc, v);
    // The count is tested before the evaluations, so at most 98 passes are carried through.
    if (pass_ >= kOuterLimit) return fail(99, "FLASH3 - MAXIMUM NUMBER OF OUTER LOOP ITERATIONS");
    // The vapour side of the first evaluation serves the second.
    if (!liquid(c_.x, c_.kxy, 12, rec.l1) || !liquid(c_.z, c_.kzy, 1012, rec.l2)) return;
    for (std::size_t i = 0; i < n_; ++i) {
      c_.k1[i] = c_.kxy[i];
      c_.k2[i] = c_.kzy[i];
      c_.kxy[i] = ratio(c_.k1[i]) - 1.0;
      c_.kzy[i] = ratio(c_.k2[i]) - 1.0;
    }
    const auto inside = [](double t) { return t >= 0.0 && t <= 1.0; };
    if (!inside(c_.thetax) || !inside(c_.thetaz)) {
      bool nonpositive = false;
      for (std::size_t i = 0; i < n_; ++i) nonpositive = nonpositive || den(i) <= 0.0;
      // Fractions outside 0 to 1 are kept as a start unless they make a denominator non-positive.
      // With K1 = 10, thetax = 1.3 and thetaz = 0 it is 1 - 0.9 * 1.3 = -0.17; clamping thetax to
      // 1 restores 0.1.
      if (nonpositive) {
        c_.thetax = std::clamp(c_.thetax, 0.0, 1.0);
        c_.thetaz = std::clamp(c_.thetaz, 0.0, 1.0);
      }
    }
    if (!newton()) return;
    // The compositions for the new fractions; the ratios back into KXY, KZY.
    for (std::size_t i = 0; i < n_; ++i) {
      const double d = den(i);
      // The ratios are restored even for a zero denominator, because the convergence test and the
      // next pass need them; the compositions of that component then keep their old values.
      c_.kxy[i] = ratio(c_.k1[i]);
      c_.kzy[i] = ratio(c_.k2[i]);
      if (d == 0.0) continue;
      c_.y[i] = c_.feed[i] / d;
      c_.x[i] = c_.y[i] * c_.kxy[i];
      c_.z[i] = c_.y[i] * c_.kzy[i];
    }
    // At a solved split the three sums agree with the feed's, since y + thetax (x - y) + thetaz (z
    // - y) = feed. An unfinished Newton iteration lacks that balance, so each phase is scaled
    // here, or replaced by the feed when its sum is not positive.
    if (c_.ierr != 0) {
      for (std::span<double> v : {c_.y, c_.x, c_.z}) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n_; ++i) sum += v[i];
        if (sum <= 0.0) {
          std::copy_n(c_.feed.begin(), n_, v.begin());
        } else {
          for (std::size_t i = 0; i < n_; ++i) v[i] /= sum;
        }
      }
    }
    dkmax_ = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
      // Components at or below the feed limit do not hold up convergence, however much their
      // K-values move.
      if (!(c_.feed[i] > present)) continue;
      dkmax_ = std::max({dkmax_, std::fabs(c_.kxy[i] - c_.prev1[i]) / c_.kxy[i],
                         std::fabs(c_.kzy[i] - c_.prev2[i]) / c_.kzy[i]});
    }
    if (c_.print >= 3) out("");
    if (c_.print >= 2)
      out("ITER =" + std::to_string(pass_) + " TX=" + flnum(c_.thetax) + " TZ =" + flnum(c_.thetaz) +
          " DKMAX =" + flnum(dkmax_));
    if (c_.print >= 3) out("");
    if (dkmax_ >= outer) continue;
    const auto range = [](double t) { return t >= -0.2 && t <= 1.2; };
    if (!range(c_.thetax) || !range(c_.thetaz))
      fail(1, "THETAY, THETAX OR THETAZ IS NOT BETWEEN -0.2 AND 1.2");
    return;
  }
}

void Theta::leave() {
  c_.thetay = 1.0 - c_.thetax - c_.thetaz;
  for (std::size_t i = 0; i < n_; ++i) {
    c_.kxy[i] = c_.k1[i];
    c_.kzy[i] = c_.k2[i];
    // prev1 and prev2 go back as K-values too, those the last pass started from.
    c_.prev1[i] = 1.0 / c_.prev1[i];
    c_.prev2[i] = 1.0 / c_.prev2[i];
  }
  if (c_.print > 0)
    out("LEAVING FLASH3 - IERR=" + std::to_string(c_.ierr) + " ITER=" + std::to_string(pass_) + " DKMAX =" +
        flnum(dkmax_));
}

}  // namespace

void FLASH3(const Fl3Call& c) {
  if (c.print > 0) platform::write_record(c.unit, "ENTERED FLASH3");
  Theta t(c);
  t.run();
  t.leave();
}

}  // namespace isoflash
