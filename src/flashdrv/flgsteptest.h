// The optional convergence tests of the specified-variable flash: the
// problem's step-size test (calculation-control word 25) with its error
// bound, and the phase flags that sets with a second liquid keep on both
// sides of a bracketed root.
#pragma once

#include <array>
#include <cstdint>

#include "flashdrv/flashg.h"

namespace flashdrv {

// The calculation-control word k (1 to 30) of the problem ("GCL").
int32_t flgcl(int k);

// The step-size test of one call. kvar: 0 none, 1 temperature, 2 pressure,
// 3 a phase fraction (the L/F iterations).
struct FlgStepTest {
  bool on = false;  // word 25 above 0
  int32_t kvar = 0, startkvar = 0;
  double dvart1 = 0.0, dvarp1 = 0.0, dvarlf = 0.0;
  double aerrok = 1e30;  // |error| at the first met test since the start or the last check flash
  bool aerrset = false;
  int32_t evaluations = 0;  // since the start or the last check flash
  bool secondliquid = false;  // the loaded set has a liquid-liquid K-value method

  // After a check flash: the first evaluation and the bound start again.
  void restart() {
    aerrok = 1e30;
    aerrset = false;
    evaluations = 0;
  }
};

// The test of a call of mode iopt (traced when it is on): kvar is itpfix
// for the enthalpy and entropy iterations and the water dew point, 3 for
// the fraction iterations; the relative steps 1e-5 in T and 1e-4 in P (5e-5
// and 5e-4 for the water dew point) and the fraction step 5e-6 (5e-5 when
// P is solved), each at least FLASHTOL word 19.
FlgStepTest FLGSTEPSETUP(const FlashGArgs& a, int32_t iopt);

// The tests of one evaluation before the step-size test: counts it; true
// when, with the test on, the first evaluation is within a hundredth of the
// tolerance (within it for a set with a second liquid) and is accepted as it
// stands. The first met verdict (jerr 0) sets the error bound.
bool FLGFIRSTTEST(FlgStepTest& s, int32_t jerr, double sperr, double sptol, double error);

// The step-size test on verdict jerr (0 met; kvar above 0 only): not met
// before any extrapolated step (extrapolated false), nor while the last
// step dvar exceeds its threshold (relative to var in T or P); a large
// fraction step after a switch from iterations on T or P still meets it
// within a thousandth of the tolerance. A met verdict whose |error|
// exceeds the bound is not met. Every test is traced, with the verdict
// before it; what names the variable iterated (1 T, 2 P, 3 a fraction).
void FLGSTEPTEST(const FlashGArgs& a, FlgStepTest& s, int32_t what, int32_t& jerr, double error, bool extrapolated,
                 double dvar, double var, double sperr);

// The phase flags of the last flash (vapour, first and second liquid) and
// their copies on the low and high side of the root, for a set with a
// second liquid (on).
struct FlgPhaseFlags {
  bool on = false;
  std::array<int32_t, 3> now{}, low{}, high{};
  int32_t imbrlo = 0, imbrhi = 0;
  bool imbrak = false;  // the kept errors bracket the root
  double varkv1 = 0.0;  // the value extrapolated from
};

// Notes the flags of the state just evaluated (error sperr) on its side.
void FLGPHASENOTE(const FlashGArgs& a, FlgPhaseFlags& f, double sperr);

// After an extrapolation from value varkv1 with trial itrial: the kept
// entries of the smallest positive and the largest other error mark the
// two sides; the flags of a side whose value is varkv1 are the current ones.
void FLGPHASEBRACKET(const FlashGArgs& a, FlgPhaseFlags& f, int32_t itrial, int32_t iftril,
                     const std::array<double, 3>& eh, const std::array<double, 3>& vh, double varkv1);

// A bracketed root whose two sides differ in their phases: the next flash
// starts from fresh K-values (traced).
bool FLGPHASERESET(const FlashGArgs& a, const FlgPhaseFlags& f);

}  // namespace flashdrv
