// TMCUBIC: set-up, root, pseudo-root rule, and the results at every level.
#include "kvalfug/tmcubic.h"

#include <cmath>
#include <cstddef>

#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

// The isotherm P(v) of the equation and its first two volume derivatives.
struct Isotherm {
  double rt, a, b, d1, d2;
  double p(double v) const { return rt / (v - b) - a / ((v - d1 * b) * (v - d2 * b)); }
  double dpdv(double v) const {
    const double pr = (v - d1 * b) * (v - d2 * b);
    return -rt / ((v - b) * (v - b)) + a * (2.0 * v - d1 * b - d2 * b) / (pr * pr);
  }
  double d2pdv2(double v) const {
    const double pr = (v - d1 * b) * (v - d2 * b);
    const double g = 2.0 * v - d1 * b - d2 * b;
    return 2.0 * rt / ((v - b) * (v - b) * (v - b)) + a * (2.0 * pr - 2.0 * g * g) / (pr * pr * pr);
  }
  // Slopes in density: dP/drho = -v^2 dP/dv, d2P/drho2 = v^3 (2 dP/dv + v d2P/dv2).
  double dpdrho(double rho) const { const double v = 1.0 / rho; return -v * v * dpdv(v); }
  double d2pdrho2(double rho) const {
    const double v = 1.0 / rho;
    return v * v * v * (2.0 * dpdv(v) + v * d2pdv2(v));
  }
};

// Newton on dP/drho = target within [lo, hi]; at most 20 steps. For the
// liquid a slope above the target lowers hi, for the vapour it raises lo.
double slope_density(const Isotherm& iso, double rho, double lo, double hi, double target, bool liquid) {
  for (int k = 0; k < 20; ++k) {
    const double g = iso.dpdrho(rho) - target;
    const double step = g / iso.d2pdrho2(rho);
    if ((g > 0.0) == liquid)
      hi = rho;
    else
      lo = rho;
    double rn = rho - step;
    if (rn > hi)
      rn = (hi + rho) / 2.0;
    else if (rn < lo)
      rn = (lo + rho) / 2.0;
    const bool last = std::fabs(step / rho) <= 1e-6;
    rho = rn;
    if (last) break;
  }
  return rho;
}

}  // namespace

void TMCUBIC(const EosMix& mix, const CubicCall& call, CubicOut& out, int32_t pseudo_switch,
             int32_t& root_flag) {
  root_flag = 1;
  const int32_t level = call.level;
  const std::size_t n = static_cast<std::size_t>(call.nc);
  const double t = call.t, p = call.p, d1 = call.d1, d2 = call.d2;
  KVCHECKPOS("TMCUBIC", "TEMPERATURE", t);
  KVCHECKPOS("TMCUBIC", "PRESSURE", p);
  KVCHECKPOS("TMCUBIC", "MIXTURE CO-VOLUME", mix.b);
  if (!std::isfinite(mix.a) || (level >= 2 && !std::isfinite(mix.dadt)))
    KVFATAL("TMCUBIC", "MIXTURE ATTRACTION PARAMETER IS NOT A NUMBER");
  if (!(d1 < 1.0 && d2 < 1.0) || (d1 == d2 && d1 != 0.0))
    KVFATAL("TMCUBIC", "EQUATION CONSTANTS D1, D2 ALLOW NO ROOT ABOVE THE CO-VOLUME");

  const double rt = kRgas * t;
  const double a = mix.a, b = mix.b;
  const double aa = a * p / (rt * rt), bb = b * p / rt;
  const double s = d1 + d2, pp = d1 * d2;
  const double c2 = -(1.0 + bb * (1.0 + s));
  const double c1 = aa + s * bb + (s + pp) * bb * bb;
  const double c0 = -bb * (aa + pp * bb * (1.0 + bb));
  const bool vdw = std::fabs(s) < 1e-5 && std::fabs(pp) < 1e-5;
  double omegab = 0.0;
  if (vdw)
    omegab = 0.125;
  else if (std::fabs(pp) < 1e-5 && std::fabs(s + 1.0) < 1e-5)
    omegab = (std::cbrt(2.0) - 1.0) / 3.0;
  else if (std::fabs(s + 2.0) < 1e-5 && std::fabs(pp + 1.0) < 1e-5)
    omegab = 0.0777960739039;
  const double rhoc = omegab > 0.0 ? 3.0 / ((1.0 / omegab + s + 1.0) * b) : 0.0;

  // The root, then the pseudo-root rule.
  double z;
  double lncorr = 0.0;  // liquid pseudo-root correction ln(P*/P)
  if (p <= 1e-6 && call.phase == 1) {
    z = 1.0;
  } else {
    z = eos_cubic_root(c2, c1, c0, bb, aa, bb + 1.0, aa, 1e-15, false, call.phase);
    if (pseudo_switch == 0) {
      const Isotherm iso{rt, a, b, d1, d2};
      const double v = z * rt / p;
      const double vc = rhoc > 0.0 ? 1.0 / rhoc : 0.0;
      const double dpdvc = rhoc > 0.0 ? iso.dpdv(vc) : 0.0;
      const double slope_c = rhoc > 0.0 ? -vc * vc * dpdvc : 0.0;  // dP/drho at Vc
      const double slope = -v * v * iso.dpdv(v);
      const bool replace = (call.phase == 2 && rhoc > 0.0 && v > vc) ||
                           (call.phase == 1 && rhoc > 0.0 && v < vc && dpdvc > 0.0) || slope < 0.1 * rt;
      if (replace && call.phase == 2) {
        const double target = std::fmax(slope_c, 0.1 * rt);
        double rho = 0.6 / b + 0.4 * rhoc;
        for (int k = 0; k < 200 && iso.dpdrho(rho) < target; ++k) rho = (rho + 1.0 / b) / 2.0;
        const double rhos = slope_density(iso, rho, rhoc, 1.0 / b, target, true);
        const double ps = iso.p(1.0 / rhos);
        if (ps > 0.0) {
          const double rho0 = 0.7 * rhoc;
          const double w = target * (rhos - rho0);
          const double rhops = rho0 + (rhos - rho0) * std::exp((p - ps) / w);
          z = p / (rhops * rt);
          lncorr = std::log(ps / p);
          root_flag = 0;
        }
      } else if (replace && a > 0.0) {
        // (Without attraction the vapour continuation has no start: the root stays.)
        const double target = 0.1 * rt;
        double rho = 0.45 * rt / a;
        bool found = false;
        for (int k = 0; k < 10; ++k, rho /= 2.0)
          if (iso.d2pdrho2(rho) < 0.0) {
            found = true;
            break;
          }
        if (found) {
          const double rhos = slope_density(iso, rho, 0.0, rhoc, target, false);
          const double ps = iso.p(1.0 / rhos);
          const double rhom = (rhos + rhoc) / 2.0;
          const double dr = rhom - rhos;
          const double e2 = (dr * target - ps) / ((dr * ps) * (dr * ps));
          const double e1 = -2.0 * e2 * rhos - target / (ps * ps);
          const double e0 = ((2.0 * rhos - rhom) * e2 + target / (ps * ps)) * rhom;
          const double qq = e1 / e2;
          const double disc = qq * qq - 4.0 * (e0 - 1.0 / p) / e2;
          if (disc >= 0.0) {
            const double lo = std::fmin(rhos, rhom), hi = std::fmax(rhos, rhom);
            const double cand[2] = {-(qq + std::sqrt(disc)) / 2.0, (std::sqrt(disc) - qq) / 2.0};
            for (double r : cand)
              if (r > lo && r < hi) {
                z = p / (r * rt);
                root_flag = 0;
                break;
              }
          }
        }
      }
    }
  }

  // Results at the final Z.
  double zb = z - bb;
  if (!(zb > 0.0)) zb = 1e-20;
  const double lnzb = std::log(zb);
  const double prod = (z - d1 * bb) * (z - d2 * bb);
  const double ll = vdw ? -aa / z : aa / (bb * (d1 - d2)) * std::log((z - d1 * bb) / (z - d2 * bb));
  const double gr = z - 1.0 - lnzb + ll;
  out.z = z;
  for (std::size_t i = 0; i < n; ++i) {
    const double xi = mix.bbar[i] / b;
    const double di = 1.0 + mix.abar[i] / a - xi;
    out.lnphi[i] = xi * (z - 1.0) - lnzb + ll * di + lncorr;
  }
  if (level < 2 || level > 4) return;

  const double a1 = mix.dadt, b1 = mix.dbdt;
  const double u = a1 / a, w = b1 / b;
  const double at = aa * (u - 2.0 / t), bt = bb * (w - 1.0 / t);
  const double fb = -(1.0 + s) * z * z + (s + 2.0 * (s + pp) * bb) * z - (aa + pp * bb * (2.0 + 3.0 * bb));
  const double fz = (3.0 * z + 2.0 * c2) * z + c1;
  const double dzdt = -(zb * at + fb * bt) / fz;
  const double dzdp = -(zb * aa + fb * bb) / (p * fz);
  out.dzdt = dzdt;
  out.dzdp = dzdp;
  for (std::size_t i = 0; i < n; ++i) {
    const double xi = mix.bbar[i] / b;
    const double di = 1.0 + mix.abar[i] / a - xi;
    const double ab = mix.abar[i] / a;
    out.dlnphidt[i] = (mix.dbbardt[i] / b - xi * w) * (z - 1.0) + xi * dzdt + (bt - dzdt) / zb +
                      di * (aa / bb) * (bb * dzdt - bt * z) / prod +
                      ll * (mix.dabardt[i] / a - ab * u - mix.dbbardt[i] / b + xi * w + di * (at / aa - bt / bb));
    out.dlnphidp[i] = xi * dzdp + (bb / p - dzdp) / zb + di * (aa / prod) * (dzdp - z / p);
  }
  const double sr = lnzb - t * ll * (u - w) - t * w * (bb / zb - z * aa / prod);
  out.sr = sr + std::log(call.pref / p);
  out.hr = sr + gr;

  if (level >= 3) {
    // CvR/R = -T^2 d2F/dT2 - 2T dF/dT at constant v, F = A^R/RT
    // = -ln(1 - b/v) + L, exact also for a co-volume that depends on T.
    const double ww = bb / zb;
    const double x = mix.d2bdt2 / b, yy = mix.d2adt2 / a;
    const double k = u - w - 1.0 / t;                             // d ln(a/(bRT))/dT
    const double kt = yy - u * u - x + w * w + 1.0 / (t * t);       // dk/dT
    const double azp = aa * z / prod;
    double dterm = 0.0;
    if (!vdw) {
      const double e1 = z - d1 * bb, e2 = z - d2 * bb;
      dterm = aa * bb * w * w / (d1 - d2) * (d2 * d2 / (e2 * e2) - d1 * d1 / (e1 * e1));
    }
    const double cv = -t * t * (x * ww + w * w * ww * ww + (k * k + kt) * ll - (2.0 * k * w + x) * azp + dterm) -
                      2.0 * t * (w * ww + k * ll - w * azp);
    const double pr = p / kRgas;
    const double dpdt = (p / t) * ((1.0 + pr * b1 / zb) / zb -
                                   (pr / prod) * (a1 / rt + aa * b1 * (d1 / (z - d1 * bb) + d2 / (z - d2 * bb))));
    const double g = (p * p / rt) * (1.0 / (zb * zb) - aa * (2.0 * z - s * bb) / (prod * prod));
    const double cpmcv = t * dpdt * dpdt / (kRgas * g);
    out.cvr = cv;
    out.cpmcv = cpmcv;
    out.cpr = cv + cpmcv - 1.0;
  }

  if (level == 4) {
    for (std::size_t i = 0; i < n; ++i) {
      const double xi = mix.bbar[i] / b;
      const double zi = -(zb * aa * (mix.abar[i] / a - 1.0) + fb * bb * (xi - 1.0)) / fz;
      out.dzdn[i] = zi;
      out.dhrdn[i] = out.lnphi[i] - gr + (zi - bb * (xi - 1.0)) / zb -
                     t * ((mix.dabardt[i] / a - xi * u) * ll + (zi - (xi - 1.0) * z) * (aa / prod) * u);
    }
    const double ia = 1.0 / a, ib = 1.0 / b, izb = 1.0 / zb, ap = aa / prod;
    for (std::size_t i = 0; i < n; ++i) {
      const double xi = mix.bbar[i] * ib;
      const double ai = mix.abar[i] * ia;
      const double di = 1.0 + ai - xi;
      const double* ma = mix.amat.data() + i;  // row i: element (i, j) at ma[j n]
      const double* mb = mix.bmat.data() + i;
      for (std::size_t j = 0; j <= i; ++j) {
        const double xj = mix.bbar[j] * ib;
        const double aj = mix.abar[j] * ia;
        const double zj = out.dzdn[j];
        const double mbv = mb[j * n] * ib - xi * xj;
        const double v = (bb * xj - bb - zj) * izb + mbv * (z - 1.0) + xi * zj + di * ap * (zj - (xj - 1.0) * z) +
                         ll * (ma[j * n] * ia - aj * ai - mbv + di * (aj - xj));
        out.dlnphidn[j * n + i] = v;
        out.dlnphidn[i * n + j] = v;
      }
    }
  }
}

}  // namespace kvalfug
