// The stability test of the judge: trial phases against the tangent plane
// of an answered phase, minimised by successive substitution (Michelsen,
// Fluid Phase Equilibria 9 (1982) 1-19) from Wilson's K-values and from
// each component nearly pure.
#include <algorithm>
#include <cmath>

#include "flashsweep/judge.h"

namespace flashsweep {

namespace {

// The modified distance tm = 1 + sum W_i (ln W_i + ln phi_i(w) - d_i - 1)
// along the substitution ln W_i = d_i - ln phi_i(w) from the start w, its
// least value on the way. Every point of the path is a certificate: tm
// below 0 at any W proves the plane's phase unstable, so the least value
// stands whether or not the path has converged (a change below 1e-10 ends
// it, else 400 passes). A path that reaches the plane's own phase (the
// same kind, the composition within 1e-7 of c) is the trivial solution,
// tm 0.
double descend(const Model& m, Vec w, const Vec& c, const Vec& d, double t, double p, int trialkind, bool samekind) {
  const std::size_t n = c.size();
  double least = 1e30;
  Vec x(n);
  for (int pass = 0; pass < 400; ++pass) {
    double sum = 0.0;
    for (double v : w) sum += v;
    double off = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = w[i] / sum;
      off = std::max(off, std::fabs(x[i] - c[i]));
    }
    if (samekind && off < 1e-7) return std::min(least, 0.0);
    const Vec lw = lnphi(m, x, t, p, trialkind);
    double tm = 1.0, change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(w[i] > 0.0)) continue;
      tm += w[i] * (std::log(w[i]) + lw[i] - d[i] - 1.0);
      const double next = std::exp(d[i] - lw[i]);
      change = std::max(change, std::fabs(std::log(next / w[i])));
      w[i] = next;
    }
    if (!std::isfinite(tm)) break;
    least = std::min(least, tm);
    if (change < 1e-10) break;
  }
  return least;
}

}  // namespace

double leastdistance(const Model& m, const Vec& c, int kind, double t, double p, int trialkind) {
  const std::size_t n = c.size();
  const Vec lc = lnphi(m, c, t, p, kind);
  Vec d(n, 0.0);
  std::size_t present = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (c[i] > 0.0) {
      d[i] = std::log(c[i]) + lc[i];
      ++present;
    }
  // The cubic's trial takes the root of lowest Gibbs energy whatever its
  // kind; an activity set's trial is of the kind asked, the plane's own
  // kind only when it is the same.
  const bool samekind = !m.activity || kind == trialkind;
  std::vector<Vec> starts;
  for (const double dir : {1.0, -1.0}) {
    Vec w(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      if (c[i] > 0.0) w[i] = c[i] * std::pow(wilsonk(m, i, t, p), dir);
    starts.push_back(w);
  }
  // The ideal vapour's substitution lands on W_i = exp(d_i) from any
  // start: one start serves.
  if (!(m.activity && trialkind == 0) && present > 1)
    for (std::size_t key = 0; key < n; ++key) {
      if (!(c[key] > 0.0)) continue;
      Vec w(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        if (c[i] > 0.0) w[i] = i == key ? 0.98 : 0.02 / static_cast<double>(present - 1);
      starts.push_back(w);
    }
  if (m.activity && trialkind == 0) starts.resize(1);
  double least = 0.0;
  for (const Vec& w : starts) least = std::min(least, descend(m, w, c, d, t, p, trialkind, samekind));
  return least;
}

}  // namespace flashsweep
