// TMGROUPGAM: group-contribution activity coefficients: the residual part
// from the group activity coefficients of the mixture less those of each
// pure component, the combinatorial part, the free-volume term of form 4, and
// the composition derivatives.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmgroup.h"

namespace kvalfug {

namespace {

// Computes ln gamma as a residual part, a combinatorial part and, for form 4, a free-volume term,
// then optional composition derivatives. TMGROUPGAM runs group_gammas on each component alone and
// then on the mixture, and the difference is the residual part. Groups looks up Psi by subgroup
// through the main-group map. Both passes share the same work slices, so the mixture pass must
// come last: the derivative section still reads its fractions, theta and s.
struct Groups {
  std::size_t nm;
  std::span<const double> psi, dpsi;
  std::span<const int32_t> main;
  // Psi(main of subgroup m, main of subgroup k), 0-based subgroups.
  double p(std::size_t m, std::size_t k) const {
    return psi[static_cast<std::size_t>(main[k] - 1) * nm + static_cast<std::size_t>(main[m] - 1)];
  }
  double dp(std::size_t m, std::size_t k) const {
    return dpsi[static_cast<std::size_t>(main[k] - 1) * nm + static_cast<std::size_t>(main[m] - 1)];
  }
  bool same(std::size_t m, std::size_t k) const { return main[m] == main[k]; }
};

// s(k) = sum_m theta(m) Psi(m, k) and s'(k) over the subgroups of idx (a
// subgroup of the same main group contributes theta(m) to s and nothing to s'),
// then ln Gamma(k) and its temperature derivative into lg, dlg.
template <typename Idx>
void group_gammas(const Groups& g, std::size_t len, Idx idx, std::span<const double> qk, std::span<const double> th,
                  std::span<double> s, std::span<double> s1, std::span<double> lg, std::span<double> dlg) {
  for (std::size_t e = 0; e < len; ++e) {
    double se = 0.0, s1e = 0.0;
    for (std::size_t f = 0; f < len; ++f) {
      // Groups of one main group count as Psi = 1 here without a look at the matrix, while the
      // loop below reads the diagonal; the two agree when the diagonal of A is 0.
      if (g.same(idx(f), idx(e))) {
        se += th[f];
      } else {
        se += th[f] * g.p(idx(f), idx(e));
        s1e += th[f] * g.dp(idx(f), idx(e));
      }
    }
    s[e] = se, s1[e] = s1e;
  }
  // A separate loop, because each ln Gamma divides by the s of all groups in the set.
  for (std::size_t e = 0; e < len; ++e) {
    double sum = 0.0, dsum = 0.0;
    for (std::size_t f = 0; f < len; ++f) {
      if (th[f] == 0.0) continue;
      const double pk = g.p(idx(e), idx(f));
      sum += th[f] * pk / s[f];
      dsum += th[f] / s[f] * (g.dp(idx(e), idx(f)) - pk * s1[f] / s[f]);
    }
    const double q = qk[idx(e)];
    // A set with a single group has theta = s = sum = 1, so ln Gamma = q (1 - 0 - 1) = 0.
    lg[e] = q * (1.0 - std::log(s[e]) - sum);
    dlg[e] = -q * (s1[e] / s[e] + dsum);
  }
}

}  // namespace

void TMGROUPGAM(int32_t& status, int32_t dim, int32_t n, std::span<const double> x, std::span<double> lng,
                std::span<double> dlngdt, std::span<double> dlngdx, const GroupData& gd,
                std::span<const double> psi, std::span<const double> dpsidt, std::span<int32_t> iwork,
                std::span<double> rwork, int32_t form) {
  status = 0;
  const std::size_t nc = static_cast<std::size_t>(n), ns = static_cast<std::size_t>(gd.ns);
  KVCHECKCOMP("TMGROUPGAM", x.first(nc));
  std::fill(iwork.begin(), iwork.begin() + static_cast<std::ptrdiff_t>(2 * ns + nc * ns), 0);
  std::fill(rwork.begin(), rwork.begin() + static_cast<std::ptrdiff_t>(7 * ns), 0.0);
  const Groups g{static_cast<std::size_t>(gd.nm), psi, dpsidt, gd.main};
  auto nu = [&](std::size_t i, std::size_t k) -> int32_t& { return iwork[2 * ns + i * ns + k]; };
  // The pure pass fills these slices by position in the group list, the mixture pass by subgroup
  // number, so a list may not hold more than NS entries.
  const auto xk = rwork.subspan(0, ns), th = rwork.subspan(ns, ns), s = rwork.subspan(2 * ns, ns),
             s1 = rwork.subspan(3 * ns, ns), lg = rwork.subspan(4 * ns, ns), dlg = rwork.subspan(5 * ns, ns),
             tw = rwork.subspan(6 * ns, ns);
  // Code 20005 means two occurrences of subgroup 5: the remainder 5 gives index 4, and integer
  // division by 10000 gives 2.
  auto sub_of = [&](std::size_t code) { return static_cast<std::size_t>(gd.codes[code] % 10000 - 1); };

  // Pure-component pass: the reference ln Gamma of each component's groups.
  double sq = 0.0, sy = 0.0, sr = 0.0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < nc; ++i) {
    sq += x[i] * gd.q[i], sy += x[i] * gd.y[i], sr += x[i] * gd.r[i];
    const std::size_t len = static_cast<std::size_t>(gd.count[i]);
    auto idx = [&](std::size_t e) { return sub_of(first + e); };
    double total = 0.0, qx = 0.0;
    for (std::size_t e = 0; e < len; ++e) {
      const int32_t v = gd.codes[first + e] / 10000;
      // A plain assignment, so a subgroup may stand once per list: a repeat would count twice in
      // total but keep just its last number here for the mixture.
      nu(i, idx(e)) = v;
      total += v;
    }
    for (std::size_t e = 0; e < len; ++e) {
      xk[e] = gd.codes[first + e] / 10000 / total;
      qx += gd.qk[idx(e)] * xk[e];
    }
    for (std::size_t e = 0; e < len; ++e) th[e] = gd.qk[idx(e)] * xk[e] / qx;
    group_gammas(g, len, idx, gd.qk, th, s, s1, lg, dlg);
    // Until the mixture pass, lng and dlngdt hold the pure-component reference, which is then
    // subtracted from the mixture value.
    lng[i] = dlngdt[i] = 0.0;
    for (std::size_t e = 0; e < len; ++e) {
      const double v = gd.codes[first + e] / 10000;
      lng[i] += v * lg[e];
      dlngdt[i] += v * dlg[e];
    }
    first += len;
  }

  // Mixture pass over every subgroup.
  double tot = 0.0, qx = 0.0;
  for (std::size_t k = 0; k < ns; ++k) {
    double v = 0.0;
    for (std::size_t i = 0; i < nc; ++i) v += x[i] * nu(i, k);
    xk[k] = v;
    tot += v;
  }
  for (std::size_t k = 0; k < ns; ++k) {
    xk[k] /= tot;
    qx += gd.qk[k] * xk[k];
  }
  for (std::size_t k = 0; k < ns; ++k) th[k] = gd.qk[k] * xk[k] / qx;
  const auto all = [](std::size_t k) { return k; };
  group_gammas(g, ns, all, gd.qk, th, s, s1, lg, dlg);
  for (std::size_t i = 0; i < nc; ++i) {
    double res = 0.0, dres = 0.0;
    for (std::size_t k = 0; k < ns; ++k) {
      if (nu(i, k) == 0) continue;
      res += nu(i, k) * lg[k];
      dres += nu(i, k) * dlg[k];
    }
    lng[i] = res - lng[i];
    dlngdt[i] = dres - dlngdt[i];
  }

  // Combinatorial part (and the free-volume term of form 4).
  auto vw = [&](std::size_t i, double& v, double& w) {
    v = gd.y[i] / sy;
    // w is the volume fraction over the area fraction; form 2 takes the volume fraction from r,
    // other forms from y. With x = 0.5 each and y = 1 and 3, sy is 2 and v is 0.5 and 1.5.
    w = form == 2 ? gd.r[i] / sr * sq / gd.q[i] : v * sq / gd.q[i];
  };
  for (std::size_t i = 0; i < nc; ++i) {
    double v, w;
    vw(i, v, w);
    // A component with y = 0 would need the logarithm of 0, so it gets no combinatorial part.
    if (v > 0.0) {
      lng[i] += 1.0 - v + std::log(v);
      if (form != 1) lng[i] -= 5.0 * gd.q[i] * (1.0 - w + std::log(w));
    }
  }
  if (form == 4) {
    if (gd.molvol.size() < nc) KVFATAL("TMGROUPGAM", "FREE-VOLUME DATA (MOLAR VOLUMES) NOT SUPPLIED");
    double sv = 0.0;
    for (std::size_t i = 0; i < nc; ++i) sv += x[i] * gd.molvol[i];
    // 19.4176 equals the 15.17 * 1.28 used per component below, so a pure component has vi = vm
    // and its free-volume term vanishes.
    const double vm = sv / (19.4176 * sy), cm = std::pow(vm, 0.333333);
    for (std::size_t i = 0; i < nc; ++i) {
      const double vi = gd.molvol[i] / (15.17 * 1.28 * gd.y[i]), c3 = std::pow(vi, 0.333333);
      // The logarithm and both divisions need cube roots above 1. The negated test also stops on a
      // NaN, which pow gives for a negative molar volume such as the -1.5e35 mark of GROUPMOLVOL.
      if (!(c3 > 1.0 && cm > 1.0)) KVFATAL("TMGROUPGAM", "FREE-VOLUME REDUCED VOLUME IS NOT ABOVE 1");
      lng[i] += 3.3 * std::log((c3 - 1.0) / (cm - 1.0)) - 1.1 * (vi / vm - 1.0) / (1.0 - 1.0 / c3);
    }
  }
  // With dim of 1 or less dlngdx is not touched; otherwise dim must be at least N, or the columns
  // would overlap.
  if (dim <= 1) return;

  // Composition derivatives: theta' of the mixture groups for a change of n_j.
  const std::size_t ld = static_cast<std::size_t>(dim);
  const auto thp = s1;  // s' is no longer needed: it holds theta' from here on
  for (std::size_t j = 0; j < nc; ++j) {
    double nuj = 0.0, qxp = 0.0;
    for (std::size_t k = 0; k < ns; ++k) nuj += nu(j, k);
    for (std::size_t k = 0; k < ns; ++k) {
      // Change of group fraction k when n_j grows, which sums to 0 over k. With nu = (2, 1),
      // fractions 0.5 and 0.5 and tot = 2 it is 0.25 and -0.25.
      const double xp = (nu(j, k) - nuj * xk[k]) / tot;
      thp[k] = gd.qk[k] * xp / qx;
      qxp += gd.qk[k] * xp;
    }
    // Second half of the quotient rule for theta; it needs the complete qxp, hence its own loop.
    for (std::size_t k = 0; k < ns; ++k) thp[k] -= th[k] * qxp / qx;
    for (std::size_t m = 0; m < ns; ++m) {
      double t = 0.0;
      for (std::size_t k = 0; k < ns; ++k) t += thp[k] * g.p(k, m);
      // tw is the change of s(m) with n_j. It does not depend on i, so it is formed once per j.
      tw[m] = t;
    }
    // The matrix is symmetric, so one triangle is computed and written to both halves. The
    // pure-component reference does not vary with composition and drops out.
    for (std::size_t i = 0; i <= j; ++i) {
      double res = 0.0;
      for (std::size_t k = 0; k < ns; ++k) {
        if (nu(i, k) == 0) continue;
        double sum = tw[k] / s[k];
        for (std::size_t m = 0; m < ns; ++m) {
          const double pk = g.p(k, m);
          sum += pk * thp[m] / s[m] - th[m] * pk * tw[m] / (s[m] * s[m]);
        }
        res -= nu(i, k) * gd.qk[k] * sum;
      }
      double vi, wi, vj, wj;
      vw(i, vi, wi);
      vw(j, vj, wj);
      // Derivative of 1 - v + ln v at constant amounts of the others: v = 0.5 and 1.5 give 0.5 *
      // (-0.5) = -0.25.
      double comb = (1.0 - vi) * (1.0 - vj);
      if (form != 1) comb -= 5.0 * (gd.q[i] * gd.q[j] / sq) * (1.0 - wi) * (1.0 - wj);
      dlngdx[j * ld + i] = dlngdx[i * ld + j] = res + comb;
    }
  }
}

}  // namespace kvalfug
