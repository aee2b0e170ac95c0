// The further activity models: two-suffix model in weighted fractions
// (ACWFRAC, code 410), four-suffix Margules (ACMARG4, 411), the
// solubility-parameter front (ACSOLPAR, codes 120, 406, 407, 513) with the
// regular solution (REGSOLACT) and the Flory-Huggins model (ACFLORY), and
// the polymer segment model (ACPOLYSEG, codes 409, 514).
//
// Outputs as on the model argument list: ln gamma, d ln gamma/dT (1/K),
// G^E/RT, H^E/RT^2 (1/K); matrices NC x NC column by column. The composition
// derivatives of these models are d ln gamma_i/dx_j with every fraction
// independent (the derivative of the model's expression in x).
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/actmodel.h"

namespace kvalfug {

// Code 410. RDATA: b(i, j) (NC^2), c(i, j) (NC^2). With S(i) = sum_k x_k c(k, i)
// and z(i) = x_i/S(i): ln gamma_m = sum_i b(m, i) z(i) - 1/2 sum_i c(m, i) z(i)
// sum_k b(i, k) z(k). Temperature-independent: DLNGT = 0, HEX = 0.
// WORK: S and z (2 NC).
void ACWFRAC(ActModel& m);

// Code 411. RDATA: A(i, j) (NC^2), D(i, j) (NC^2). With o, l, h the sums over
// j != i of x_j A(i, j), x_j A(j, i), x_j D(i, j): ln gamma_i = (1 - x_i)
// [o + 2 x_i (l - o - h) + 3 x_i^2 h]. Temperature-independent.
void ACMARG4(ActModel& m);

// Regular solution with molar volumes v (m3/kmol) and solubility parameters
// delta ((cal/cm3)^0.5): ln gamma_i = 1000 V_i (delta_i - delta_m)^2/(1.98721 T),
// delta_m the volume-fraction mean; d ln gamma/dT = -ln gamma/T. Variant 10
// adds the Flory-Huggins term ln r + 1 - r, r = 1000 V_i/sum 1000 x V. With
// ld = NC the matrix d ln gamma_i/dx_j of the solubility term (both
// triangles), otherwise only its first element, set to 0. status = 0.
void REGSOLACT(int32_t& status, int32_t ld, int32_t nc, double t, std::span<const double> x, std::span<double> lng,
               std::span<double> dlngt, std::span<double> dlngx, std::span<const double> delta, int32_t variant,
               std::span<const double> v);

// Flory-Huggins with pair chi: ld 1 = no composition derivatives, NC = with.
// v (m3/kmol), delta ((cal/cm3)^0.5), a and b (NC^2): chi(i, j) = b/T + a for
// a pair with either present (the missing one, -1e35 or below, counts 0),
// else (Vmin 1000/RT)(delta_i - delta_j)^2 with RT = 1.98721 T cal/mol
// (whose temperature derivative is -chi/T). Any component count.
void ACFLORY(int32_t& status, int32_t ld, int32_t nc, double t, std::span<const double> x, std::span<double> lng,
             std::span<double> dlngt, std::span<double> dlngx, std::span<const double> v, std::span<const double> delta,
             std::span<const double> a, std::span<const double> b);

// The solubility-parameter front: code 120 and 406 regular solution (120
// with the water correction at waterpos, 1-based, 0 = none), 407 and 513
// Flory-Huggins. A tens digit 1 in KTDERV answers status 100. GEX =
// sum x ln gamma and HEX = -sum x d ln gamma/dT.
void ACSOLPAR(ActModel& m, int32_t code, int32_t waterpos);

// The polymer segment kernel: rho, drho (kmol/m3 and per K) the pure-liquid
// molar densities; rdata the four NC x NC blocks A, B, C, D (pair values in
// the upper triangles of A, B, C; segment factors m(i) in the first NC of
// D; the lower triangles of A and B receive chi and dchi/dT). dlngx is
// written when derivs_x, else only its first element, set to 0.
void ACPOLYSEGK(int32_t nc, double t, std::span<const double> x, std::span<double> rdata, std::span<const double> rho,
                std::span<const double> drho, bool derivs_x, std::span<double> lng, std::span<double> dlngt,
                std::span<double> dlngx, double& gex, double& hex);

// Codes 409 and 514: the liquid molar densities of the NC components at T
// from the correlations (data type 1231, the set's set number), then the
// kernel. A hundreds digit in KTDERV asks the composition derivatives.
void ACPOLYSEG(ActModel& m);

}  // namespace kvalfug
