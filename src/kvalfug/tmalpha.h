// TMALPHA: the temperature-dependent attraction parameters of a cubic
// equation of state, a_i(T) = A_i^2 alpha_i(Tr), Tr = T/Tc_i, by the alpha
// form chosen per component.
//
// Units: T and Tc in K; A_i the square root of the critical attraction
// parameter, so a_i in the units of A_i^2 (kPa m6/kmol2). Levels: 1 fills
// sqrta and a; 2 adds da/dT (1/K); 3 and 4 add d2a/dT2 (1/K2).
// Forms (p0, p1, p2 from the component's parameter row):
//   1 (1 + p0 (1 - sqrt Tr))^2            2 (p0 + p1 (1 - Tr^p2))^2
//   3 1 + (1 - Tr)(p0 + p1/Tr)            4 exp(p0 (1 - Tr^p1))
//   5 Tr^(2(p1 - 1)) exp(p0 (1 - Tr^(2 p1)))
//   6 Tr^(p2 (p1 - 1)) exp(p0 (1 - Tr^(p1 p2)))
//   7 exp((2 p0/(p0 + 1))(1 - Tr^((p0 + 1)/2)))
//   8 Tr^p2 exp(p0 (1 - Tr^p1))          9 (1 + p0 u + p1 u^2 + p2 u^3)^2, u = 1 - sqrt Tr
//  10 (1 + p0 (1 - sqrt Tr) + p1 (1 - Tr)(0.7 - Tr))^2
//  11 exp(p0 (1 - Tr) + p1 (1 - sqrt Tr)^2)    12 1/sqrt Tr
//  15, 16 generalized two-point forms with omega = p0 (constant sets for the
//     Soave and the Peng-Robinson equations)
//  20 a natural cubic spline through 28 tabulated points
//  any other code: 1e-16.
// Squared forms (1, 2, 9, 10) give sqrt(alpha) = |bracket|. Floor: an alpha
// below 1e-16 becomes 1e-16 with zero derivatives and sqrt(alpha) = 1e-8.
// A temperature or critical temperature that is not a positive number ends
// the run with an abort report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kvalfug {

// Alpha parameters of the components: rows of stride values (p0, p1, p2 ...).
void TMALPHA(std::span<const double> acrit, std::span<const double> params, std::span<const int32_t> forms,
             int32_t level, int32_t stride, int32_t nc, double t, std::span<const double> tc,
             std::span<double> sqrta, std::span<double> a, std::span<double> dadt, std::span<double> d2adt2);

// alpha(Tr) of one form with dalpha/dTr and d2alpha/dTr2 (before the floor),
// and sqrt(alpha).
struct AlphaValue {
  double alpha, d1, d2, sqrtalpha;
};
AlphaValue alpha_form(int32_t form, double tr, const double* p, int32_t level);

// Component i's sqrt(a), a and, by the level, da/dT and d2a/dT2 from its
// critical parameter acrit, its Tc and its alpha value at T/Tc, the floor
// applied first.
inline void alpha_store(AlphaValue v, double acrit, double tc, int32_t level, std::size_t i, std::span<double> sqrta,
                        std::span<double> a, std::span<double> dadt, std::span<double> d2adt2) {
  if (!(v.alpha >= 1e-16)) v = {1e-16, 0.0, 0.0, 1e-8};
  const double a2 = acrit * acrit;
  sqrta[i] = acrit * v.sqrtalpha;
  a[i] = a2 * v.alpha;
  if (level >= 2) dadt[i] = a2 * v.d1 / tc;
  if (level >= 3) d2adt2[i] = a2 * v.d2 / (tc * tc);
}

}  // namespace kvalfug
