// TMCUBIC: set-up, root, pseudo-root rule, and the results at every level.
#include "kvalfug/tmcubic.h"

#include <cmath>
#include <cstddef>

#include "kvalfug/eosdual.h"
#include "kvalfug/eospseudoroot.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

// The common terms of the results at Z: Z - B (floored at 1e-20), its
// logarithm, (Z - d1 B)(Z - d2 B), L, G^R/RT and S^R/R without ln(Pref/P);
// a1, b1 the temperature derivatives of a and b. Written once for the
// values (double) and for the temperature derivative of H^R/RT at a pseudo
// root (EosDual).
template <class N>
struct Departure {
  N zb, lnzb, prod, ll, gr, sr;
};
template <class N>
Departure<N> departure(const N& t, double p, const N& z, const N& a, const N& a1, const N& b, const N& b1, double d1,
                       double d2, bool vdw) {
  using std::log;
  Departure<N> r;
  const N rt = kRgas * t;
  const N aa = a * p / (rt * rt), bb = b * p / rt;
  r.zb = z - bb;
  if (!(value(r.zb) > 0.0)) r.zb = N(1e-20);
  r.lnzb = log(r.zb);
  r.prod = (z - d1 * bb) * (z - d2 * bb);
  r.ll = vdw ? -aa / z : aa / (bb * (d1 - d2)) * log((z - d1 * bb) / (z - d2 * bb));
  r.gr = z - 1.0 - r.lnzb + r.ll;
  const N u = a1 / a, w = b1 / b;
  r.sr = r.lnzb - t * r.ll * (u - w) - t * w * (bb / r.zb - z * aa / r.prod);
  return r;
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

  // The root, then the pseudo-root rule.
  const double a1 = level >= 2 ? mix.dadt : 0.0, b1 = level >= 2 ? mix.dbdt : 0.0;
  double z;
  PseudoRoot pseudo;
  if (p <= 1e-6 && call.phase == 1) {
    z = 1.0;
  } else {
    z = eos_cubic_root(c2, c1, c0, bb, aa, bb + 1.0, aa, 1e-15, false, call.phase);
    if (pseudo_switch == 0) {
      pseudo = eos_pseudo_root(call.phase, t, p, a, a1, b, b1, d1, d2, omegab, z, level >= 2 && level <= 4);
      if (pseudo.used) {
        z = pseudo.z;
        root_flag = 0;
      }
    }
  }

  // Results at the final Z. At a pseudo root Z is no root of the cubic: the
  // derivatives are those of the values returned, through the derivatives
  // of the pseudo-root construction.
  const Departure<double> dep = departure(t, p, z, a, a1, b, b1, d1, d2, vdw);
  const double zb = dep.zb, lnzb = dep.lnzb, prod = dep.prod, ll = dep.ll, gr = dep.gr;
  out.z = z;
  for (std::size_t i = 0; i < n; ++i) {
    const double xi = mix.bbar[i] / b;
    const double di = 1.0 + mix.abar[i] / a - xi;
    out.lnphi[i] = xi * (z - 1.0) - lnzb + ll * di + pseudo.lncorr;
  }
  if (level < 2 || level > 4) return;

  const double u = a1 / a, w = b1 / b;
  const double at = aa * (u - 2.0 / t), bt = bb * (w - 1.0 / t);
  const double fb = -(1.0 + s) * z * z + (s + 2.0 * (s + pp) * bb) * z - (aa + pp * bb * (2.0 + 3.0 * bb));
  const double fz = (3.0 * z + 2.0 * c2) * z + c1;
  const double dzdt = pseudo.used ? pseudo.zt : -(zb * at + fb * bt) / fz;
  const double dzdp = pseudo.used ? pseudo.zp : -(zb * aa + fb * bb) / (p * fz);
  out.dzdt = dzdt;
  out.dzdp = dzdp;
  for (std::size_t i = 0; i < n; ++i) {
    const double xi = mix.bbar[i] / b;
    const double di = 1.0 + mix.abar[i] / a - xi;
    const double ab = mix.abar[i] / a;
    out.dlnphidt[i] = (mix.dbbardt[i] / b - xi * w) * (z - 1.0) + xi * dzdt + (bt - dzdt) / zb +
                      di * (aa / bb) * (bb * dzdt - bt * z) / prod +
                      ll * (mix.dabardt[i] / a - ab * u - mix.dbbardt[i] / b + xi * w + di * (at / aa - bt / bb)) +
                      pseudo.ct;
    out.dlnphidp[i] = xi * dzdp + (bb / p - dzdp) / zb + di * (aa / prod) * (dzdp - z / p) + pseudo.cp;
  }
  out.sr = dep.sr + std::log(call.pref / p);
  out.hr = dep.sr + gr;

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
    if (pseudo.used) {
      // CpR/R = d(T HR/RT)/dT at constant P along the pseudo root;
      // (Cp - Cv)/R = (Z + T dZ/dT)^2/(Z - P dZ/dP) of its volume v(T, P);
      // CvR/R keeps CpR/R = CvR/R + (Cp - Cv)/R - 1.
      EosDual td = EosDual::seed(t, 0), zd(z), ad(a), a1d(a1), bd(b), b1d(b1);
      zd.d[0] = dzdt;
      ad.d[0] = a1;
      a1d.d[0] = mix.d2adt2;
      bd.d[0] = b1;
      b1d.d[0] = mix.d2bdt2;
      const Departure<EosDual> dd = departure(td, p, zd, ad, a1d, bd, b1d, d1, d2, vdw);
      const EosDual hr = dd.sr + dd.gr;
      out.cpr = hr.v + t * hr.d[0];
      out.cpmcv = (z + t * dzdt) * (z + t * dzdt) / (z - p * dzdp);
      out.cvr = out.cpr - out.cpmcv + 1.0;
    }
  }

  if (level == 4) {
    const double ia = 1.0 / a, ib = 1.0 / b, izb = 1.0 / zb, ap = aa / prod;
    for (std::size_t i = 0; i < n; ++i) {
      const double xi = mix.bbar[i] / b;
      const double zi = pseudo.used ? pseudo.za * (mix.abar[i] - a) + pseudo.zb * (mix.bbar[i] - b)
                                    : -(zb * aa * (mix.abar[i] / a - 1.0) + fb * bb * (xi - 1.0)) / fz;
      out.dzdn[i] = zi;
      // n d(G^R/RT)/dn_i + n d(S^R/R)/dn_i: the terms of n dL/dn_i =
      // L (abar_i/a - X_i) + (A/prod)(n dZ/dn_i - (X_i - 1) Z) and of n dZ/dn_i.
      out.dhrdn[i] = zi + ll * (mix.abar[i] / a - xi) + ap * (zi - (xi - 1.0) * z) -
                     t * ((mix.dabardt[i] / a - xi * u) * ll + (zi - (xi - 1.0) * z) * (aa / prod) * u);
    }
    // At a root of the cubic the matrix is symmetric and each element is
    // formed once; at a pseudo root it is not, and the liquid's correction
    // ln(P*/P) adds its own composition derivative to every row.
    for (std::size_t i = 0; i < n; ++i) {
      const double xi = mix.bbar[i] * ib;
      const double ai = mix.abar[i] * ia;
      const double di = 1.0 + ai - xi;
      const double* ma = mix.amat.data() + i;  // row i: element (i, j) at ma[j n]
      const double* mb = mix.bmat.data() + i;
      for (std::size_t j = 0; j < (pseudo.used ? n : i + 1); ++j) {
        const double xj = mix.bbar[j] * ib;
        const double aj = mix.abar[j] * ia;
        const double zj = out.dzdn[j];
        const double mbv = mb[j * n] * ib - xi * xj;
        const double v = (bb * xj - bb - zj) * izb + mbv * (z - 1.0) + xi * zj + di * ap * (zj - (xj - 1.0) * z) +
                         ll * (ma[j * n] * ia - aj * ai - mbv + di * (aj - xj));
        if (pseudo.used) {
          out.dlnphidn[j * n + i] = v + pseudo.ca * (mix.abar[j] - a) + pseudo.cb * (mix.bbar[j] - b);
        } else {
          out.dlnphidn[j * n + i] = v;
          out.dlnphidn[i * n + j] = v;
        }
      }
    }
  }
}

}  // namespace kvalfug
