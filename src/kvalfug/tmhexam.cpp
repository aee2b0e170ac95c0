// TMHEXAM: the passes at T + h and T, the outer iteration between the
// association balance and the root of the associating fluid's cubic, and
// the results.
#include "kvalfug/tmhexam.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmvapproot.h"

namespace kvalfug {

namespace {

// The state one pass ends with.
struct Pass {
  double aa, bb, z, z1, o, ll, prod;
};

// The association constant group KP (mmHg^-5 times the pressure in mmHg to the fifth).
double kp_of(double t, double p) {
  const double ex = 8910.0 / t - 43.65 + 5.0 * std::log10(760.0 * p / 101.325);
  return ex > 35.0 ? 1e35 : std::pow(10.0, ex);
}

// z1 of the designated component when the fluid's Z - B is zb.
double monomer(double kp, double zb, bool above, double xa) {
  const double e = above ? std::log(kp) - 5.0 * std::log(zb) : std::log(kp) + 20.0;
  const double kz = e <= 85.19 ? kp / std::pow(zb, 5.0) : 1e37;
  double z1 = xa;
  int32_t iter = 0;
  TMVAPPROOT(kz, xa, 1e-6, z1, iter);
  return z1;
}

Pass one_pass(double a, double b, double t, double p, int32_t phase, double d1, double d2, double xa) {
  const double rt = kRgas * t, s = d1 + d2, pp = d1 * d2;
  Pass r{};
  r.aa = a * p / (rt * rt);
  r.bb = b * p / rt;
  const double aa = r.aa, bb = r.bb, kp = kp_of(t, p);
  double zg = std::fmax(phase == 1 ? bb + 1.0 : 1.1 * bb, 1e-4);
  double z = zg, z1 = xa, o = 1.0;
  int j = 0, k = 0;
  for (int rep = 0; rep <= 200; ++rep) {
    // Association step, keeping Zg inside (B, B + O).
    // After the eleventh correction of a kind the pass goes on without a new balance.
    for (;;) {
      z1 = monomer(kp, zg - bb, zg > bb, xa);
      o = (6.0 - 5.0 * xa) / (6.0 - 5.0 * z1);
      if (zg >= bb + o) {
        ++j;
        zg = std::fmax(std::pow(0.95, j) * (bb + o), 1.0000000001 * bb);
        if (j >= 11) break;
      } else if (zg <= bb) {
        ++k;
        zg = std::fmin(std::pow(1.05, k) * bb, 0.9999999999 * (bb + o));
        if (k >= 11) break;
      } else {
        break;
      }
    }
    if (p <= 1e-6 && phase == 1) {
      z = 1.0;
      break;
    }
    const double c2 = -(o + (1.0 + s) * bb), c1 = aa + bb * (s * o + (s + pp) * bb),
                 c0 = -bb * (aa + pp * bb * (bb + o));
    z = eos_cubic_root(c2, c1, c0, bb, aa, bb + o, aa * o, 1e-10, true, phase);
    if (!(std::fabs(z - zg) / zg > 1e-4) || rep == 200) break;
    zg = z;
  }
  r.z = z, r.z1 = z1, r.o = o;
  const bool vdw = std::fabs(s) < 1e-5 && std::fabs(pp) < 1e-5;
  r.ll = vdw ? -aa / z : aa / (bb * (d1 - d2)) * std::log((z - d1 * bb) / (z - d2 * bb));
  r.prod = (z - d1 * bb) * (z - d2 * bb);
  return r;
}

// ln phi of a pass, and G = sum x ln phi.
double lnphi_of(const Pass& ps, const EosMix& mix, std::span<const double> abar, double a, std::size_t n,
                std::size_t des, double xa, std::span<const double> x, std::span<double> lnphi) {
  double zb = ps.z - ps.bb;
  if (!(zb > 0.0)) zb = 1e-20;
  double g = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double xi = mix.bbar[i] / mix.b;
    const double di = 1.0 + abar[i] / a - xi;
    lnphi[i] = xi * (ps.z - ps.o) - std::log(zb) + ps.ll * di;
    if (i == des) lnphi[i] += std::log(ps.z1 * ps.o / xa);
    g += x[i] * lnphi[i];
  }
  return g;
}

}  // namespace

void TMHEXAM(const EosMix& mix, const CubicCall& call, CubicOut& out, int32_t designated, double xa,
             std::span<const double> x) {
  const std::size_t n = static_cast<std::size_t>(call.nc);
  const double t = call.t, p = call.p, d1 = call.d1, d2 = call.d2;
  KVCHECKPOS("TMHEXAM", "TEMPERATURE", t);
  KVCHECKPOS("TMHEXAM", "PRESSURE", p);
  KVCHECKPOS("TMHEXAM", "MIXTURE CO-VOLUME", mix.b);
  if (!(xa > 0.0 && xa <= 1.0)) KVFATAL("TMHEXAM", "ASSOCIATING COMPONENT FRACTION IS NOT IN (0, 1]");
  if (designated < 1 || designated > call.nc) KVFATAL("TMHEXAM", "ASSOCIATING COMPONENT POSITION OUT OF RANGE");
  if (!(d1 < 1.0 && d2 < 1.0) || (d1 == d2 && d1 != 0.0))
    KVFATAL("TMHEXAM", "EQUATION CONSTANTS D1, D2 ALLOW NO ROOT ABOVE THE CO-VOLUME");
  const std::size_t des = static_cast<std::size_t>(designated - 1);

  if (call.level >= 2) {
    // First pass at T + h with a and abar carried along by their slopes.
    const double h = call.phase == 1 ? 0.1 : -0.1;
    const double ah = mix.a + h * mix.dadt;
    if (n > static_cast<std::size_t>(kEosMaxComp)) KVFATAL("TMHEXAM", "TOO MANY COMPONENTS");
    std::array<double, kEosMaxComp> abh{};
    for (std::size_t i = 0; i < n; ++i) abh[i] = mix.abar[i] + h * mix.dabardt[i];
    const Pass ph = one_pass(ah, mix.b, t + h, p, call.phase, d1, d2, xa);
    lnphi_of(ph, mix, std::span<const double>(abh).first(n), ah, n, des, xa, x, out.dlnphidt);
    const Pass ps = one_pass(mix.a, mix.b, t, p, call.phase, d1, d2, xa);
    const double g = lnphi_of(ps, mix, mix.abar, mix.a, n, des, xa, x, out.lnphi);
    for (std::size_t i = 0; i < n; ++i) out.dlnphidt[i] = (out.dlnphidt[i] - out.lnphi[i]) / h;
    out.z = ps.z;
    const double v = xa, u = ps.z1, o = ps.o;
    const double qq = 5.0 * (v - u) * (5.0 - 20516.166 / t) * (6.0 - 5.0 * u) / (36.0 * v - 5.0 * u * v - 30.0 * u);
    const double w = -o * o * u * qq / (6.0 - 5.0 * v);
    const double hr = ps.z - 1.0 + (t * mix.dadt / mix.a - 1.0) * (ps.aa / ps.bb) * std::log(1.0 + ps.bb / ps.z) +
                      (1.0 - 6.0 * v / (5.0 * o * u)) * w;
    out.hr = hr;
    out.sr = hr - g + std::log(call.pref / p);
    if (call.level >= 3) {
      // CvR/R of the equation without the association term (as TMCUBIC, at b' = 0).
      const double zb = std::fmax(ps.z - ps.bb, 1e-20);
      const double aa = ps.aa, bb = ps.bb, z = ps.z, ll = ps.ll, prod = ps.prod;
      const double uu = mix.dadt / mix.a, ww = mix.dbdt / mix.b, xx = mix.d2bdt2 / mix.b, yy = mix.d2adt2 / mix.a;
      const double k = uu - ww - 1.0 / t, kt = yy - uu * uu - xx + ww * ww + 1.0 / (t * t);
      const double wz = bb / zb, azp = aa * z / prod;
      double dterm = 0.0;
      if (!(std::fabs(d1 + d2) < 1e-5 && std::fabs(d1 * d2) < 1e-5)) {
        const double e1 = z - d1 * bb, e2 = z - d2 * bb;
        dterm = aa * bb * ww * ww / (d1 - d2) * (d2 * d2 / (e2 * e2) - d1 * d1 / (e1 * e1));
      }
      const double cv = -t * t * (xx * wz + ww * ww * wz * wz + (k * k + kt) * ll - (2.0 * k * ww + xx) * azp + dterm) -
                        2.0 * t * (ww * wz + k * ll - ww * azp);
      const double pr = p / kRgas, a1 = mix.dadt, b1 = mix.dbdt;
      const double dpdt = (p / t) * ((o + o * pr * b1 / zb) / zb -
                                     (pr / prod) * (a1 / (kRgas * t) + aa * b1 * (d1 / (z - d1 * bb) + d2 / (z - d2 * bb)))) +
                          p * w / (t * zb);
      // dP/dv at constant T of the associating fluid, O following v through
      // the association balance (KZ = KP/(Z - B)^5 depends on v only).
      const double rt = kRgas * t, vol = z * rt / p, kp = kp_of(t, p);
      auto pres = [&](double vv) {
        const double zbv = (vv - mix.b) * p / rt;
        const double z1 = monomer(kp, zbv, zbv > 0.0, xa);
        const double ov = (6.0 - 5.0 * xa) / (6.0 - 5.0 * z1);
        return ov * rt / (vv - mix.b) - mix.a / ((vv - d1 * mix.b) * (vv - d2 * mix.b));
      };
      const double hv = 1e-6 * (vol - mix.b);
      const double dpdv = (pres(vol + hv) - pres(vol - hv)) / (2.0 * hv);
      out.cvr = cv;
      out.cpmcv = -t * dpdt * dpdt / (kRgas * dpdv);
      out.cpr = cv + out.cpmcv - 1.0;
    }
    return;
  }
  const Pass ps = one_pass(mix.a, mix.b, t, p, call.phase, d1, d2, xa);
  lnphi_of(ps, mix, mix.abar, mix.a, n, des, xa, x, out.lnphi);
  out.z = ps.z;
}

}  // namespace kvalfug
