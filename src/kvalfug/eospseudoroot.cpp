// The pseudo-root rule of the cubic kernel: the test, the liquid and vapour
// continuations, and their derivatives by the same formulas on EosDual.
#include "kvalfug/eospseudoroot.h"

#include <cmath>
#include <type_traits>

#include "kvalfug/eosdual.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

// The isotherm P(v) of the equation and its first two volume derivatives,
// for values (N = double) and derivatives (N = EosDual).
template <class N>
struct Isotherm {
  N rt, a, b;
  double d1, d2;
  N p(const N& v) const { return rt / (v - b) - a / ((v - d1 * b) * (v - d2 * b)); }
  N dpdv(const N& v) const {
    const N pr = (v - d1 * b) * (v - d2 * b);
    return -rt / ((v - b) * (v - b)) + a * (2.0 * v - d1 * b - d2 * b) / (pr * pr);
  }
  N d2pdv2(const N& v) const {
    const N pr = (v - d1 * b) * (v - d2 * b);
    const N g = 2.0 * v - d1 * b - d2 * b;
    return 2.0 * rt / ((v - b) * (v - b) * (v - b)) + a * (2.0 * pr - 2.0 * g * g) / (pr * pr * pr);
  }
  // Slopes in density: dP/drho = -v^2 dP/dv, d2P/drho2 = v^3 (2 dP/dv + v d2P/dv2).
  N dpdrho(const N& rho) const {
    const N v = 1.0 / rho;
    return -(v * v) * dpdv(v);
  }
  N d2pdrho2(const N& rho) const {
    const N v = 1.0 / rho;
    return v * v * v * (2.0 * dpdv(v) + v * d2pdv2(v));
  }
};

// Critical density estimate rhoc = 3/((1/Omega_b + d1 + d2 + 1) b), 0 without Omega_b.
template <class N>
N critical_density(double omegab, double s, const N& b) {
  return omegab > 0.0 ? 3.0 / ((1.0 / omegab + s + 1.0) * b) : N(0.0);
}

// Newton on dP/drho = target within [lo, hi]; at most 20 steps. For the
// liquid a slope above the target lowers hi, for the vapour it raises lo.
double slope_density(const Isotherm<double>& iso, double rho, double lo, double hi, double target, bool liquid) {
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

// The choices the values made, which the derivatives follow.
struct Path {
  bool liquid = false;
  bool critical_slope = false;  // liquid: the target is dP/drho at Vc, not 0.1 R T
  double rhos = 0.0;            // the density where the slope meets the target
};

// z and lncorr of the continuation, for values (double) or derivatives
// (EosDual); false when it gives no pseudo density (the root of the cubic
// then stays). For derivatives the slope density rho* takes one more Newton
// step from its converged value, which leaves the value and gives rho*'s
// derivatives as those of the root of dP/drho(rho*) = target.
template <class N>
bool continuation(const Path& path, const N& t, const N& p, const N& a, const N& b, double d1, double d2,
                  double omegab, N& z, N& lncorr) {
  using std::exp, std::log, std::sqrt;
  const N rt = kRgas * t;
  const Isotherm<N> iso{rt, a, b, d1, d2};
  const N rhoc = critical_density(omegab, d1 + d2, b);
  const N target = path.critical_slope ? iso.dpdrho(rhoc) : 0.1 * rt;
  N rhos = path.rhos;
  if constexpr (!std::is_same_v<N, double>) rhos = rhos - (iso.dpdrho(rhos) - target) / iso.d2pdrho2(rhos);
  const N ps = iso.p(1.0 / rhos);
  if (path.liquid) {
    // The isotherm continued below rho* as P* + w ln((rho - rho0)/(rho* - rho0)),
    // of slope w/(rho* - rho0) = target at rho*.
    if (!(value(ps) > 0.0)) return false;
    const N rho0 = 0.7 * rhoc;
    const N w = target * (rhos - rho0);
    const N rho = rho0 + (rhos - rho0) * exp((p - ps) / w);
    z = p / (rho * rt);
    lncorr = log(ps / p);
    return true;
  }
  // The reciprocal pressure continued above rho* as e2 rho^2 + e1 rho + e0:
  // P* and the slope target at rho*, 0 at rhom.
  const N rhom = (rhos + rhoc) / 2.0;
  const N dr = rhom - rhos;
  const N e2 = (dr * target - ps) / ((dr * ps) * (dr * ps));
  const N e1 = -2.0 * e2 * rhos - target / (ps * ps);
  const N e0 = ((2.0 * rhos - rhom) * e2 + target / (ps * ps)) * rhom;
  const N q = e1 / e2;
  const N disc = q * q - 4.0 * (e0 - 1.0 / p) / e2;
  if (!(value(disc) >= 0.0)) return false;
  const double lo = std::fmin(value(rhos), value(rhom)), hi = std::fmax(value(rhos), value(rhom));
  for (const N& rho : {N(-(q + sqrt(disc)) / 2.0), N((sqrt(disc) - q) / 2.0)})
    if (value(rho) > lo && value(rho) < hi) {
      z = p / (rho * rt);
      lncorr = N(0.0);
      return true;
    }
  return false;
}

}  // namespace

PseudoRoot eos_pseudo_root(int32_t phase, double t, double p, double a, double dadt, double b, double dbdt, double d1,
                           double d2, double omegab, double zroot, bool derivatives) {
  PseudoRoot r;
  const double rt = kRgas * t;
  const Isotherm<double> iso{rt, a, b, d1, d2};
  const double rhoc = critical_density(omegab, d1 + d2, b);
  const double v = zroot * rt / p;
  const double vc = rhoc > 0.0 ? 1.0 / rhoc : 0.0;
  const double dpdvc = rhoc > 0.0 ? iso.dpdv(vc) : 0.0;
  const double slope_c = rhoc > 0.0 ? -vc * vc * dpdvc : 0.0;  // dP/drho at Vc
  const double slope = -v * v * iso.dpdv(v);
  const bool replace = (phase == 2 && rhoc > 0.0 && v > vc) || (phase == 1 && rhoc > 0.0 && v < vc && dpdvc > 0.0) ||
                       slope < 0.1 * rt;
  if (!replace) return r;
  Path path;
  path.liquid = phase == 2;
  if (path.liquid) {
    path.critical_slope = slope_c > 0.1 * rt;
    const double target = std::fmax(slope_c, 0.1 * rt);
    double rho = 0.6 / b + 0.4 * rhoc;
    for (int k = 0; k < 200 && iso.dpdrho(rho) < target; ++k) rho = (rho + 1.0 / b) / 2.0;
    path.rhos = slope_density(iso, rho, rhoc, 1.0 / b, target, true);
  } else {
    // Without attraction the vapour continuation has no start: the root stays.
    if (!(a > 0.0)) return r;
    double rho = 0.45 * rt / a;
    bool found = false;
    for (int k = 0; k < 10; ++k, rho /= 2.0)
      if (iso.d2pdrho2(rho) < 0.0) {
        found = true;
        break;
      }
    if (!found) return r;
    path.rhos = slope_density(iso, rho, 0.0, rhoc, 0.1 * rt, false);
  }
  if (!continuation(path, t, p, a, b, d1, d2, omegab, r.z, r.lncorr)) return r;
  r.used = true;
  if (!derivatives) return r;
  // Directions: 0 temperature (a and b moving with it), 1 a, 2 b, 3 pressure.
  EosDual td = EosDual::seed(t, 0), ad = EosDual::seed(a, 1), bd = EosDual::seed(b, 2);
  ad.d[0] = dadt;
  bd.d[0] = dbdt;
  EosDual z, c;
  continuation(path, td, EosDual::seed(p, 3), ad, bd, d1, d2, omegab, z, c);
  r.zt = z.d[0], r.za = z.d[1], r.zb = z.d[2], r.zp = z.d[3];
  r.ct = c.d[0], r.ca = c.d[1], r.cb = c.d[2], r.cp = c.d[3];
  return r;
}

}  // namespace kvalfug
