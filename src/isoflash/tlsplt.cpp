// TLSPLT: the split of a liquid into two liquids at given T and P.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "datamgr/timing.h"
#include "isoflash/flaids.h"
#include "isoflash/flhist.h"
#include "isoflash/llkeys.h"
#include "isoflash/llsplit.h"
#include "isoflash/lltrace.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The balance of the two liquids at the fraction f1 of liquid 1 with the
// distribution coefficients d (liquid 1 over liquid 2): xl2 = x/(f2 + f1 d),
// xl1 = d xl2; the residual sum(xl1) - sum(xl2), which falls as f1 grows.
double balance(const LlArgs& a, double f1) {
  const double f2 = 1.0 - f1;
  double g = 0.0;
  for (int32_t i = 0; i < a.nc; ++i) {
    const double den = f2 + f1 * a.dcoef[i];
    const double b = den > 0.0 ? a.x[i] / den : 0.0;
    a.xl2[i] = b;
    a.xl1[i] = a.dcoef[i] * b;
    g += a.xl1[i] - a.xl2[i];
  }
  return g;
}

// The split's passes go on past their composition test until the two
// liquids' ln f agree within kSettled, or come no closer than before in
// kStale passes (a pass that damps the step can move them apart for a
// pass or two), at most kSettlePasses passes in all; a split that stops
// further apart than kApart is none. While they settle, the balance
// is solved to kBalance (its own tolerance leaves the sums of the two
// liquids that far apart, and their ln f as far).
constexpr double kSettled = 1e-8, kApart = 1e-4, kBalance = 1e-12;
constexpr int32_t kSettlePasses = 1000, kStale = 5;

// The largest |ln(d x2 / x1)| of the liquids as they stand, d evaluated at
// them: how far apart their ln f are (components in both).
double apart(const LlArgs& a) {
  double d = 0.0;
  for (int32_t i = 0; i < a.nc; ++i)
    if (a.x[i] > 0.0 && a.xl1[i] > 0.0 && a.xl2[i] > 0.0 && a.dcoef[i] > 0.0)
      d = std::max(d, std::fabs(std::log(a.dcoef[i] * a.xl2[i] / a.xl1[i])));
  return d;
}

constexpr std::string_view kTable = " COMP   ... XL1 ...    ... XL2 ...   ... GL1 ...    ... GL2 ...   ... DCOEF ...";

void split(const LlArgs& a, int32_t& kxiter);

}  // namespace

void TLSPLT(const LlArgs& a) {
  const double stamp = datamgr::TIMERENTER(kTimeTLSPLT);
  int32_t kxiter = 0;
  split(a, kxiter);
  FLTRACE(a.print, 1, a.unit, " END TLSPLT FRACL1 =", a.fracl1, " KXITER= ", kxiter, "  IERR=", a.ierr,
          "  L1KEY=", a.l1key, "  L2KEY=", a.l2key);
  datamgr::TIMERLEAVE(kTimeTLSPLT, stamp);
}

namespace {

// The split, apart from its closing line and timing; kxiter receives the
// outer passes of the last start.
void split(const LlArgs& a, int32_t& kxiter) {
  const int32_t nc = a.nc;
  a.ierr = 0;
  const double keep12 = simdb::flashtol(12), keep13 = simdb::flashtol(13);
  simdb::flashtol(12) = 1e-30;
  simdb::flashtol(13) = 1e30;
  const double eps = a.mclass == 0 ? 0.0001 : 0.02;
  const double small = simdb::flashtol(8);
  if (a.stored != 0) {
    std::copy(a.xl1.begin(), a.xl1.begin() + nc, a.xb1.begin());
    std::copy(a.xl2.begin(), a.xl2.begin() + nc, a.xb2.begin());
  }
  const bool both = a.l1key == 0 && a.l2key == 0;
  const bool chosen = a.l1key == 0 || a.l2key == 0;
  int32_t partner1 = 0, partner2 = 0;
  bool split = true, retried = false;
  double unsettled = 0.0;  // ln f apart of two liquids that did not settle
  if (chosen) split = LLKEYS(a, false, eps, partner1, partner2);
  if (split) LLTRACEKEYS(a, " BEGIN TLSPLT-");
  if (split && (a.l1key == 0 || a.l2key == 0)) split = false;
  if (split && both && a.wkey > 0 && a.l1key == a.wkey) {
    std::swap(a.l1key, a.l2key);
    LLTRACESWAP(a);
  }
  while (split) {
    // Start.
    if (a.stored == 0 || retried) {
      LLTRIAL(a.xl1, a.xl2, nc, a.l1key, a.l2key, eps);
      LLTRIAL(a.xb1, a.xb2, nc, a.l1key, a.l2key, eps);
      std::fill(a.gl1.begin(), a.gl1.begin() + nc, 1.0);
      std::fill(a.gl2.begin(), a.gl2.begin() + nc, 1.0);
    }
    bool retry = false;
    if (a.stored == 0 || retried) {
      if (!LLEVAL(a, 0)) {
        split = false;
        break;
      }
      const double d1 = a.dcoef[a.l1key - 1], d2 = a.dcoef[a.l2key - 1];
      if (std::fabs(d1 - 1.0) < 5e-7 || std::fabs(d2 - 1.0) < 5e-7) {
        retry = true;
      } else {
        const double r = a.x[a.l1key - 1] / (a.x[a.l1key - 1] + a.x[a.l2key - 1]);
        a.fracl1 = std::clamp((r - 1.0) / (d1 - 1.0) - r / (d2 - 1.0), 0.0, 1.0);
      }
    }
    double s3 = 0.0;
    if (!retry) {
      // Outer passes.
      double w = 1.0, s1prev = 1e6, s2prev = 1e6;
      double gap = std::numeric_limits<double>::infinity(), best = gap;
      int32_t improving = 0, mode = 0, stale = 0;
      bool settling = false;
      for (int32_t kx = 1;; ++kx) {
        kxiter = kx;
        if (kx > (settling ? kSettlePasses : 100)) {
          retry = !(settling && gap <= kApart);
          break;
        }
        const double tol = simdb::flashtol(7) * (kx >= 100 ? 50.0 : kx >= 60 ? 5.0 : 1.0);
        const double start1 = a.fracl1;
        if (!LLEVAL(a, mode)) {
          split = false;
          break;
        }
        const bool two = mode == 0 && start1 >= small && 1.0 - start1 >= small;
        gap = two ? apart(a) : std::numeric_limits<double>::infinity();
        if (a.print > 1) {
          FLTRACE(a.print, 2, a.unit, " OUTER LOOP KXITER = ", kx);
          if (kx == 1 || a.mclass == 1) LLTRACETABLE(a, kTable);
          FLTRACE(a.print, 2, a.unit, "   IRITER   FRACL1    GFLSH   D(FRACL1)");
        }
        a.fracl1 = std::clamp(a.fracl1, 0.0, 1.0);
        double f2 = 1.0 - a.fracl1;
        int32_t it = 0, lim = 0, st = 0;
        double xlo = 0.0, xcur = 0.0, xhi = 0.0, flo = 0.0, fcur = 0.0, fhi = 0.0;
        double g = 0.0;
        const double gtol = settling ? kBalance : tol;
        for (;;) {
          g = balance(a, a.fracl1);
          if (std::fabs(g) <= gtol || (g > 0.0 && f2 <= small) || (g < 0.0 && a.fracl1 <= small)) break;
          FLROOTSTEP(it, 60, f2, xlo, xcur, xhi, flo, fcur, fhi, g, 1.0, lim, st);
          a.fracl1 = 1.0 - f2;
          if (st == 2) g = 0.0;  // a collapsed bracket counts as balanced
          if (st != 0) break;
          FLTRACE(a.print, 2, a.unit, it, " ", a.fracl1, " ", g, " ", a.fracl1 - start1);
        }
        if (a.print > 1) {
          platform::write_record(a.unit, "");
          LLTRACETABLE(a, kTable);
          FLTRACE(a.print, 2, a.unit, " GFLSH = ", g);
        }
        const double f1 = a.fracl1;
        // A liquid the balance leaves empty is the incipient one, d x (or
        // x/d) normalised: it is evaluated and moved until it settles, so
        // that a first distribution that places the feed outside the split
        // does not end the search with the feed's own liquid.
        const int32_t empty = f1 < small ? 1 : f2 < small ? 2 : 0;
        double moved = 0.0;
        if (empty != 0) {
          const std::span<double> xe = empty == 1 ? a.xl1 : a.xl2, xo = empty == 1 ? a.xb1 : a.xb2;
          double sum = 0.0;
          for (int32_t i = 0; i < nc; ++i)
            sum += xe[i] = empty == 1 ? a.dcoef[i] * a.x[i] : (a.dcoef[i] > 0.0 ? a.x[i] / a.dcoef[i] : 0.0);
          for (int32_t i = 0; i < nc && sum > 0.0; ++i) {
            xe[i] /= sum;
            moved += std::fabs(xe[i] - xo[i]);
          }
        }
        mode = 0;
        if (kx >= 2 && moved <= tol) {
          if (start1 < small && f1 < small) {
            mode = 1;
          } else if (1.0 - start1 < small && f2 < small) {
            mode = 2;
          }
        }
        double s1 = empty == 1 ? moved : 0.0, s2 = empty == 2 ? moved : 0.0;
        s3 = 0.0;
        for (int32_t i = 0; i < nc; ++i) {
          const double x1 = a.xl1[i], x2 = a.xl2[i], x10 = a.xb1[i], x20 = a.xb2[i];
          s1 += std::fabs(x10 - x1) * x1 * f1;
          s2 += std::fabs(x20 - x2) * x2 * f2;
          s3 += std::fabs(x1 - x2) * a.x[i];
          a.xl1[i] = a.xb1[i] = (1.0 - w) * x10 + w * x1;
          a.xl2[i] = a.xb2[i] = (1.0 - w) * x20 + w * x2;
        }
        if (s1 > s1prev || s2 > s2prev) {
          improving = 0;
          w = std::max(w / 2.0, 0.2);
        } else if (++improving >= 5) {
          w = std::min(2.0 * w, 1.0);
        }
        s1prev = s1;
        s2prev = s2;
        if (std::fabs(f1 - start1) > tol || s1 >= 10.0 * tol || s2 >= 10.0 * tol) continue;
        // Two liquids whose compositions no longer move are settled on to
        // equal fugacities.
        settling = two && empty == 0;
        if (gap < best) {
          best = gap;
          stale = 0;
        } else {
          ++stale;
        }
        if (!settling || gap <= kSettled || stale >= kStale) break;
      }
      if (!split) break;
      if (settling && gap > kApart) {
        retry = true;
        unsettled = gap;
      }
    }
    if (!retry) {
      const double f2 = 1.0 - a.fracl1;
      if (f2 < small || a.fracl1 < small) {
        retry = true;
      } else {
        const int32_t k1 = a.l1key - 1, k2 = a.l2key - 1;
        const double av = std::max(a.xl1[k1], a.xl2[k1]), bv = std::max(a.xl1[k2], a.xl2[k2]);
        if ((bv < av && a.xl1[k1] < a.xl2[k1]) || (bv >= av && a.xl2[k2] < a.xl1[k2])) {
          for (int32_t i = 0; i < nc; ++i) std::swap(a.xl1[i], a.xl2[i]);
          a.fracl1 = f2;
        }
        if (s3 >= 1e-6) {
          a.ierr = 0;
          break;
        }
        a.ierr = 2;
        retry = true;
      }
    }
    // Retry with the second partner candidate, once.
    if (retried || !chosen || partner2 <= 0 || partner2 == partner1) {
      split = false;
      break;
    }
    retried = true;
    (a.l1key == partner1 ? a.l1key : a.l2key) = partner2;
    a.ierr = 0;
  }
  if (!split) {
    a.fracl1 = -1.0;
    a.ierr = unsettled > 0.0 ? 3 : 1;
    std::copy(a.x.begin(), a.x.begin() + nc, a.xl1.begin());
    std::copy(a.x.begin(), a.x.begin() + nc, a.xl2.begin());
  }
  // Two liquids that do not settle fail the evaluation, with one line.
  if (a.ierr == 3) FLTRACE(1, 1, a.unit, " ****  TLSPLT - TWO LIQUIDS NOT SETTLED: LN F APART BY ", unsettled);
  simdb::flashtol(12) = keep12;
  simdb::flashtol(13) = keep13;
}

}  // namespace

}  // namespace isoflash
