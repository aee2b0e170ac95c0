// Rigorous sour-water K-values: the entry that gathers the species and
// tests applicability (SWKVAL) and the driver that combines the phase
// properties, the speciation and the vapour (SWKDRIVER).
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "kvalfug/sourwater.h"

namespace kvalfug {

int32_t SWKDRIVER(const SwData& d, double T, double PS, std::span<const double> x, std::span<const double> y,
                  std::span<double> Ks, std::span<double> dKs, int32_t request) {
  const auto nn = static_cast<std::size_t>(d.n);
  SwProps pr;
  SwSpecies sp;
  std::vector<double> phi(nn, 1.0), F(nn, 1.0);
  const int passes = request >= 2 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const double t = pass == 0 ? T : T + 0.1;
    SWVAPFUG(d, t, pr);
    if (EQPH(false, 0.0, d, pr, t, x, sp, pass == 1) != 0) return 1;
    double s1 = 0.0, s2 = 0.0;
    SWTCORR(d, pr, t, sp.xm, sp.xi, sp.xo, s1, s2);
    const double fn = std::exp(0.39 * s2 - 0.131 * s2 * s2);
    double v = 0.0, z = 0.0;
    SWVIRIAL(d.n, PS, t, pr.B, pr.C, pr.D, pr.V, y, phi, F, v, z);
    for (std::size_t k = 0; k < nn; ++k) {
      double kv = 1.0;
      if (datamgr::FUZZYCMP2(x[k], 0.0) != 0) {
        kv = pr.Hc[k] * sp.g.m[k] * sp.xm[k] * F[k] / (phi[k] * PS * x[k]);
        if (k == 1) kv *= fn;
      }
      if (pass == 0) {
        Ks[k] = kv;
      } else {
        dKs[k] = datamgr::FUZZYCMP2(x[k], 0.0) == 0 ? 0.0 : (kv - Ks[k]) * 10.0;
      }
    }
  }
  return 0;
}

int32_t SWKVAL(const SwData& d, double T, double P, std::span<const double> x, std::span<const double> y, int nc,
               int32_t force, std::span<const int32_t> slotorder, std::span<const int32_t> positions,
               std::span<double> K, std::span<double> dKdT, int32_t request) {
  const int ns = d.n;
  const auto nn = static_cast<std::size_t>(ns);
  std::vector<std::size_t> pos(nn);
  std::vector<double> xs(nn), ys(nn);
  double sx = 0.0, sy = 0.0;
  for (std::size_t k = 0; k < nn; ++k) {
    const int32_t slot = slotorder[k];
    const int32_t c = slot >= 1 && slot <= static_cast<int32_t>(positions.size())
                          ? positions[static_cast<std::size_t>(slot - 1)]
                          : 0;
    if (c < 1 || c > nc) return 0;  // a species the list does not place
    pos[k] = static_cast<std::size_t>(c - 1);
    xs[k] = x[pos[k]];
    ys[k] = y[pos[k]];
    sx += xs[k];
    sy += ys[k];
  }
  if (!((xs[0] >= 0.5 || force == 1) && xs[1] > 1e-9 && (xs[3] > 1e-9 || xs[2] > 1e-9))) return 0;
  // The Henry and water-volume forms end at 647.3 K (no liquid water).
  if (!(T < kSwTmax)) return 0;

  // No species in the vapour: sy cancels between the ratio and PS; the
  // limit is taken at a vanishing fraction instead of dividing by zero.
  const double vap = sy > 0.0 ? sy : 1e-12;
  const double ratio = vap / sx;
  const double ps = vap * P / 100.0 / 1.01325;
  if (ns != nc) {
    for (std::size_t k = 0; k < nn; ++k) {
      xs[k] /= sx;
      if (sy > 0.0) ys[k] /= sy;
    }
  }
  for (std::size_t k = 0; k < 4; ++k) xs[k] = std::max(xs[k], 1e-9);

  std::vector<double> ks(nn, 0.0), dks(nn, 0.0);
  if (SWKDRIVER(d, T, ps, xs, ys, ks, dks, request) != 0) return 1;
  for (std::size_t k = 0; k < nn; ++k) {
    K[pos[k]] = ratio * ks[k];
    if (request > 1) dKdT[pos[k]] = ratio * dks[k];
  }
  return 0;
}

}  // namespace kvalfug
