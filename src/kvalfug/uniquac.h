// The UNIQUAC activity model: the parameter routine UNIQPAR, the
// coordination number UNIQZ, the kernel UNIQKERN and the method NKUNIQ
// (activity method code 403).
//
// Matrices are NC x NC column by column (element (i, j) at j NC + i, from 0).
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/actmodel.h"

namespace kvalfug {

// tau(i, j) and dtau/dT from RDATA (a block, then b block; T in K), by form:
// 1: tau = exp(-(a/T + b)), exponent within [-80, 80], dtau/dT = tau a/T^2;
// 2: u = a/(T b), tau = exp(-u), exponent within [-80, 80], dtau/dT =
// tau u/T; a pair with b = 0 (no parameter, typically the diagonal) gets
// tau = 1 and dtau/dT = 0; 3: u = a/T raised to -76 when below,
// tau = exp(-u), dtau/dT = tau u/T. Any other form leaves tau and dtau/dT.
void UNIQPAR(std::span<const double> rdata, int32_t form, int32_t nc, double t, std::span<double> dtau,
             std::span<double> tau);

// The coordination number z = 10 and dz/dT = 0 at T (K).
void UNIQZ(double t, double& z, double& dzdt);

// ln gamma, d ln gamma/dT (1/K) and, at mode 3, the mole-number derivatives
// n d ln gamma_i/dn_j (rows satisfy sum_j x_j D(i, j) = 0; leading dimension
// ld); G^E/RT and H^E/RT^2 (1/K). q, qp, r: area (combinatorial), area
// (residual) and volume parameters. d, s: D(i) = sum_k theta'_k dtau(k,i)/dT
// and S(i) = sum_k theta'_k tau(k, i).
void UNIQKERN(int32_t mode, int32_t ld, int32_t nc, std::span<const double> q, std::span<const double> qp,
              std::span<const double> r, std::span<const double> x, double z, double dzdt, std::span<double> lng,
              std::span<double> dlngt, std::span<double> dlngx, double& gex, double& hex, std::span<double> d,
              std::span<double> s, std::span<const double> dtau, std::span<const double> tau);

// The UNIQUAC method on the model argument list. RDATA: a (NC^2), b (NC^2),
// q, q', r (NC each). IDATA word 2: the tau form. CACHE: tau, dtau/dT, the
// cache temperature at 2 NC^2 + 1. WORK: S and D. A tens digit 1 in KTDERV
// answers status 100; a hundreds digit asks the composition derivatives.
void NKUNIQ(ActModel& m);

}  // namespace kvalfug
