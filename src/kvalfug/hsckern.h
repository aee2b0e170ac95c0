// Kernels of the two hard-sphere-chain equations of state: the temperature
// routines of the pair parameters and the pressure residuals that the
// packing-fraction search solves.
//
// Units: the residuals work in reduced units, energy k x 400 K and volume
// 64 A^3 per molecule: T* = T/400, P* = 64 P/5522648 (P in kPa), b in 64 A^3,
// segment diameters sigma in 4 A (so that b = (2 pi/3) sigma^3), number
// densities rho in molecules per 64 A^3. Temperatures of the pair routines in
// K, segment energies eps/k and e/k in K.
//
// Pair vectors are packed by rows of the lower triangle with the diagonal:
// pair (i, j), j <= i (1-based), at i(i - 1)/2 + j; hscpair() gives the 0-based
// position.
//
// Parameter record of a residual (0-based): [0] T*, [1] P*, [2] NC, [3] NP
// (counts stored as reals), then x (NC), m (NC, segments per molecule), b
// (NP); the SAFT record then holds u/kT (NP) and s (NP, the pair size whose
// cube weights the dispersion mixing rule); the perturbed-chain record a/kT
// (NP). Components whose x is 0 enter no sum. The residual is P* - rho T* Z
// at the packing fraction eta, with rho = 4 eta/(sum of x m b_ii); it is P*
// when no component is present and -1e20 for eta at or above 1, the sign it
// takes as eta approaches 1 from below.
#pragma once

#include <cstdint>
#include <numbers>
#include <span>

namespace kvalfug {

// 0-based packed position of the pair (i, j), both 0-based, either order.
constexpr int32_t hscpair(int32_t i, int32_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Contact value of the hard-sphere radial distribution function at packing
// fraction eta for the pair size group v.
inline double hsccontact(double v, double eta) {
  const double r = 1.0 / (1.0 - eta);
  return r + 1.5 * v * r * r + 0.5 * v * v * r * r * r;
}

// The 24 universal constants of the Chen-Kreglewski dispersion term:
// kDisp[n - 1][k - 1] multiplies (u/kT)^n (eta/tau)^k; kDispCount[n - 1]
// is the largest k of row n.
inline constexpr double kDisp[4][9] = {
    {-8.8043, 4.164627, -48.203555, 140.4362, -195.23339, 113.515, 0.0, 0.0, 0.0},
    {2.9396, -6.0865383, 40.137956, -76.230797, -133.70055, 860.25349, -1535.3224, 1221.4261, -409.10539},
    {-2.8225, 4.7600148, 11.257177, -66.382743, 69.248785, 0.0, 0.0, 0.0, 0.0},
    {0.34, -3.1875014, 12.231796, -12.110681, 0.0, 0.0, 0.0, 0.0, 0.0}};
inline constexpr int kDispCount[4] = {6, 9, 5, 4};
// tau of the dispersion term, the packing fraction of close-packed spheres
// (pi sqrt(2)/6) to the digits of Huang and Radosz: eta/tau is the ratio of
// the close-packed to the actual volume, v0/v, with which the segment volumes
// of their table were fitted.
inline constexpr double kDispTau = 0.74048;

// (2 pi/3): the co-volume b = (2 pi/3) sigma^3 of a segment pair.
inline constexpr double kHscTwoPiOver3 = 2.0 * std::numbers::pi / 3.0;

// SAFT pair routine at T (K) for n components: e (packed pair energies u0/k,
// K), sigma (packed, only the pure entries read), c (per component, the e/k
// of the temperature dependence u/k = (u0/k)(1 + e/kT) of Huang and Radosz,
// K). Fills u = A_ij = u_ij/kT = (e_ij/T) sqrt((1 + c_i/T)(1 + c_j/T)) (the
// geometric mean of the temperature-dependent pure energies) with T dA/dT and
// T^2 d2A/dT2, and b_ij with T db/dT and T^2 d2b/dT2: b_ii = (2 pi/3)
// (sigma_ii (1 - 0.12 exp(-3 e_ii/T)))^3, b_ij the cube of the mean of the
// pure diameters.
void TMSAFTPAIR(double t, int32_t n, std::span<const double> e, std::span<const double> sigma,
                std::span<const double> c, std::span<double> b, std::span<double> tb, std::span<double> ttb,
                std::span<double> u, std::span<double> tu, std::span<double> ttu);

// Perturbed-chain pair routine at T (K): eps (packed, K) and sigma (packed),
// pure and cross entries. With t = T/eps, b0 = (2 pi/3) sigma^3,
// Fb = 0.7303 exp(-0.1649 t^0.5) + 0.2697 exp(-2.3973 t^1.5) and
// Fa = 1.8681 exp(-0.0619 t) + 0.6715 exp(-1.7317 t^1.5): b_ii = b0 Fb,
// a/kT = (b0/t) Fa for every entry, b_ij (i != j) the cube of the mean of the
// pure diameters; derivatives scaled as in TMSAFTPAIR.
void TMPHSCPAIR(double t, int32_t n, std::span<const double> eps, std::span<const double> sigma,
                std::span<double> b, std::span<double> tb, std::span<double> ttb, std::span<double> a,
                std::span<double> ta, std::span<double> tta);

// The universal temperature functions of the perturbed chain and their scaled
// derivatives t F'(t) and t^2 F''(t).
struct PhscF {
  double f, tf, ttf;
};
PhscF phscfa(double t);
PhscF phscfb(double t);

double TMSAFTRES(double eta, std::span<const double> rec);
double TMPHSCRES(double eta, std::span<const double> rec);

// Cross co-volume from the pure ones (value and scaled derivatives).
void hsccrossb(double bi, double tbi, double ttbi, double bj, double tbj, double ttbj, double& b, double& tb,
               double& ttb);

}  // namespace kvalfug
