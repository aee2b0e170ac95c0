// The polymer segment activity model (codes 409 and 514): segment numbers
// from the pure-liquid molar volumes, pair chi with the segment-size term.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "kvalfug/actdual.h"
#include "kvalfug/actfurther.h"
#include "propmethods/nodataline.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"

namespace kvalfug {

namespace {

// ln gamma of every component from fractions x, segment numbers r and the
// pair chi (upper triangle, (i, j) at j n + i), values or duals.
template <class S>
void polyseg_lng(std::size_t n, const std::vector<S>& x, const std::vector<S>& r, const std::vector<S>& chi,
                 std::vector<S>& lng) {
  using std::log;
  S sr = 0.0;
  for (std::size_t i = 0; i < n; ++i) sr += r[i] * x[i];
  std::vector<S> phi(n);
  // Dividing by sr makes the phi sum to 1 even when the x do not.
  for (std::size_t i = 0; i < n; ++i) phi[i] = r[i] * x[i] / sr;
  // Only the upper triangle holds chi here, so the indices are swapped for i > j.
  auto CHI = [&](std::size_t i, std::size_t j) { return i < j ? chi[j * n + i] : chi[i * n + j]; };
  auto G = [&](std::size_t i, std::size_t j) {
    const S u = 1.0 / r[i] - 1.0 / r[j];
    return 2.0 * CHI(i, j) + (2.0 / 15.0) * u * u;
  };
  // Each g is a pair term of the excess energy times its degree in phi less one, and each q below
  // is the slope of that term in phi_m. For the last term, of degree 4 with coefficient -1.611,
  // this gives -4.833 (3 x 1.611) here and -3.222 (2 x 1.611) in q4.
  S g1 = 0.0, g2 = 0.0, g3 = 0.0, g4 = 0.0, sphi = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    sphi += phi[j] / r[j];
    for (std::size_t i = 0; i < j; ++i) {
      const S c = CHI(i, j);
      g1 += G(i, j) * phi[i] * phi[j];
      g2 += 2.0 * (c / r[i]) * phi[i] * phi[j] * phi[j];
      g3 += 2.0 * (c / r[j]) * phi[i] * phi[i] * phi[j];
      g4 += -4.833 * c * c * phi[i] * phi[i] * phi[j] * phi[j];
    }
  }
  for (std::size_t m = 0; m < n; ++m) {
    S q1 = 0.0, q2 = 0.0, q3 = 0.0, q4 = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == m) continue;
      const S c = CHI(m, j);
      q1 += G(std::min(m, j), std::max(m, j)) * phi[j];
      // The terms with c/r are not symmetric in the pair, so the slope depends on whether m is its
      // lower or its higher index.
      if (j > m) {
        q2 += (c / r[m]) * phi[j] * phi[j];
        q3 += 2.0 * (c / r[j]) * phi[m] * phi[j];
      } else {
        q2 += 2.0 * (c / r[j]) * phi[j] * phi[m];
        q3 += (c / r[m]) * phi[j] * phi[j];
      }
      q4 += -3.222 * c * c * phi[m] * phi[j] * phi[j];
    }
    const S w = -sphi - g1 - g2 - g3 - g4 + q1 + q2 + q3 + q4;
    // r_m/sr equals phi_m/x_m, so the logarithm is finite at x_m = 0. A pure component has phi = 1
    // and r_m sphi = 1, which gives ln gamma = 0.
    lng[m] = log(r[m] / sr) + 1.0 + r[m] * w;
  }
}

}  // namespace

// Runs polyseg_lng on plain values for ln gamma, on duals carrying the T-slopes of r and chi for d
// ln gamma/dT, and, if asked, once per component for the composition derivatives. The temperature
// slope is written on every call.
void ACPOLYSEGK(int32_t nc, double t, std::span<const double> x, std::span<double> rdata, std::span<const double> rho,
                std::span<const double> drho, bool derivs_x, std::span<double> lng, std::span<double> dlngt,
                std::span<double> dlngx, double& gex, double& hex) {
  const std::size_t n = static_cast<std::size_t>(nc), n2 = n * n;
  const auto a = rdata.subspan(0, n2), b = rdata.subspan(n2, n2), c = rdata.subspan(2 * n2, n2),
             seg = rdata.subspan(3 * n2, n);
  std::vector<Dual> rt(n), chit(n2, Dual(0.0)), xt(n);
  std::vector<double> r(n), chi(n2, 0.0), lv(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = 1.0 / rho[i];
    // A density of 10 with factor 1 gives v = 0.1 and r = 5. The slope on the next line uses dv/dT
    // = -v^2 drho/dT.
    r[i] = seg[i] * v / 0.02;
    rt[i] = Dual(r[i], -seg[i] * v * v * drho[i] / 0.02);
    xt[i] = Dual(x[i]);
  }
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < j; ++i) {
      const std::size_t e = j * n + i;
      chi[e] = a[e] + b[e] / t + c[e] * std::log(t);
      chit[e] = Dual(chi[e], c[e] / t - b[e] / (t * t));
      // The results go into the lower triangles only, so the upper-triangle inputs survive for the
      // next call at another temperature.
      a[i * n + j] = chi[e];
      b[i * n + j] = chit[e].d;
    }
  std::vector<double> xv(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  polyseg_lng(n, xv, r, chi, lv);
  std::vector<Dual> ld(n);
  polyseg_lng(n, xt, rt, chit, ld);
  gex = 0.0;
  // H^E/RT^2 = -sum x d ln(gamma)/dT, not left 0: the liquid enthalpy of
  // an activity method takes it, and the segment parameters depend on T.
  hex = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    lng[i] = lv[i];
    dlngt[i] = ld[i].d;
    gex += x[i] * lv[i];
    hex -= x[i] * ld[i].d;
  }
  if (!derivs_x) {
    dlngx[0] = 0.0;
    return;
  }
  std::vector<Dual> rc(n), chic(n2);
  // r and chi get zero slopes here, so the passes below differentiate in x alone at fixed T.
  for (std::size_t i = 0; i < n; ++i) rc[i] = Dual(r[i]);
  for (std::size_t e = 0; e < n2; ++e) chic[e] = Dual(chi[e]);
  for (std::size_t j = 0; j < n; ++j) {
    // Seeding x_j with 1 and the others with 0 makes one pass yield the whole column j, with the
    // fractions not held to a sum of 1.
    for (std::size_t i = 0; i < n; ++i) xt[i] = Dual(x[i], i == j ? 1.0 : 0.0);
    polyseg_lng(n, xt, rc, chic, ld);
    for (std::size_t i = 0; i < n; ++i) dlngx[j * n + i] = ld[i].d;
  }
}

// Fetches the pure-liquid densities and their T-slopes at the call's temperature and passes them
// to ACPOLYSEGK, which turns them into segment numbers.
void ACPOLYSEG(ActModel& m) {
  const std::size_t n = static_cast<std::size_t>(m.nc);
  if (!propmethods::XPREADY(propmethods::kXpLiquidDensity)) {
    // No segment numbers without the liquid densities: the model does not
    // serve the request and leaves ln gamma 0.
    std::fill_n(m.lng.begin(), n, 0.0);
    std::fill_n(m.dlngt.begin(), n, 0.0);
    if (ktderv_x(m.ktderv) != 0) std::fill_n(m.dlngx.begin(), std::min(m.dlngx.size(), n * n), 0.0);
    m.gex = m.hex = 0.0;
    m.status = propmethods::kXpNoData;
    return;
  }
  std::vector<double> rho(n), drho(n);
  propmethods::XPCALC(propmethods::kXpLiquidDensity, propmethods::XPSETNUMBER(propmethods::kXpLiquidDensity), m.nc, 0,
                      1, 0, m.t, m.p, rho, drho);
  ACPOLYSEGK(m.nc, m.t, m.x, m.rdata, rho, drho, ktderv_x(m.ktderv) != 0, m.lng, m.dlngt, m.dlngx, m.gex, m.hex);
}

}  // namespace kvalfug
