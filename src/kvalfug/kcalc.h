// The K-value entry KCALC with its router KCROUTE, the method dispatcher
// KCALC1, the two-liquid route KCVLLE, the liquid-liquid distribution KCLLE
// and the sour-water K-value route KSOURW.
//
// Units: T in K, P in kPa; K dimensionless (or ln K with the ten-millions
// digit of KOPTION); dK/dT per K, dK/dP per kPa. Option words as in kwork.h.
// Results besides K go to the K work area (kwork.h), which the next call
// overwrites. No route issues a message; STATUS carries what the fugacity
// and split routines report; PKGSTAT is always 0.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvalfug {

// The word of CFLASHCTL that holds KXFLAG (1: the rigorous route even when
// the units digit of KOPTION is 0); cleared at every open.
inline constexpr int kCflKxFlag = 3;

// The K bounds of the correlation routes (exp(-70) and exp(70) to 7 digits)
// and the ln K clip of the fugacity route.
inline constexpr double kKMin = 3.975449e-31;
inline constexpr double kKMax = 2.515438e+30;
inline constexpr double kLnKClip = 70.0;

// TIMETABLE slots of KCROUTE and KCLLE.
inline constexpr int kTimeKCROUTE = 14;
inline constexpr int kTimeKCLLE = 15;

// KCALLAREA: what the entry keeps: its call count (wrapping at
// 1,000,000,000 into word 11 of FLMSGCNT), the presence flags and the ln phi
// and dK vectors as KCALC1 works on them (copied from and back to the K work
// area around every call), and the scratch of the difference step.
struct KCallArea {
  int32_t calls = 0;
  std::vector<int32_t> flags;
  std::vector<double> ycomp, xcomp;  // the compositions as normalised by the entry
  std::vector<double> lnphiv, lnphil, dkdt, dkdp, scratch, ysave;
};
inline KCallArea KCALLAREA{};

// KCALC: the 15-argument K-value call of every flash algorithm. K (nc)
// out; zv, zl in/out; phasesel in/out (the two-liquid route writes it);
// arg14 not read; status in/out.
void KCALC(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
           double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
           int32_t& pkgstat, int32_t arg14, int32_t& status);
void KCROUTE(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
             double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
             int32_t& pkgstat, int32_t arg14, int32_t& status);

// KCALC1: the K-values of one vapour-liquid pair by the K method of the
// active set. y, x normalised; fv, fl the water-free fractions of vapour
// and liquid (0: that phase is skipped); flags the presence flags (nc,
// in/out). Bounds: K clamped to [kKMin, kKMax] on the correlation routes,
// ln K clipped to +-70 on the fugacity route. status 11 (not available)
// when the set calls for the per-component K correlation (set option 20)
// or for liquid densities the database holds no data for; status 2 when the
// rigorous sour-water speciation did not settle (K then incomplete).
void KCALC1(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
            double t, double p, double& zv, double& zl, int32_t phasesel, int32_t kderiv, int32_t koption,
            int32_t& pkgstat, double fv, double fl, std::span<int32_t> flags, int32_t arg17, int32_t& status);

// KCVLLE: the two-liquid route: the liquid split into two liquids (or the
// stored split reused when the hundreds digit of phasesel is set), KCALC1
// against each and the K-values of the vapour against the combined liquid;
// without a second liquid a plain KCALC1 call. Writes the caller's phasesel
// (+1000 after a combination with its thousands digit 0, 12 after a
// fallback) and the stream's two-liquid record (twoliq.h). fv, fl: the
// water-free fractions of vapour and liquid as the entry found them; a
// liquid with none (a feed of free water alone) is not split and a phase
// with none is not evaluated.
void KCVLLE(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
            double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
            int32_t& pkgstat, double fv, double fl, std::span<int32_t> flags, int32_t arg15, int32_t& status);

// KCLLE: the liquid-liquid distribution of every component between the
// liquids x1 and x2 by the set's second K-value method. mode: 0 or 1 the
// fugacity route (1 the activity form), 2 user-added, 3 correlation (data
// type 1907) after the fugacity route, 4 the correlation only. kll out:
// phi of liquid 2 over phi of liquid 1 (the exponent clipped to +-70);
// phi1, phi2 out; z1, z2 out; skip 1 or 2 leaves that liquid out (its
// values stay as they were). status out: 0, or 2 when a fugacity routine
// failed, a rigorous sour-water K-value was not positive or its speciation
// did not settle, or the database
// holds no data of the correlation the call asks for (nothing is set).
void KCLLE(std::span<int32_t> flags, int32_t mode, int32_t nc, int32_t ncv, double p, double t,
           std::span<double> x1, std::span<double> x2, std::span<const double> y, std::span<double> kll,
           std::span<double> phi1, std::span<double> phi2, double& z1, double& z2, int32_t skip, int32_t& status);

// KSOURW: the K-values (and dK/dT when d = 1) of the sour species of the
// liquid x and vapour y by method 503 (correlation) or 510 (rigorous), on
// the data at the moved bases of METHODDATA. Only the sour species' K are
// written. Returns 0, or 1 when the rigorous speciation failed (its message
// issued as an error; nothing written).
int32_t KSOURW(int32_t nc, double t, double p, double a4, std::span<const double> x, std::span<const double> y,
            std::span<double> k, int32_t code, std::span<double> dkdt, int32_t d);

}  // namespace kvalfug
