// Correlation equation forms 1 to 27: polynomials and Chebyshev series,
// vapour-pressure, density and heat-capacity forms, the implicit Antoine
// form and the kinetic-theory viscosity. Derivatives are dy/dT in the
// entry's own unit throughout, so that the frame's division by a1 gives
// them per kelvin whatever the unit.
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "propmethods/xpforms.h"

namespace propmethods {

namespace {

// sum c(first + i) x^i for i = 0..count-1 and its derivative, by Horner's rule.
void horner(const XpArgs& a, int first, int count, double x, double& p, double& dp) {
  p = 0.0;
  dp = 0.0;
  for (int i = first + count - 1; i >= first; --i) {
    // dp must be updated before p, because it needs p of the previous step. Coefficients 2, 3, 4
    // at x = 2 give p = 4, 11, 24 and dp = 0, 4, 19.
    dp = dp * x + p;
    p = p * x + a.c(i);
  }
}

// The Chebyshev series c1 C0(x) + ... + cN C(N-1)(x) of x = (2T - TMAX -
// TMIN) / (TMAX - TMIN) and its derivative by T.
void chebyshev(const XpArgs& a, double& p, double& dp) {
  const double span = a.f.tmax - a.f.tmin;
  // Maps TMIN to -1 and TMAX to 1, so the limits must differ: between 200 and 400, T = 350 gives x
  // = 0.5.
  const double x = (2.0 * a.t - a.f.tmax - a.f.tmin) / span;
  double c0 = 1.0, c1 = x, d0 = 0.0, d1 = 1.0;
  p = 0.0;
  dp = 0.0;
  for (int k = 1; k <= a.f.n; ++k) {
    p += a.c(k) * c0;
    dp += a.c(k) * d0;
    // The recurrence C(k+1) = 2x C(k) - C(k-1), and the same differentiated by x; the factor 2 /
    // span after the loop turns the slope into one by T.
    const double c2 = 2.0 * x * c1 - c0, d2 = 2.0 * c1 + 2.0 * x * d1 - d0;
    c0 = c1;
    c1 = c2;
    d0 = d1;
    d1 = d2;
  }
  dp *= 2.0 / span;
}

// Forms 3 and 4: the polynomial c1 .. c(N-2) in X with X' = dX/dT.
void powerseries(const XpArgs& a, double x, double dxdt, double& y, double& d) {
  double p = 0.0, dp = 0.0;
  horner(a, 1, a.f.n - 2, x, p, dp);
  y = p;
  // The last two coefficients shape X and are not part of the polynomial; with N = 3 only the
  // constant c1 is left, so the slope is 0 whatever dX/dT is.
  d = a.f.n - 2 <= 1 ? 0.0 : dp * dxdt;
}

// Form 21 with seven coefficients: ln Y = z + b Y, solved by a start value
// and Newton steps on g(Y) = ln Y / F - a Y - L.
double implicitantoine(double z, double a, double b, double lf, double l) {
  if (a == 0.0) return std::exp(xpclamp(z));
  // The search below exp(-60): thirds until ln Y - b Y falls below z.
  const auto search = [&](bool floor, bool& found) {
    double y = std::exp(-60.0);
    for (int k = 0; k < 50; ++k) {
      if (std::log(y) - b * y < z) {
        found = true;
        return y;
      }
      y /= 3.0;
      if (floor && y <= 1e-30) break;
    }
    found = false;
    return y;
  };
  double y = 0.0;
  bool refine = true;
  if (a > 0.0) {
    // For b > 0, ln Y - b Y peaks at Y = 1/b with the value -(ln b + 1). A z above the peak has no
    // solution, so the peak's Y is returned; b = 0.01 gives Y = 100 from z = 3.605 up.
    if (z >= -(std::log(b) + 1.0)) return 1.0 / b;
    if (z < -60.0) {
      y = search(true, refine);
    } else {
      // As b Y is positive, exp(z) lies below the smaller root, and Newton's steps climb to that
      // root rather than the one beyond 1/b.
      y = std::exp(std::min(z, 60.0));
    }
  } else if (l > 0.0) {
    // Start value from replacing ln Y by (Y - 1/Y) / 2, which leaves a quadratic in Y; b < 0 here
    // keeps the divisor and the root positive.
    y = (z + std::sqrt(z * z + 1.0 - 2.0 * b)) / (1.0 - 2.0 * b);
  } else {
    // With z <= 0 and b < 0 the root lies below 1, so putting Y = 1 into b Y gives a start at or
    // below it.
    const double s = z + b;
    if (s >= -60.0) {
      y = std::exp(s);
    } else {
      y = search(false, refine);
    }
  }
  // A search that ran out leaves refine false, and its last small Y is the answer without Newton
  // steps.
  if (!refine) return y;
  for (int k = 0; k < 20; ++k) {
    const double g = std::log(y) / lf - a * y - l;
    // The divisor is g'(Y) = 1 / (F Y) - a. Steps stop at a relative change of 1e-7, or after 20
    // with the last Y.
    const double next = y - g / (1.0 / (lf * y) - a);
    if (std::abs(y - next) <= 1e-7 * y) return y;
    y = next;
  }
  return y;
}

void form21(const XpArgs& a, double& y, double& d) {
  const int n = a.f.n;
  const double t = a.t, c3 = n >= 3 ? a.c(3) : 0.0;
  double l = a.c(1) + a.c(2) / (t + c3), dl = -a.c(2) / ((t + c3) * (t + c3));
  if (n >= 4) {
    l += a.c(4) * t;
    dl += a.c(4);
  }
  if (n >= 5) {
    l += a.c(5) * t * t;
    dl += 2.0 * a.c(5) * t;
  }
  if (n >= 6) {
    // A negligible c6 skips the logarithm, since a negative T in the entry's own unit would turn L
    // into NaN even with c6 = 0.
    if (std::abs(a.c(6)) > 2e-35) l += a.c(6) * std::log(t);
    dl += a.c(6) / t;
  }
  const double z = a.lf * l;
  if (n != 7) {
    y = std::exp(xpclamp(z));
    d = a.lf * y * dl;
    return;
  }
  const double c7 = a.c(7), coef = c7 / (t * t);
  y = implicitantoine(z, coef, a.lf * coef, a.lf, l);
  // Implicit differentiation of ln Y = F (L + c7 Y / T^2), multiplied through by T^2. The divisor
  // vanishes where Y = 1/b, hence its floor of 1e-10.
  d = a.lf * y * t * t * (dl - 2.0 * c7 * y / (t * t * t)) / std::max(t * t - a.lf * c7 * y, 1e-10);
}

// Form 26: dilute-gas viscosity from kinetic theory.
void form26(const XpArgs& a, double& y, double& d) {
  const double t = a.t, s = 2.669e-6 * std::sqrt(a.c(1) * t), ts = t / a.c(3);
  const double delta = a.f.n >= 4 ? a.c(4) : 0.0;
  const double e1 = std::exp(-0.7732 * ts), e2 = std::exp(-2.43787 * ts);
  const double omega = 1.1645 * std::pow(ts, -0.14874) + 0.52487 * e1 + 2.16178 * e2 + 0.2 * delta * delta / ts;
  // Derivative of omega by ts. Its constants are products of those above (1.1645 x 0.14874 =
  // 0.17320773), so both lines must change together.
  const double domega = -0.17320773 * std::pow(ts, -1.14874) - 0.405829484 * e1 - 5.2701386086 * e2 -
                        0.2 * delta * delta / (ts * ts);
  const double s2 = a.c(2) * a.c(2);
  y = s / (s2 * omega);
  d = s / (2.0 * t * s2 * omega) - s * domega / (a.c(3) * s2 * omega * omega);
}

}  // namespace

double xpclamp(double z) { return std::clamp(z, -60.0, 60.0); }

XpFormKind xpforms_low(int32_t form, const XpArgs& a, double& y, double& d) {
  const int n = a.f.n;
  const double t = a.t, tc = a.f.tc;
  switch (form) {
    case 1:
      horner(a, 1, n, t, y, d);
      return XpFormKind::evaluated;
    case 2:
      chebyshev(a, y, d);
      return XpFormKind::evaluated;
    case 3: {
      const double x = std::pow(t / a.c(n - 1), a.c(n));
      powerseries(a, x, a.c(n) * x / t, y, d);
      return XpFormKind::evaluated;
    }
    case 4: {
      // The entry's critical temperature c(N-1), in its own unit, in kelvin.
      const double tck = a.u.a1 * a.c(n - 1) + a.u.a2, tau = 1.0 - a.th / tck;
      // At or above the critical temperature the value stays at c1; a negative tau could not be
      // raised to a fractional power.
      if (tau <= 1e-4) {
        y = a.c(1);
        d = 0.0;
      } else {
        const double x = std::pow(tau, a.c(n));
        powerseries(a, x, -a.c(n) * x * a.u.a1 / (tck * tau), y, d);
      }
      return XpFormKind::evaluated;
    }
    case 5: {
      const double tp = std::pow(t, a.c(2)), q = a.c(3) + t;
      y = a.c(1) * tp / q;
      d = a.c(1) / q * (a.c(2) * tp / t - tp / q);
      return XpFormKind::evaluated;
    }
    case 13: {
      const double r = (a.c(3) - t) / (t - a.c(4));
      if (r > 0.0) {
        const double r3 = std::cbrt(r);
        y = a.c(5) * std::exp((a.c(1) + a.c(2) * r) * r3);
        // Uses dr/dT = -(1 + r) / (T - c4); the exponent is c1 r^(1/3) + c2 r^(4/3).
        d = y * (a.c(1) / r + 4.0 * a.c(2)) * r3 * (-1.0 - r) / (3.0 * (t - a.c(4)));
      } else {
        y = a.c(5);
        d = 0.0;
      }
      return XpFormKind::evaluated;
    }
    case 14: {
      const double tr = a.tr(), tau = 1.0 - tr;
      if (tau <= 1e-4) {
        y = a.c(1);
        d = 0.0;
      } else {
        const double st = std::sqrt(tau), t3 = tau * tau * tau;
        const double s = a.c(2) * tau + a.c(3) * tau * st + a.c(4) * t3 + a.c(5) * t3 * t3;
        const double ds = a.c(2) + 1.5 * a.c(3) * st + 3.0 * a.c(4) * tau * tau + 6.0 * a.c(5) * t3 * tau * tau;
        y = std::exp(xpclamp(a.lf * (a.c(1) + s / tr)));
        // Quotient rule on s / Tr with dtau = -dTr; dividing by a3 Tc carries the slope from Tr to
        // T.
        d = -a.lf * y * (s + tr * ds) / (tr * tr * tc * a.u.a3);
      }
      return XpFormKind::evaluated;
    }
    case 15: {
      const double tr = a.tr(), tau = 1.0 - tr;
      if (tau <= 1e-4) {
        y = 0.0;
        d = 0.0;
      } else {
        double p = 0.0, dp = 0.0;
        // The polynomial in Tr, starting at c2, is the exponent of tau, so the slope needs both dp
        // ln(tau) and p / tau.
        horner(a, 2, n - 1, tr, p, dp);
        y = a.c(1) * std::pow(tau, p);
        d = a.u.a1 * y * (dp * std::log(tau) - p / tau) / tc;
      }
      return XpFormKind::evaluated;
    }
    case 16: {
      const double u = 1.0 - t / a.c(3);
      y = a.c(1) / std::pow(a.c(2), 1.0 + std::pow(u, a.c(4)));
      // At T = c3 the base is 0, and a c4 below 1 would make the power infinite; 1e-14 keeps the
      // slope finite.
      const double uu = datamgr::FUZZYCMP(u, 0.0) == 0 ? 1e-14 : u;
      d = std::log(a.c(2)) * y * a.c(4) * std::pow(uu, a.c(4) - 1.0) / a.c(3);
      return XpFormKind::evaluated;
    }
    case 17: {
      const double z = a.c(6) / t, zc = z / std::cosh(z);
      const double hot = a.c(5) * a.c(6) * std::tanh(z);
      if (datamgr::FUZZYCMP(a.c(4), 0.0) != 0) {
        const double x = a.c(4) / t, xs = x / std::sinh(x);
        y = a.c(1) + a.c(2) * t + a.c(3) * a.c(4) / std::tanh(x) - hot;
        d = a.c(2) + a.c(3) * xs * xs + a.c(5) * zc * zc;
      } else {
        // The limit for c4 = 0: c3 c4 / tanh(c4 / T) tends to c3 T, where the general branch would
        // compute 0 / 0.
        y = a.c(1) + (a.c(2) + a.c(3)) * t - hot;
        d = a.c(2) + a.c(3) + a.c(5) * zc * zc;
      }
      return XpFormKind::evaluated;
    }
    case 19: {
      double q = 1.0, dq = 0.0;
      if (n >= 3) {
        q += a.c(3) / t;
        dq -= a.c(3) / (t * t);
      }
      if (n >= 4) {
        q += a.c(4) / (t * t);
        dq -= 2.0 * a.c(4) / (t * t * t);
      }
      const double tp = std::pow(t, a.c(2));
      y = a.c(1) * tp / q;
      d = (a.c(1) * a.c(2) * tp / t - y * dq) / q;
      return XpFormKind::evaluated;
    }
    case 20: {
      double l = a.c(1) + a.c(2) / t, dl = -a.c(2) / (t * t);
      if (n >= 3) {
        l += a.c(3) * std::log(t);
        dl += a.c(3) / t;
      }
      // With exactly four coefficients there is no exponent c5, so c4 is a plain constant and the
      // slope is unchanged.
      if (n == 4) l += a.c(4);
      if (n >= 5) {
        const double tp = std::pow(t, a.c(5));
        l += a.c(4) * tp;
        dl += a.c(4) * a.c(5) * tp / t;
      }
      if (n >= 6) {
        l += a.c(6) * t * t * t;
        dl += 3.0 * a.c(6) * t * t;
      }
      if (n >= 7) {
        const double t3 = t * t * t;
        l += a.c(7) * t3 * t3;
        dl += 6.0 * a.c(7) * t3 * t * t;
      }
      y = std::exp(xpclamp(a.lf * l));
      d = a.lf * y * dl;
      return XpFormKind::evaluated;
    }
    case 21:
      form21(a, y, d);
      return XpFormKind::evaluated;
    case 22: {
      double p = 0.0, dp = 0.0;
      chebyshev(a, p, dp);
      y = std::exp(xpclamp(a.lf * p / a.th));
      // The Chebyshev sum is divided by theta, while dp is by T; a1 = dtheta/dT brings the second
      // term to the same unit.
      d = a.lf * y * (dp - a.u.a1 * p / a.th) / a.th;
      return XpFormKind::evaluated;
    }
    case 25: {
      horner(a, 1, std::min(n, 5), t, y, d);
      if (n >= 6) {
        y += a.c(6) / t;
        d -= a.c(6) / (t * t);
      }
      if (n >= 7) {
        y += a.c(7) / (t * t);
        d -= 2.0 * a.c(7) / (t * t * t);
      }
      return XpFormKind::evaluated;
    }
    case 26:
      form26(a, y, d);
      return XpFormKind::evaluated;
    case 27: {
      const double tr = a.tr(), b = a.c(2) * std::pow(tr, a.c(3)), q = 1.0 + (tr - 1.0) * b;
      const double x = std::pow(q, -1.0 / 6.0), k = a.u.a3 * tc;
      y = a.c(1) * tr * x;
      // Product rule on c1 Tr q^(-1/6), where dq/dTr = b ((c3 + 1) - c3 / Tr) and k turns a slope
      // by Tr into one by T.
      d = x * a.c(1) / k - a.c(1) * tr * x * b * ((a.c(3) + 1.0) - a.c(3) / tr) / (6.0 * q * k);
      return XpFormKind::evaluated;
    }
    // Kept apart from the default because XPEQN ends the run with a different message for each
    // kind.
    case 6:
    case 18:
    case 23:
    case 24:
      return XpFormKind::notimplemented;
    default:
      return XpFormKind::undefined;
  }
}

}  // namespace propmethods
