// The split evaluations of the general flash's liquid-fraction loop: the
// free-water split FLWATSPLIT and the single-precision balance adjustment
// DRICE, whose liquid fraction SLFRAC outlives the call.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// FLWATSPLIT: the phase fractions and compositions for K-values k with
// free water at water saturation. The free-water component is IDECNT
// (THSETHEAD.fwpos, 0 for none); XWD and YWD, the water fractions of the
// water-saturated hydrocarbon liquid and vapour, are THSETHEAD.xwsol and
// .kwpure as the last K-value evaluation left them; zwater is the feed
// water fraction. ncomp is not read.
//  - FWATER: 0 without free water; with XWD and zwater above FLASHTOL entry
//    10 (all water) 1 when K(water) <= 1, else 0; otherwise from the water
//    balance at the given FLIQHC (ifixlw 0, 1) or FTOTLQ and FVAPOR
//    (ifixlw 2, where a present FWATER with FLIQHC 0 is kept), 0 when the
//    liquid would hold no more than XWD.
//  - ifixlw 0 and 1: FTOTLQ = FLIQHC + FWATER held at 1 (the water share
//    then from XWD; ifixlw 0 gives up liquid, 1 gives up water), FVAPOR =
//    1 - FTOTLQ. ifixlw 2: FLIQHC = max(0, 1 - FVAPOR - FWATER), FWATER at
//    most FTOTLQ, and the residual FTOTLQ - FWATER, or K(water) - 1 for an
//    all-water feed.
//  - When FVAPOR or FLIQHC is not 0: with the dissolved water
//    max(0, zwater - FWATER) in place of the feed's, x = z/max(K FVAPOR +
//    FLIQHC, 1e-10) and y = K x with K within FLASHTOL entries 12 and 13
//    (0 for z <= 0), and the residual GFLSH = sum y - sum x (positive when
//    FLIQHC is too large), within +-1e30. All free water: GFLSH =
//    (K(water) - 1) zwater/FWATER. No failure.
void FLWATSPLIT(int32_t ncomp, int32_t n, int32_t ifixlw, double zwater, double& ftotlq, double& fliqhc,
                double& fwater, double& fvapor, double& gflsh, std::span<const double> z, std::span<double> x,
                std::span<double> y, std::span<const double> k);

// SLFRAC: the liquid fraction of the last DRICE call.
inline double SLFRAC = 0.0;

// DRICE: the liquid fraction L (from start) at which sum y - sum x is
// within gtol for the K-values k (each at most 1e10), x = z/((1 - L) K + L)
// (0 where that denominator is not above 0), y = K x, by Newton steps with
// L held in 0..1, at most 51 corrections; a zero derivative ends the
// steps. x and y are returned rounded to single precision; L is left in
// SLFRAC. Above print level 3 the steps and the balance of the rounded
// compositions are written to unit.
void DRICE(double start, std::span<const double> k, std::span<const double> z, std::span<double> x,
           std::span<double> y, double gtol, int32_t n, int32_t print, int32_t unit);

}  // namespace isoflash
