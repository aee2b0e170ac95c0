// The K work area and the call conventions that every K-value route shares:
// the thermodynamic work vectors (THWORKPTRS) that the K-value routes, the
// fugacity routines and the flash algorithms read and write, and the digits
// of the packed option words KOPTION, PHASESEL and KDERIV.
//
// Vectors: NC reals each for the liquid side and the K-values, NCV for the
// vapour side, matrices column by column (DLNPHILX NC x NC, the others
// NCV x NCV); a caller copies what it keeps before the next call overwrites
// it. PRESFLAG holds per component the number of phases (0, 1, 2) in which
// its normalised mole fraction exceeds 1e-16. Units: dK/dT per K, dK/dP per
// kPa, ln phi dimensionless.
#pragma once

#include <cstddef>
#include <cstdint>

#include "datamgr/workarray.h"
#include "propmethods/realvec.h"
#include "simdb/thworkptrs.h"

namespace kvalfug {

// THWORKPTRS double vectors of the K work area (lengths of the open's
// partition: NC-long vectors among those of the liquid-side count, NCV-long
// ones among those of the vapour-side count).
inline constexpr int kKvCompY = 4;     // KVCOMPY   vapour composition as normalised by the entry
inline constexpr int kKvCompX = 3;     // KVCOMPX   liquid composition as normalised by the entry
inline constexpr int kDkDtVec = 5;     // DKDTVEC   dK/dT
inline constexpr int kDkDpVec = 6;     // DKDPVEC   dK/dP
inline constexpr int kLnPhiV = 7;      // LNPHIV    ln phi of the vapour
inline constexpr int kLnPhiL = 11;     // LNPHIL    ln phi of the liquid
inline constexpr int kDlnPhiVT = 8;    // DLNPHIVT  d ln phiV/dT
inline constexpr int kDlnPhiLT = 12;   // DLNPHILT  d ln phiL/dT
inline constexpr int kDlnPhiVP = 20;   // DLNPHIVP  d ln phiV/dP
inline constexpr int kDlnPhiLP = 46;   // DLNPHILP  d ln phiL/dP
inline constexpr int kDlnPhiVY = 25;   // DLNPHIVY  d ln phiV(i)/dy(j), NCV x NCV
inline constexpr int kDlnPhiLX = 27;   // DLNPHILX  d ln phiL(i)/dx(j), NC x NC
inline constexpr int kDlnGamX = 29;    // DLNGAMX   liquid composition derivatives of ln gamma, NCV x NCV
inline constexpr int kDlnKX = 30;      // DLNKX     d ln K(i)/dx(j), NCV x NCV
inline constexpr int kDlnKY = 28;      // DLNKY     d ln K(i)/dy(j), NCV x NCV
inline constexpr int kDlnKXD = 52;     // DLNKXD    diagonal of DLNKX
inline constexpr int kDlnKYD = 21;     // DLNKYD    diagonal of DLNKY
inline constexpr int kLnPhiVSav = 24;  // LNPHIVSAV copy of LNPHIV after each vapour fugacity calculation
// THWORKPTRS integer vector of the presence flags PRESFLAG.
inline constexpr int kPresFlag = 1;

// The whole of K work vector k as the routes read and fill it.
inline propmethods::RealVec kwork(int k) {
  return propmethods::RealVec::work(simdb::thoff(k), static_cast<std::size_t>(simdb::thlen(k)));
}
// PRESFLAG of component i (from 1).
inline int32_t& presflag(int32_t i) { return datamgr::iw(int64_t{simdb::thioff(kPresFlag)} + i); }

// KOPTION (argument 12 of the K-value call), digit by digit from the units.
constexpr int32_t kdigit(int32_t word, int32_t place) {
  for (int32_t k = 1; k < place; ++k) word /= 10;
  return word % 10;
}
// Units: 0 the estimate route (unless the flash driver asks otherwise), >= 1
// rigorous; exactly 1 the liquid-liquid treatment of 503, 510, 511 and 512.
constexpr int32_t kopt_route(int32_t k) { return kdigit(k, 1); }
// Hundreds: the set's second K-value method; thousands 1: never the
// two-liquid route; ten-thousands 1: stop after the fugacity coefficients;
// hundred-thousands: compositions used as given; millions 1: every
// presence flag 2; ten-millions 1: ln K instead of K.
constexpr bool kopt_second(int32_t k) { return kdigit(k, 3) != 0; }
constexpr bool kopt_no_two_liquid(int32_t k) { return kdigit(k, 4) == 1; }
constexpr bool kopt_phi_only(int32_t k) { return kdigit(k, 5) == 1; }
constexpr bool kopt_as_given(int32_t k) { return kdigit(k, 6) != 0; }
constexpr bool kopt_all_present(int32_t k) { return kdigit(k, 7) == 1; }
constexpr bool kopt_ln_k(int32_t k) { return kdigit(k, 8) == 1; }

// PHASESEL (argument 10): hundreds digit: no liquid fugacity coefficients
// (for KCVLLE: reuse the stored split); thousands: no vapour ones.
constexpr bool phasesel_no_liquid(int32_t p) { return kdigit(p, 3) != 0; }
constexpr bool phasesel_no_vapour(int32_t p) { return kdigit(p, 4) != 0; }

// KDERIV (argument 11): the condensed code 100 c + u the routes receive (u
// the units digit: temperature derivatives; c 1 when any digit from the
// tens to the millions asks for composition derivatives).
constexpr int32_t kderiv_code(int32_t d) { return 100 * (d / 10 % 1000000 != 0 ? 1 : 0) + d % 10; }

}  // namespace kvalfug
