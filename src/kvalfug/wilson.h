// The Wilson activity model: the parameter routine WILSPAR, the kernel
// WILSKERN and the method NKWILS (activity method code 404).
//
// Matrices are NC x NC column by column (element (i, j) at j NC + i, from 0).
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/actmodel.h"

namespace kvalfug {

// Lambda(i, j) = (V(j)/V(i)) exp(-a(i, j)/T) and dLambda/dT = Lambda a/T^2;
// a(i, j) above 1e35 (no parameter) gives Lambda = 1, dLambda/dT = 0.
// a in K, T in K, V in any one volume unit. Only form 1 computes; any other
// form leaves lam and dlam as they are.
void WILSPAR(std::span<const double> a, int32_t form, int32_t nc, double t, std::span<const double> v,
             std::span<double> lam, std::span<double> dlam);

// ln gamma, d ln gamma/dT (1/K) and, at mode 3, d ln gamma_i/dx_j with every
// fraction independent (rows satisfy sum_j x_j D(i, j) = -1; leading
// dimension ld); G^E/RT and H^E/RT^2 (1/K). s, d: the sums
// S(i) = sum_j x_j Lambda(i, j) and D(i) = sum_j x_j dLambda(i, j)/dT.
// ln S(i) is taken as -40 when S(i) is not above 0 or below exp(-40).
void WILSKERN(int32_t mode, int32_t ld, int32_t nc, std::span<const double> x, std::span<double> lng,
              std::span<double> dlngt, std::span<double> dlngx, double& gex, double& hex, std::span<double> s,
              std::span<double> d, std::span<const double> lam, std::span<const double> dlam);

// The Wilson method on the model argument list. RDATA: a(i, j) (K, NC^2),
// then V(i) (NC). IDATA word 2 = 1: the a(i, j) are Lambda(i, j) themselves
// (temperature-independent; Lambda(i, i) = 1, a missing a keeps Lambda = 1).
// CACHE: Lambda, dLambda/dT, the cache temperature at 2 NC^2 + 1. WORK: S
// and D. A tens digit 1 in KTDERV answers status 100; a hundreds digit asks
// the composition derivatives.
void NKWILS(ActModel& m);

}  // namespace kvalfug
