// Correlation equation forms 30 to 48: forms in the reduced temperature
// (heat of vaporization, liquid density, surface tension, vapour pressure
// of the Wagner kind) and two logarithmic forms. Derivatives are dy/dT in
// the entry's own unit: a form written in theta is carried to T by
// dtheta/dT = a1.
#include <algorithm>
#include <cmath>

#include "propmethods/xpforms.h"

namespace propmethods {

namespace {

// Forms 47 and 48: Wagner's vapour-pressure equation with the exponents of
// the third and fourth terms; Pc exp(F S / Tr) in kPa whatever the
// conversion factor.
void wagner(const XpArgs& a, double e3, double e4, double& y, double& d) {
  const double tr = a.tr(), tau = 1.0 - tr;
  if (tau < 1e-4) {
    y = 0.0;
    d = 0.0;
    return;
  }
  const double s = a.c(1) * tau + a.c(2) * std::pow(tau, 1.5) + a.c(3) * std::pow(tau, e3) + a.c(4) * std::pow(tau, e4);
  const double ds = a.c(1) + 1.5 * a.c(2) * std::sqrt(tau) + e3 * a.c(3) * std::pow(tau, e3 - 1.0) +
                    e4 * a.c(4) * std::pow(tau, e4 - 1.0);
  y = a.f.pc * std::exp(xpclamp(a.lf * s / tr)) / a.f.cvf;
  d = -y * a.lf * (s / tr + ds) / (a.u.a3 * a.th);
}

// Form 41: a series in u = C / (theta' + C), C the last coefficient and
// theta' = a3 theta.
void form41(const XpArgs& a, double& y, double& d) {
  const int n = a.f.n;
  const double cc = a.c(n), v = a.u.a3 * a.th + cc, u = cc / v;
  y = a.c(1);
  double dy = 0.0;
  if (n >= 3) {
    y += a.c(2) / u;
    dy -= a.c(2) / (u * u);
  }
  if (n >= 4) {
    y += a.c(3) / a.lf * std::log(u);
    dy += a.c(3) / (a.lf * u);
  }
  double uk = 1.0;
  for (int k = 1; k <= n - 4; ++k) {
    dy += k * a.c(k + 3) * uk;
    uk *= u;
    y += a.c(k + 3) * uk;
  }
  // du/dT = a1 du/dtheta = -a1 a3 C / v^2 = -C / v^2.
  d = n >= 3 ? -cc / (v * v) * dy : 0.0;
}

// Form 46: the integral of a heat capacity in tau (the liquid heat capacity
// of the DIPPR kind); c1 the value at the critical point.
void form46(const XpArgs& a, double& y, double& d) {
  const double tau = 1.0 - a.tr();
  if (tau < 1e-4) {
    y = 0.0;
    d = 0.0;
    return;
  }
  const double A = a.c(2), B = a.c(3), C = a.c(4), E = a.c(5);
  const double t2 = tau * tau, t3 = t2 * tau, t4 = t3 * tau, t5 = t4 * tau;
  const double s = A * A * std::log(tau) + B * tau - A * C * t2 - C * C * t4 / 12.0 - A * E * t3 / 3.0 -
                   C * E * t5 / 10.0 - E * E * t5 * tau / 30.0;
  y = a.c(1) - a.u.a3 * a.f.tc * s;
  d = A * A / tau + B - 2.0 * A * C * tau - C * C * t3 / 3.0 - A * E * t2 - C * E * t4 / 2.0 - E * E * t5 / 5.0;
}

}  // namespace

XpFormKind xpforms_high(int32_t form, const XpArgs& a, double& y, double& d) {
  const int n = a.f.n;
  const double tc = a.f.tc, tr = a.tr(), tau = 1.0 - tr, a1 = a.u.a1;
  switch (form) {
    case 30: {
      if (tau <= 1e-4) {
        y = 0.0;
        d = 0.0;
      } else {
        const double c = n >= 3 ? a.c(3) : 0.0, tp = std::pow(tau, a.c(2));
        y = a.c(1) * tp * (1.0 + c * tau);
        d = -a.c(1) * tp * (c + a.c(2) * (1.0 + c * tau) / tau) / (a.u.a3 * tc);
      }
      return XpFormKind::evaluated;
    }
    case 32: {
      if (tau <= 1e-4) {
        y = a.c(1);
        d = 0.0;
      } else {
        const double c = n >= 3 ? a.c(3) : 0.0, e = n >= 4 ? a.c(4) : 0.0, g = n >= 5 ? a.c(5) : 0.0;
        const double t13 = std::cbrt(tau);
        y = a.c(1) + a.c(2) * std::pow(tau, 0.35) + c * t13 * t13 + e * tau + g * tau * t13;
        d = -(0.35 * a.c(2) * std::pow(tau, -0.65) + 2.0 / 3.0 * c / t13 + e + 4.0 / 3.0 * g * t13) / (a.u.a3 * tc);
      }
      return XpFormKind::evaluated;
    }
    case 33: {
      const double u = 1.0 / tr, q = a.c(1) + u * (a.c(2) + u * (a.c(3) + u * a.c(4)));
      const double st = std::sqrt(tr);
      y = st / q;
      d = a1 * (0.5 / (tc * st) + y * (a.c(2) + 2.0 * a.c(3) * u + 3.0 * a.c(4) * u * u) * u / a.th) / q;
      return XpFormKind::evaluated;
    }
    case 34: {
      if (tau <= 1e-4) {
        y = a.c(1);
        d = 0.0;
      } else {
        const double t = std::cbrt(tau);
        y = a.c(1) * (1.0 + t * (a.c(2) + t * (a.c(3) + t * a.c(4))));
        d = -a.c(1) * (a.c(2) + 2.0 * a.c(3) * t + 3.0 * a.c(4) * t * t) / (3.0 * t * t * a.u.a3 * tc);
      }
      return XpFormKind::evaluated;
    }
    case 35: {
      const double tp = std::max(tau, 1e-4);
      double sum = 0.0, dsum = 0.0, tk = 1.0;
      for (int i = 3; i <= n; ++i) {
        dsum += (i - 2) * a.c(i) * tk;
        tk *= tp;
        sum += a.c(i) * tk;
      }
      const double logterm = n >= 2 ? a.c(2) / a.lf * std::log(tp) : 0.0;
      y = kGasConstant * tc * (a.c(1) - logterm - sum);
      d = n >= 2 ? a1 * kGasConstant * (a.c(2) / (a.lf * tp) + dsum) : 0.0;
      return XpFormKind::evaluated;
    }
    case 36: {
      if (tau <= 1e-4) {
        y = 0.0;
        d = 0.0;
      } else {
        const double t = std::cbrt(tau), t5 = tau * tau * tau * tau * tau;
        y = kGasConstant * tc *
            (a.c(1) * t + a.c(2) * t * t + a.c(3) * tau + a.c(4) * tau * tau + a.c(5) * t5 * tau);
        d = -a1 * kGasConstant / 3.0 *
            (a.c(1) / (t * t) + 2.0 * a.c(2) / t + 3.0 * a.c(3) + 6.0 * a.c(4) * tau + 18.0 * a.c(5) * t5);
      }
      return XpFormKind::evaluated;
    }
    case 41:
      form41(a, y, d);
      return XpFormKind::evaluated;
    case 42: {
      const double t = a.t, dd = std::max(a.c(8) - t, 1e-4);
      double p = 0.0, dp = 0.0;
      for (int i = 6; i >= 1; --i) {
        dp = dp * t + p;
        p = p * t + a.c(i);
      }
      y = p + a.c(7) / a.lf * std::log(dd);
      d = -a.c(7) / (a.lf * dd) + dp;
      return XpFormKind::evaluated;
    }
    case 43: {
      const double r = (tc - a.th) / (tc - a.f.tb);
      if (r > 1e-4) {
        y = n == 1 ? a.c(1) : a.c(1) * std::pow(r, a.c(2));
        d = n >= 2 ? a1 * y * a.c(2) / (a.th - tc) : 0.0;
      } else {
        y = 0.0;
        d = 0.0;
      }
      return XpFormKind::evaluated;
    }
    case 46:
      form46(a, y, d);
      return XpFormKind::evaluated;
    case 47:
      wagner(a, 3.0, 6.0, y, d);
      return XpFormKind::evaluated;
    case 48:
      wagner(a, 2.5, 5.0, y, d);
      return XpFormKind::evaluated;
    case 31:
    case 28:
    case 29:
      return XpFormKind::notimplemented;
    default:
      return XpFormKind::undefined;
  }
}

}  // namespace propmethods
