// KCHAOS: K-values by the Chao-Seader and Grayson-Streed methods (codes 103,
// 104, 118, 119, 120), with the acentric-factor estimate of pseudo-components
// and the temperature-dependent water solubility parameter of code 120.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kvalfug/chaoseader.h"
#include "kvalfug/tmalpha.h"
#include "kvalfug/tmcubic.h"

namespace kvalfug {

namespace {

// Builds ln K from a pure-liquid term plus an activity term minus the vapour ln phi, and
// exponentiates only at the end. For code 120, KCHAOS first writes estimated acentric factors into
// the caller's data block, where the liquid term then reads them; estimate_omega gets them from a
// vapour-pressure fit and may solve a cubic through rk_lnphi. The work arrays lnphil and lnphiv
// carry the activity results first and the vapour results afterwards, so the order of the steps
// matters.
constexpr double kR = 8.314471;

// Single-component Redlich-Kwong ln phi of the saturated vapour at reduced
// A and B of the kernel (TMCUBIC with d1 = -1, d2 = 0).
double rk_lnphi(double aa, double bb, double t, double p, double pw, int32_t pseudo, double& zv) {
  // Inverts A = aP/(RT)^2 and B = bP/(RT) to get the dimensional a and b that the kernel takes.
  std::vector<double> abar{aa * kR * kR * t * t / p}, bbar{bb * kR * t / p}, dz(1), amat(1), bmat(1);
  EosMix mix;
  mix.a = abar[0];
  mix.b = bbar[0];
  mix.abar = abar;
  mix.bbar = bbar;
  mix.dabardt = dz;
  mix.dbbardt = dz;
  mix.amat = amat;
  mix.bmat = bmat;
  std::vector<double> lnphi(1);
  CubicOut out;
  out.lnphi = lnphi;
  int32_t flag = 0;
  TMCUBIC(mix, {.phase = 1, .level = 1, .nc = 1, .p = pw, .pref = 101.325, .d1 = -1.0, .d2 = 0.0, .t = t}, out,
          pseudo, flag);
  zv = out.z;
  return lnphi[0];
}

// Acentric factor of a pseudo-component from its boiling point and gravity.
double estimate_omega(const KChaosIn& in, std::size_t i, double v, double& zv) {
  const std::size_t n = static_cast<std::size_t>(in.nc);
  const double tc = in.rdata[3 * n + i], pc = in.rdata[4 * n + i];
  const double pp = 0.145037681 * in.p, tbr = 1.8 * in.tb[i], tcr = 1.8 * tc, trk = 1.8 * in.t,
               pcp = 0.145037681 * pc;
  const double tr = trk / tcr;
  const double rho = (in.mw[i] / v) * 2.205 / 35.32;
  // Edmister form: with pcp/14.696 = 10 and tcr/tbr = 1.5 it gives 0.42857 / 0.5 - 1 = -0.143.
  const double we = 0.4285714 * std::log10(pcp / 14.696) / (tcr / tbr - 1.0) - 1.0;
  if (tr >= 1.0) return we;
  const double trp = tr >= 0.9 ? 0.9 : tr, trkp = tr >= 0.9 ? 0.9 * tcr : trk;
  double tbp = tbr, l = 0.0;
  // l is the log10 of the vapour pressure in psi. Heavier components repeat the fit with a boiling
  // point corrected by the Watson factor kw, until it moves less than 0.05 or five passes are
  // done.
  for (int pass = 0; pass < 5; ++pass) {
    const double x = (tbp / trkp - 0.0002867 * tbp) / (748.1 - 0.2145 * tbp);
    l = x > 0.002831 ? 6.7848153 - x / 0.00027
                     : 5.32159 - 4615.5 * x + 2617454.0 * x * x - 1.601348e9 * std::pow(x, 3) +
                           4.326421e11 * std::pow(x, 4) - 5.257646e13 * std::pow(x, 5) +
                           2.274413e15 * std::pow(x, 6);
    l = std::max(l, -10.0);
    if (tbr <= 659.7) break;
    const double kw = std::pow(tbr, 0.3333333) / rho * 62.34409;
    double tb2 = tbr - (l - 1.167317) * 2.5 * (kw - 12.0);
    // The correction fades in between 659.7 and 859.7 degrees Rankine: at 759.7 the factor is 2.5
    // * 100 / 200 = 1.25.
    if (tbr < 859.7 && l > 1.167317) tb2 = tbr - (l - 1.167317) * (2.5 * (tbr - 659.7) / 200.0) * (kw - 12.0);
    tb2 = std::max(tb2, 1.8);
    if (std::fabs(tb2 - tbp) < 0.05) break;
    tbp = tb2;
  }
  const double ex = l - std::log10(pp);
  double r = pp * (ex > 30.0 ? 1e30 : std::pow(10.0, ex)) / pcp;
  // The floor keeps log10(r) finite below.
  r = std::max(r, 1e-10);
  double c = 0.0;
  if (r >= 2.65e-6) {
    const double b = 0.08664035 * r / trp, a = 4.933962448 * b / (trp * std::sqrt(trp));
    // At small a a short series replaces the cubic solution; 0.434294 turns ln into log10, as the
    // division by 2.302585 does.
    if (a < 0.02) {
      c = 0.434294 * (b - a);
      if (a > 0.002) c += 0.21747 * (3.0 * b - a) * a;
    } else {
      c = rk_lnphi(a, b, in.t, in.p, in.pw, in.pseudo_switch, zv) / 2.302585;
    }
  }
  // At saturation liquid and vapour fugacities are equal, so log phi = log nu0 + w log nu1 is
  // solved for w.
  double w = (c - (2.05135 - 2.10899 / trp - 0.19396 * trp * trp + 0.02282 * std::pow(trp, 3) - std::log10(r) +
                   (0.08852 - 0.00872 * trp * trp) * r + (0.00203 * trp - 0.00353) * r * r)) /
             (8.65808 * trp - 4.22393 - 1.2206 / trp - 3.15224 * std::pow(trp, 3) - 0.025 * r);
  // Blends towards the boiling-point value so w is continuous at the critical point: the weight is
  // 0 at tr = 0.9, 0.5 at 0.95 and 1 at 1.0.
  if (tr > 0.9) w += std::pow(std::sin(15.70796 * (tr - 0.9)), 2) * (we - w);
  return w;
}

}  // namespace

void KCHAOS(const KChaosIn& in, std::span<double> k, std::span<double> dkdt, std::span<double> dkdp, double& zv,
            const KChaosWork& w) {
  const int32_t nc = in.nc;
  const std::size_t n = static_cast<std::size_t>(nc);
  const int32_t d = in.deriv % 10, c = (in.deriv / 100) % 10;
  auto sec = [&](int s) { return in.rdata.subspan(static_cast<std::size_t>(s) * n, n); };
  std::span<double> delta = sec(6);
  double saved = 0.0;
  // Wraps to a huge index when waterpos is 0, so use it only after a waterpos check or when saved
  // is nonzero.
  const std::size_t iw = static_cast<std::size_t>(in.waterpos - 1);
  if (in.code == 120) {
    if (in.waterpos > 0) {
      if (in.x[iw] > 0.3) {
        delta = sec(7);
      } else if (std::fabs(delta[iw] - 23.3616) <= 0.0001 && 1.8 * in.t > 491.67) {
        saved = delta[iw];
        // At 300 K this gives 31.6 - 0.0163 * 540 = 22.798.
        delta[iw] = 31.6 - 0.0163 * (1.8 * in.t);
      }
    }
    for (std::size_t i = 0; i < n; ++i)
      if (in.libnum[i] < 1) sec(2)[i] = estimate_omega(in, i, sec(5)[i], zv);
  }
  int32_t st = 0;
  CSPHI0COEF(st, nc, in.p, in.t, k, dkdt, w.lnphil, w.lnphiv, sec(2), sec(4), sec(3), in.types,
             in.code == 120 ? 1 : 0);
  if (in.u <= 0) {
    for (std::size_t i = 0; i < n; ++i) {
      // Until here k and dkdt hold ln K and its temperature slope; the cap of 70 keeps the
      // exponential finite.
      const double lnk = dkdt[i];
      k[i] = std::exp(std::min(k[i], 70.0));
      dkdt[i] = k[i] * lnk;
      dkdp[i] = k[i] * dkdp[i];
    }
  } else {
    double one = 0.0;
    if (c > 0) {
      REGSOLACT(st, nc, nc, in.t, in.x, w.lnphil, w.lnphiv, w.dlngamx, delta, 6, sec(5));
    } else {
      REGSOLACT(st, 1, nc, in.t, in.x, w.lnphil, w.lnphiv, std::span<double>(&one, 1), delta, 6, sec(5));
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Must come before TMCUBIC, which overwrites both arrays.
      k[i] += w.lnphil[i];
      dkdt[i] += w.lnphiv[i];
    }
    const int32_t level = c > 0 ? 4 : (d > 0 ? 2 : 1);
    std::vector<int32_t> forms(n, 12);
    std::vector<double> sqrta(n), a(n), da(n), d2a(n), params(3 * n, 0.0);
    TMALPHA(sec(0), params, forms, level, 3, nc, in.t, sec(3), sqrta, a, da, d2a);
    std::vector<double> store(8 * n + 2 * n * n, 0.0);
    const std::span<double> sp(store);
    EosMix mix;
    mix.abar = sp.subspan(0, n);
    mix.dabardt = sp.subspan(n, n);
    mix.bbar = sp.subspan(2 * n, n);
    mix.dbbardt = sp.subspan(3 * n, n);
    mix.amat = sp.subspan(4 * n, n * n);
    mix.bmat = sp.subspan(4 * n + n * n, n * n);
    CSVAPMIX(sqrta, da, d2a, sec(1), level, nc, in.y, mix);
    std::fill(w.dlnphivp.begin(), w.dlnphivp.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    std::vector<double> dhrdn(n), dzdn(n);
    CubicOut out;
    out.lnphi = w.lnphil.first(n);
    out.dlnphidt = w.lnphiv.first(n);
    out.dlnphidp = w.dlnphivp.first(n);
    out.dlnphidn = w.dlnphivy.first(n * n);
    out.dhrdn = dhrdn;
    out.dzdn = dzdn;
    int32_t flag = 0;
    TMCUBIC(mix, {.phase = 1, .level = level, .nc = nc, .p = in.pw, .pref = 101.325, .d1 = -1.0, .d2 = 0.0,
                  .t = in.t},
            out, in.pseudo_switch, flag);
    zv = out.z;
    for (std::size_t i = 0; i < n; ++i) {
      k[i] = std::exp(std::min(k[i] - w.lnphil[i], 70.0));
      dkdt[i] = (dkdt[i] - w.lnphiv[i]) * k[i];
      dkdp[i] = (dkdp[i] - w.dlnphivp[i]) * k[i];
    }
  }
  // delta views the caller's data, so the temperature-dependent value must not remain there.
  if (saved != 0.0) delta[iw] = saved;
}

}  // namespace kvalfug
