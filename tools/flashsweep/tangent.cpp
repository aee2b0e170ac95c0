// The stability test of the judge: trial phases against the tangent plane
// of an answered phase, minimised by successive substitution (Michelsen,
// Fluid Phase Equilibria 9 (1982) 1-19) from Wilson's K-values and from
// each component nearly pure; the incipient phase of a saturation point.
#include <algorithm>
#include <cmath>

#include "flashsweep/judge.h"

namespace flashsweep {

namespace {

// A trial's path: the least tm on the way, the tm where it ended, whether
// it converged there (a stationary point) and whether it reached the
// plane's own phase.
struct Path {
  double least = 1e30, last = NAN;
  bool converged = false, trivial = false;
};

// The modified distance tm = 1 + sum W_i (ln W_i + ln phi_i(w) - d_i - 1)
// along the substitution ln W_i = d_i - ln phi_i(w) from the start w. Every
// point of the path is a certificate: tm below 0 at any W proves the
// plane's phase unstable, so the least value stands whether or not the
// path has converged (a change below 1e-10 ends it, else the given
// passes). A
// path that reaches the plane's own phase (the same kind, the composition
// within 1e-7 of c) is the trivial solution, tm 0. A cubic's trial takes
// the root of lowest Gibbs energy (root 0), or the given root (-1 the
// liquid's, 1 the vapour's), when the trial is trivial only on the plane's
// own root zc.
Path descend(const Model& m, Vec w, const Vec& c, const Vec& d, double t, double p, int trialkind, bool samekind,
             int root, double zc, int passes) {
  const std::size_t n = c.size();
  Path out;
  Vec x(n);
  for (int pass = 0; pass < passes; ++pass) {
    double sum = 0.0;
    for (double v : w) sum += v;
    double off = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = w[i] / sum;
      off = std::max(off, std::fabs(x[i] - c[i]));
    }
    double z = NAN;
    const Vec lw = root == 0 ? lnphi(m, x, t, p, trialkind) : lnphiroot(m, x, t, p, root, &z);
    if (samekind && off < 1e-7 && (root == 0 || std::fabs(z - zc) < 1e-9)) {
      out.least = std::min(out.least, 0.0);
      out.trivial = true;
      return out;
    }
    double tm = 1.0, change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(w[i] > 0.0)) continue;
      tm += w[i] * (std::log(w[i]) + lw[i] - d[i] - 1.0);
      const double next = std::exp(d[i] - lw[i]);
      change = std::max(change, std::fabs(std::log(next / w[i])));
      w[i] = next;
    }
    if (!std::isfinite(tm)) break;
    out.least = std::min(out.least, tm);
    out.last = tm;
    out.converged = change < 1e-10;
    if (out.converged) break;
  }
  return out;
}

// The paths of the trials of kind trialkind against the plane of phase c
// of kind (0 vapour, 1 liquid) at t, p: from Wilson's K-values (c K, the
// incipient vapour of a liquid, first; then c / K) and from each component
// nearly pure; root and passes as descend's, and where a root is given
// the plane's phase on the root of its own kind too.
std::vector<Path> trials(const Model& m, const Vec& c, int kind, double t, double p, int trialkind, int root,
                         int passes) {
  const std::size_t n = c.size();
  double zc = NAN;
  const Vec lc = root == 0 ? lnphi(m, c, t, p, kind, &zc) : lnphiroot(m, c, t, p, kind == 0 ? 1 : -1, &zc);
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
  std::vector<Path> out;
  for (const Vec& w : starts) out.push_back(descend(m, w, c, d, t, p, trialkind, samekind, root, zc, passes));
  return out;
}

}  // namespace

double leastdistance(const Model& m, const Vec& c, int kind, double t, double p, int trialkind) {
  double least = 0.0;
  for (const Path& path : trials(m, c, kind, t, p, trialkind, 0, 400)) least = std::min(least, path.least);
  return least;
}

double incipientdistance(const Model& m, const Vec& c, int kind, double t, double p, int trialkind) {
  // A cubic's incipient phase on its kind's root: at an azeotrope or for
  // a nearly pure feed it has the feed's composition on the other root.
  // It counts only once converged, and beside a critical point the
  // substitution gains little a pass: up to 4000 passes.
  const int root = m.activity ? 0 : (trialkind == 0 ? 1 : -1);
  double nearest = NAN;
  for (const Path& path : trials(m, c, kind, t, p, trialkind, root, 4000))
    if (path.converged && !path.trivial && !(std::fabs(path.last) >= std::fabs(nearest))) nearest = path.last;
  return nearest;
}

}  // namespace flashsweep
