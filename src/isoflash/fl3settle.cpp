// FL3SETTLE: the vapour and both liquids settled by substitution around the
// bounded three-phase split, until the phase amounts hold.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/fl3phase.h"
#include "isoflash/flhist.h"
#include "kvalfug/twoliq.h"
#include "platform/units.h"

namespace isoflash {

namespace {

constexpr int32_t kSplitSteps = 100;
constexpr double kSplitStep = 1e-14;
// The step over the slow mode of the substitution (the dominant
// eigenvalue method): after kPlainPasses plain passes, when the ratio of
// the last two changes of ln K lies between kSlow and kFastest and agrees
// with the ratio a pass before within kSteady, ln K is carried on by the
// last change times r / (1 - r). Near the top of a condensate's envelope
// each pass removes under 2 % of the distance to the answer; a plain
// substitution would need thousands of passes there.
constexpr int32_t kPlainPasses = 5;
constexpr double kSlow = 0.5, kFastest = 0.999, kSteady = 1e-3;

using Amounts = std::array<double, 3>;  // vapour, liquid 1, liquid 2

// The bounded split for fixed ratios e (phase over vapour; e[i][0] = 1):
// the minimum of Q(b) = sum b - sum z ln(sum b e) over b >= 0 by Newton
// steps on the phases not held at 0 (a phase at 0 whose gradient points
// outward stays there), each step cut to keep every b at or above 0 and
// every denominator positive. False when a step cannot be made.
bool split(std::span<const double> feed, const std::vector<Amounts>& e, Amounts& b) {
  const std::size_t n = e.size();
  const auto den = [&](const Amounts& v, std::size_t i) { return v[0] * e[i][0] + v[1] * e[i][1] + v[2] * e[i][2]; };
  for (int32_t step = 0; step < kSplitSteps; ++step) {
    Amounts g{1.0, 1.0, 1.0};
    std::array<Amounts, 3> h{};
    for (std::size_t i = 0; i < n; ++i) {
      if (!(feed[i] > 0.0)) continue;
      const double s = den(b, i);
      for (std::size_t k = 0; k < 3; ++k) {
        g[k] -= feed[i] * e[i][k] / s;
        for (std::size_t l = 0; l < 3; ++l) h[k][l] += feed[i] * e[i][k] * e[i][l] / (s * s);
      }
    }
    std::array<std::size_t, 3> free{};
    std::size_t m = 0;
    for (std::size_t k = 0; k < 3; ++k)
      if (b[k] > 0.0 || g[k] < 0.0) free[m++] = k;
    // The Newton step of the free phases by elimination with partial
    // pivoting; a tiny ridge keeps two identical liquids solvable.
    std::array<std::array<double, 4>, 3> a{};
    for (std::size_t r = 0; r < m; ++r) {
      for (std::size_t c = 0; c < m; ++c) a[r][c] = h[free[r]][free[c]];
      a[r][r] += 1e-12 * h[free[r]][free[r]];
      a[r][3] = -g[free[r]];
    }
    for (std::size_t c = 0; c < m; ++c) {
      std::size_t piv = c;
      for (std::size_t r = c + 1; r < m; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
      std::swap(a[c], a[piv]);
      if (!(std::fabs(a[c][c]) > 0.0)) return false;
      for (std::size_t r = c + 1; r < m; ++r) {
        const double f = a[r][c] / a[c][c];
        for (std::size_t k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
      }
    }
    Amounts d{};
    for (std::size_t c = m; c-- > 0;) {
      double s = a[c][3];
      for (std::size_t k = c + 1; k < m; ++k) s -= a[c][k] * d[free[k]];
      d[free[c]] = s / a[c][c];
    }
    double lam = 1.0;
    for (std::size_t k = 0; k < 3; ++k)
      if (b[k] + d[k] < 0.0) lam = std::min(lam, b[k] / -d[k]);
    Amounts next{};
    bool positive = false;
    for (int32_t cut = 0; cut < 60 && !positive; ++cut, lam *= 0.5) {
      for (std::size_t k = 0; k < 3; ++k) next[k] = std::max(0.0, b[k] + lam * d[k]);
      positive = true;
      for (std::size_t i = 0; i < n && positive; ++i) positive = !(feed[i] > 0.0) || den(next, i) > 0.0;
    }
    if (!positive) return false;
    double change = 0.0;
    for (std::size_t k = 0; k < 3; ++k) change = std::max(change, std::fabs(next[k] - b[k]));
    b = next;
    if (change < kSplitStep) return true;
  }
  return true;
}

// The ratio of the last change of ln K to the one before (their inner
// product over the square of the earlier one's projection), 0 where the
// earlier change is 0.
double ratio(const std::vector<double>& last, const std::vector<double>& before) {
  double ll = 0.0, lb = 0.0;
  for (std::size_t i = 0; i < last.size(); ++i) {
    ll += last[i] * last[i];
    lb += last[i] * before[i];
  }
  return lb != 0.0 ? ll / lb : 0.0;
}

}  // namespace

void FL3SETTLE(const Fl3Call& c, double settled, int32_t passes, bool ahead) {
  const auto n = static_cast<std::size_t>(c.nc);
  kvalfug::TWOLIQSIZE(n);
  kvalfug::TwoLiqRec& rec = kvalfug::TWOLIQREC;
  c.ierr = 0;
  Amounts b{std::max(c.thetay, 0.0), std::max(c.thetax, 0.0), std::max(c.thetaz, 0.0)};
  const double sum = b[0] + b[1] + b[2];
  for (double& v : b) v = sum > 0.0 ? v / sum : 1.0 / 3.0;
  std::vector<Amounts> e(n);
  // The changes of ln K (both liquids) of the last two passes, and the
  // ratio of the pass before; plain: passes since the last step over.
  std::vector<double> last(2 * n, 0.0), before(2 * n, 0.0);
  double earlier = 0.0;
  int32_t plain = 0;
  double change = 0.0;
  int32_t pass = 1;
  for (;; ++pass) {
    for (std::span<double> v : {c.y, c.x, c.z}) {
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) s += v[i] = std::max(v[i], 0.0);
      if (!(s > 0.0)) {
        c.ierr = 21;
        break;
      }
      for (std::size_t i = 0; i < n; ++i) v[i] /= s;
    }
    if (c.ierr != 0) break;
    // The vapour side of the first evaluation serves the second.
    if (FL3K.kcalc1(c.nc, c.y, c.x, c.kxy, c.t, c.p, 12, c.flags, c.kpass) > 0) {
      c.ierr = 11;
      break;
    }
    FL3K.lnphil(c.nc, rec.l1);
    if (FL3K.kcalc1(c.nc, c.y, c.z, c.kzy, c.t, c.p, 1012, c.flags, c.kpass) > 0) {
      c.ierr = 11;
      break;
    }
    FL3K.lnphil(c.nc, rec.l2);
    change = 0.0;
    bool valid = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(c.feed[i] > 0.0)) continue;
      valid = valid && c.kxy[i] > 0.0 && c.kzy[i] > 0.0 && std::isfinite(c.kxy[i]) && std::isfinite(c.kzy[i]);
      if (!valid) break;
      if (pass > 1) {
        before[i] = last[i];
        before[n + i] = last[n + i];
        last[i] = std::log(c.kxy[i] / c.prev1[i]);
        last[n + i] = std::log(c.kzy[i] / c.prev2[i]);
        change = std::max({change, std::fabs(last[i]), std::fabs(last[n + i])});
      }
    }
    if (!valid) {
      c.ierr = 11;
      break;
    }
    if (pass > 1) ++plain;
    const double r = plain >= 2 ? ratio(last, before) : 0.0;
    const bool steady = r > kSlow && r < kFastest && std::fabs(r - earlier) < kSteady;
    if (ahead && plain >= kPlainPasses && change >= settled && steady) {
      const double over = r / (1.0 - r);
      for (std::size_t i = 0; i < n; ++i) {
        if (!(c.feed[i] > 0.0)) continue;
        c.kxy[i] *= std::exp(over * last[i]);
        c.kzy[i] *= std::exp(over * last[n + i]);
      }
      plain = 0;
    }
    earlier = r;
    for (std::size_t i = 0; i < n; ++i)
      if (c.feed[i] > 0.0) e[i] = {1.0, 1.0 / c.kxy[i], 1.0 / c.kzy[i]};
    if (c.print >= 2 && pass > 1)
      platform::write_record(c.unit, "FL3SETTLE- PASS=" + std::to_string(pass) + " DLNK=" + flnum(change) + " B=" +
                                         flnum(b[0]) + " " + flnum(b[1]) + " " + flnum(b[2]));
    std::copy_n(c.kxy.begin(), n, c.prev1.begin());
    std::copy_n(c.kzy.begin(), n, c.prev2.begin());
    if (!split(c.feed, e, b)) {
      c.ierr = 1;
      break;
    }
    // The compositions of the split, y = x KXY = z KZY; a phase held at 0
    // keeps its incipient one.
    for (std::size_t i = 0; i < n; ++i) {
      const double s = b[0] * e[i][0] + b[1] * e[i][1] + b[2] * e[i][2];
      const double y = c.feed[i] > 0.0 ? c.feed[i] / s : 0.0;
      c.y[i] = y;
      c.x[i] = y * e[i][1];
      c.z[i] = y * e[i][2];
    }
    if (pass > 1 && change < settled) break;
    if (pass >= passes) {
      c.ierr = 99;
      break;
    }
  }
  c.thetay = b[0];
  c.thetax = b[1];
  c.thetaz = b[2];
  if (c.print > 0)
    platform::write_record(c.unit, "LEAVING FL3SETTLE - IERR=" + std::to_string(c.ierr) + " PASS=" +
                                       std::to_string(pass) + " DLNK=" + flnum(change));
}

}  // namespace isoflash
