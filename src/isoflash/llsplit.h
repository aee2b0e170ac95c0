// The liquid-liquid split of a liquid into two liquids (TLSPLT) and the
// second-liquid check of the two-phase passes of the three-phase flashes
// (FLAS3L), with the key selection they share (LLKEYS).
//
// Both take the same 25 arguments: flags (passed to KCLLE), the key
// components l1key and l2key of liquid 1 and liquid 2 (0: to be chosen,
// from 1), the second-liquid key wkey, stored (non-zero: xl1 and xl2 hold a
// stored split), the method class mclass (0 to 3, passed to KCLLE; trial
// purity 1e-4 for class 0, else 0.02), nc, ncv, the print level (traces
// above 1, the closing line above 0) and output unit, P (kPa), T (K), the
// liquid x, fracl1 (out:
// the fraction of the liquid in liquid 1, -1 without a split), ierr (out: 0
// two liquids, 1 no split), xl1 and xl2 (in/out), the vapour y (passed to
// KCLLE), dcoef (out: xl1/xl2 at equilibrium), gl1 and gl2 (out: KCLLE's
// phi terms), the work vectors xb1 and xb2 (the previous xl1 and xl2), z1
// and z2 (out). Every vector holds nc values.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

struct LlArgs {
  std::span<int32_t> flags;
  int32_t& l1key;
  int32_t& l2key;
  int32_t wkey, stored, mclass, nc, ncv, print, unit;
  double p, t;
  std::span<const double> x;
  double& fracl1;
  int32_t& ierr;
  std::span<double> xl1, xl2;
  std::span<const double> y;
  std::span<double> dcoef, gl1, gl2, xb1, xb2;
  double& z1;
  double& z2;
};

// The timing slot of TLSPLT: its calls under the timing level, its seconds
// under the elapsed-time switch.
inline constexpr int kTimeTLSPLT = 8;

// TLSPLT: the split by successive substitution on the distribution
// coefficients with a bracketed search of the liquid fraction, damped
// composition updates, at most 100 outer passes and one retry with the
// second partner candidate. Once the compositions no longer move, the
// passes go on until the liquids' ln f agree within 1e-8 or come no
// closer, at most 1000 passes in all; two liquids left more than 1e-4
// apart are no split, ierr 3, with one line. FLASHTOL entries 12 and 13
// are widened to 1e-30 and 1e30 for the call and given back on every exit.
void TLSPLT(const LlArgs& a);

// FLAS3L: finds two key components that distribute strongly between two
// liquids; when it does, KCLLE on the key-rich liquids and IHVLLE of
// VLLECTL := 1. fracl1 is not used; ierr := 0. The key words of VLLECTL
// receive the keys on every exit.
void FLAS3L(const LlArgs& a);

}  // namespace isoflash
