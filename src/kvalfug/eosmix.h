// The mixture block of the cubic equations of state and the six mixing
// routines that fill it from pure-component values and pair factors.
//
// Units: a in kPa m6/kmol2, b in m3/kmol, T in K. Vectors hold one value per
// component; matrices are NC x NC, stored column by column (element (r, c) at
// (c - 1) NC + r). Pair data hold one value per pair m < n at position
// (n - 1)(n - 2)/2 + m: (1,2), (1,3), (2,3), (1,4) ...
//
// Level L: 1 values; 2 adds first temperature derivatives; 3 second
// temperature derivatives; 4 also the composition matrices. An output of a
// higher level is not written at a lower one. The composition y is used as
// given (not normalised); one that holds a non-number or sums to 0 or less
// ends the run with an abort report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kvalfug {

// The twelve-item mixture block: the first twelve arguments of the kernels.
struct EosMix {
  double a = 0.0, dadt = 0.0, d2adt2 = 0.0;
  std::span<double> abar;     // d(n a)/dn_i                       level 1
  std::span<double> dabardt;  //                                     level 2
  std::span<double> amat;     // (r, c) = d(n abar_r)/dn_c          level 4 (NC x NC at every level)
  double b = 0.0, dbdt = 0.0, d2bdt2 = 0.0;
  std::span<double> bbar;     // d(n b)/dn_i                        level 1
  std::span<double> dbbardt;  //                                     level 2
  std::span<double> bmat;     // (r, c) = d(n bbar_r)/dn_c          level 4 (NC x NC at every level)
};

// Pure-component inputs: sqrta the square roots of a_i (TMMIXGE takes a_i
// itself in the same field), their first and second temperature
// derivatives of a_i, and the co-volumes b_i.
struct EosPure {
  std::span<const double> sqrta{}, dadt{}, d2adt2{}, b{};
};

// Pair factors with their first and second temperature derivatives: k1 (for
// the quadratic rule k = 1 - k_ij), the second set k2 of the asymmetric
// rules, and the exponents e, f of TMMIXB and TMMIXEXP.
struct EosPairs {
  std::span<const double> k1{}, dk1{}, d2k1{};
  std::span<const double> k2{}, dk2{}, d2k2{};
  std::span<const double> e{}, f{};
};

// The outputs of an excess Gibbs energy model that TMMIXGE mixes from:
// ln gamma, d ln gamma/dT (1/K), n d ln gamma_i/dn_j (NC x NC), G^E/RT and
// H^E/RT (dimensionless: the models return H^E/RT^2, which the caller
// multiplies by T), and d(H^E/RT)/dT (1/K, read at levels 3 and 4).
struct GexInput {
  std::span<const double> lng{}, dlngdt{}, dlngdn{};
  double gex = 0.0, hex = 0.0, dhexdt = 0.0;
};

// Quadratic (one-fluid) rule: a = sum_ij s_i s_j k_ij, s_i = y_i sqrt(a_i), with
// the pair factor k = pairs.k1 (callers pass 1 - k_ij; 1 on the diagonal).
void TMMIXQ(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
            std::span<const double> y, EosMix& mix);
// Method 108: the block of TMMIXQ; T and the critical temperature are not
// used for the result.
void TMMIXBLEND(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
                std::span<const double> y, EosMix& mix);
// Asymmetric rule: pair difference k1 - k2 weighted by y_n - y_m.
void TMMIXC(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
            std::span<const double> y, EosMix& mix);
// Asymmetric rule: pair difference weighted by the pair-normalised fractions
// raised to the powers e (higher component) and f (lower component).
void TMMIXB(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
            std::span<const double> y, EosMix& mix);
// Quadratic rule plus the non-random term of tau = k1 - k2 and
// G = exp(-alpha tau). Below level 4, amat and bmat receive tau_ij and G_ij.
void TMMIXEXP(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
              std::span<const double> y, double t, EosMix& mix);
// Rule from an excess Gibbs energy (Huron-Vidal form): pure.sqrta holds a_i
// itself. d1, d2 are the constants of the cubic. Its level-1 items are
// written at any level; db/dT and d2b/dT2 are always 0.
void TMMIXGE(const EosPure& pure, const GexInput& gex, double t, int32_t level, int32_t nc,
             double d1, double d2, std::span<const double> y, EosMix& mix);

// sqrt(a_i) and its first two temperature derivatives.
struct SqrtA {
  double w, w1, w2;
};
inline SqrtA eos_sqrta(const EosPure& pure, std::size_t i) {
  const double w = pure.sqrta[i];
  const double d1 = pure.dadt.empty() ? 0.0 : pure.dadt[i];
  const double d2 = pure.d2adt2.empty() ? 0.0 : pure.d2adt2[i];
  return {w, d1 / (2.0 * w), (d2 - d1 * d1 / (2.0 * w * w)) / (2.0 * w)};
}

// The largest component count of a problem; the mixing routines keep
// per-component intermediates on the stack up to it.
inline constexpr int32_t kEosMaxComp = 300;

// The co-volume items of the linear rule that every mixing routine shares:
// b = sum y_i b_i, bbar_i = b_i, B(r, c) = b_r, temperature derivatives 0.
void eos_linear_b(const EosPure& pure, int32_t level, int32_t nc, std::span<const double> y,
                  EosMix& mix);

}  // namespace kvalfug
