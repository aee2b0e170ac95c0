// TMALPHA: the alpha forms with their exact Tr derivatives, the tabulated
// spline form and the floor.
#include "kvalfug/tmalpha.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "kvalfug/kvbadinput.h"
#include "numerics/splinecoef.h"

namespace kvalfug {

namespace {

// alpha = g^2 from the bracket g and its two Tr derivatives.
AlphaValue squared(double g, double g1, double g2) {
  // The product rule turns the bracket's derivatives into those of its square. The root is |g|
  // because a bracket can pass through zero at high Tr: form 1 with p0 = 0.5 at Tr = 16 has g = 1
  // + 0.5 (1 - 4) = -0.5, giving alpha 0.25 and sqrt(alpha) 0.5.
  return {g * g, 2.0 * g * g1, 2.0 * (g1 * g1 + g * g2), std::fabs(g)};
}

// alpha = Tr^c1 exp(l (1 - Tr^c2)).
AlphaValue twu(double tr, double c1, double c2, double l) {
  // At Tr = 1 both powers are 1 and the exponent is 0, so alpha is 1 whatever the constants.
  const double tc2 = std::pow(tr, c2);
  const double al = std::pow(tr, c1) * std::exp(l * (1.0 - tc2));
  const double f1 = c1 / tr - l * c2 * tc2 / tr;                       // d ln alpha/dTr
  const double f2 = -c1 / (tr * tr) - l * c2 * (c2 - 1.0) * tc2 / (tr * tr);  // d2 ln alpha/dTr2
  // With f1 and f2 the derivatives of ln alpha, alpha' = alpha f1 and alpha'' = alpha (f1^2 + f2),
  // which needs no further powers.
  return {al, al * f1, al * (f1 * f1 + f2), std::sqrt(al)};
}

// The generalized two-point form: triples (c1, c2, L) of alpha_0 and alpha_1.
AlphaValue two_point(double tr, double omega, const double (&lo)[2][3], const double (&hi)[2][3]) {
  // Tr = 1 itself belongs to the low set. Both sets give alpha = 1 there, so the switch makes no
  // jump.
  const auto& set = tr <= 1.0 ? lo : hi;
  const AlphaValue a0 = twu(tr, set[0][0], set[0][1], set[0][2]);
  const AlphaValue a1 = twu(tr, set[1][0], set[1][1], set[1][2]);
  const double al = a0.alpha + omega * (a1.alpha - a0.alpha);
  // The blend is linear in omega, so its derivatives blend the same way. For omega above 1 it can
  // turn negative; fabs keeps the root defined until alpha_store applies the floor to alpha and
  // root together.
  return {al, a0.d1 + omega * (a1.d1 - a0.d1), a0.d2 + omega * (a1.d2 - a0.d2), std::sqrt(std::fabs(al))};
}

// The low and high sets also meet in slope at Tr = 1, where d alpha/dTr = c1 - L c2: for alpha_0
// here -0.201158 - 0.141599 x 2.29528 = -0.52617, and -1.1 + 0.441411 x 1.3 = -0.52617 above. A
// constant changed in one set alone breaks this match.
constexpr double kSoaveLo[2][3] = {{-0.201158, 2.29528, 0.141599}, {-0.660145, 2.63165, 0.500315}};
constexpr double kSoaveHi[2][3] = {{-1.1, -1.3, 0.441411}, {-2.31278, -10.3128, 0.03258}};
constexpr double kPengLo[2][3] = {{-0.171813, 1.77634, 0.125283}, {-0.607352, 2.20517, 0.511614}};
constexpr double kPengHi[2][3] = {{-0.792615, -0.992615, 0.401219}, {-1.98471, -9.98471, 0.024955}};

// Form 20: alpha tabulated at Tr = 0.41201 + 0.0216849 k, k = 0 .. 27.
constexpr int kKnots = 28;
// The knots end at Tr = 0.41201 + 27 x 0.0216849 = 0.9975. The values are not monotonic: they fall
// to 0.8865 at k = 13 (Tr = 0.6939) and rise again, so dalpha/dTr changes sign inside the table.
constexpr std::array<double, kKnots> kSplineAlpha = {
    1.0418, 1.019,  0.998,  0.9789, 0.9614, 0.9457, 0.9316, 0.9193, 0.9089, 0.9003,
    0.8937, 0.8891, 0.8868, 0.8865, 0.8885, 0.8928, 0.8991, 0.9076, 0.9179, 0.9299,
    0.9431, 0.9569, 0.9708, 0.9838, 0.9948, 1.0026, 1.0056, 1.002};

struct SplineTable {
  std::array<double, kKnots> tr{}, m{};
};

// The knots and the natural spline's second derivatives, computed once.
const SplineTable& spline_table() {
  // Initialisation of a function-local static runs once even when several threads arrive together;
  // later calls only read the table.
  static const SplineTable table = [] {
    SplineTable s;
    for (int k = 0; k < kKnots; ++k) s.tr[static_cast<std::size_t>(k)] = 0.41201 + 0.0216849 * k;
    std::array<double, kKnots> scratch{};
    numerics::SPLINECOEF(s.tr, kSplineAlpha, s.m, {}, scratch, {}, {}, 0, 0);
    return s;
  }();
  return table;
}

AlphaValue spline(double tr, int32_t level) {
  const SplineTable& s = spline_table();
  // The shared table is const, while this argument is the one spline_table has filled in, so the
  // call gets a copy of its own.
  std::array<double, kKnots> m = s.m;
  double y[1], d[1], dd[1];
  const double xe[1] = {tr};
  numerics::SPLINECOEF(s.tr, kSplineAlpha, m, xe, y, d, dd, 1, level >= 3 ? 2 : level >= 2 ? 1 : 0);
  // d and dd start uninitialised and are read only at the levels whose call asked for them;
  // otherwise the derivatives are returned as 0.
  return {y[0], level >= 2 ? d[0] : 0.0, level >= 3 ? dd[0] : 0.0, std::sqrt(std::fabs(y[0]))};
}

}  // namespace

// Tr must be positive, which TMALPHA ensures by checking T and Tc first, since the forms divide by
// Tr or its root. Only form 20 looks at level; the others work out both derivatives each time. p
// must hold as many values as the chosen form reads.
AlphaValue alpha_form(int32_t form, double tr, const double* p, int32_t level) {
  const double sq = std::sqrt(tr);
  switch (form) {
    case 1:
      return squared(1.0 + p[0] * (1.0 - sq), -p[0] / (2.0 * sq), p[0] / (4.0 * tr * sq));
    case 2: {
      const double tp = std::pow(tr, p[2]);
      return squared(p[0] + p[1] * (1.0 - tp), -p[1] * p[2] * tp / tr, -p[1] * p[2] * (p[2] - 1.0) * tp / (tr * tr));
    }
    // This form can go below zero at high Tr. The root is then taken of 0, and alpha_store
    // replaces the whole result by the floor values.
    case 3: {
      const double al = 1.0 + (1.0 - tr) * (p[0] + p[1] / tr);
      return {al, -p[0] - p[1] / (tr * tr), 2.0 * p[1] / (tr * tr * tr), std::sqrt(std::fmax(al, 0.0))};
    }
    case 4: return twu(tr, 0.0, p[1], p[0]);
    case 5: return twu(tr, 2.0 * (p[1] - 1.0), 2.0 * p[1], p[0]);
    case 6: return twu(tr, p[2] * (p[1] - 1.0), p[1] * p[2], p[0]);
    case 7: return twu(tr, 0.0, (p[0] + 1.0) / 2.0, 2.0 * p[0] / (p[0] + 1.0));
    case 8: return twu(tr, p[2], p[1], p[0]);
    // Chain rule through u: gu is dg/du, u1 and u2 are the Tr derivatives of u, and g'' = g_uu
    // u1^2 + gu u2.
    case 9: {
      const double u = 1.0 - sq, u1 = -1.0 / (2.0 * sq), u2 = 1.0 / (4.0 * tr * sq);
      const double gu = p[0] + 2.0 * p[1] * u + 3.0 * p[2] * u * u;
      return squared(1.0 + p[0] * u + p[1] * u * u + p[2] * u * u * u, gu * u1,
                     (2.0 * p[1] + 6.0 * p[2] * u) * u1 * u1 + gu * u2);
    }
    // The p1 term vanishes at Tr = 0.7 and Tr = 1. Expanded it is 0.7 - 1.7 Tr + Tr^2, hence the
    // slope 2 Tr - 1.7 and the constant second derivative 2.
    case 10:
      return squared(1.0 + p[0] * (1.0 - sq) + p[1] * (1.0 - tr) * (0.7 - tr),
                     -p[0] / (2.0 * sq) + p[1] * (2.0 * tr - 1.7), p[0] / (4.0 * tr * sq) + 2.0 * p[1]);
    case 11: {
      const double e = p[0] * (1.0 - tr) + p[1] * (1.0 - sq) * (1.0 - sq);
      const double e1 = -p[0] - p[1] * (1.0 / sq - 1.0);
      const double e2 = p[1] / (2.0 * tr * sq);
      const double al = std::exp(e);
      return {al, al * e1, al * (e1 * e1 + e2), std::sqrt(al)};
    }
    // With c2 = l = 0 the exponential is 1 and only Tr^-0.5 remains; Tr = 0.25 gives alpha = 2.
    case 12: return twu(tr, -0.5, 0.0, 0.0);
    case 15: return two_point(tr, p[0], kSoaveLo, kSoaveHi);
    case 16: return two_point(tr, p[0], kPengLo, kPengHi);
    case 20: return spline(tr, level);
    default: return {1e-16, 0.0, 0.0, 1e-8};
  }
}

void TMALPHA(std::span<const double> acrit, std::span<const double> params, std::span<const int32_t> forms,
             int32_t level, int32_t stride, int32_t nc, double t, std::span<const double> tc,
             std::span<double> sqrta, std::span<double> a, std::span<double> dadt, std::span<double> d2adt2) {
  KVCHECKPOS("TMALPHA", "TEMPERATURE", t);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
    KVCHECKPOS("TMALPHA", "CRITICAL TEMPERATURE", tc[i]);
    const double tr = t / tc[i];
    // Each component reads its own row, starting at i times stride. alpha_store turns the Tr
    // derivatives into T derivatives by dividing by Tc once or twice, and leaves dadt and d2adt2
    // alone below levels 2 and 3.
    alpha_store(alpha_form(forms[i], tr, params.data() + i * static_cast<std::size_t>(stride), level), acrit[i],
                tc[i], level, i, sqrta, a, dadt, d2adt2);
  }
}

}  // namespace kvalfug
