// CFLASH: flashes one stream at a flash specification while one variable
// is solved, through the specified-variable flash FLASHG, and leaves the
// phase fractions, compositions, phase enthalpies and the phase state in
// the stream.
#pragma once

#include <cstdint>

namespace flashdrv {

// Status values of CFLASH.
inline constexpr int32_t kCflOk = 0, kCflBadSpec = 1, kCflNoFeed = 3, kCflBadVar = 4, kCflFailed = 6,
                         kCflDissolving = 7;

// The timing slot of CFLASH: its calls under the timing level, its seconds
// under the elapsed-time switch.
inline constexpr int kTimeCFLASH = 5;

// The dump switch, a word of RUNSWITCHES (0 by default; no stored layout
// fixes it): above 0 a caller's stored-result request (CFLASHCTL words 13
// and 14) is cleared on entry, so that every flash of a dumped run starts
// afresh.
inline constexpr int kDumpSwitchWord = 79;

// The specification of FLASHG that a flash specification code asks for:
// SPECOPT, the specified value, the total-liquid fraction, the
// specification and inner-flash tolerances.
struct CflTarget {
  int32_t option = 0;
  double spvalu = 0.0, ftotlq = 0.0, sptol = 0.0, gtol = 0.0;
};

// The option table of CFLASH for code spec on the current stream (value
// the specification value, solids: the stream carries solids): fills g,
// forces var to 0 for code 1, and writes the fractions (R19, R25) and the
// start temperature (R1) that the code presets; false for a code outside
// 1 to 12 and for a fraction (codes 5 to 7) outside 0 to 1 or not a number,
// with nothing written.
bool CFLTARGET(int32_t spec, int32_t& var, double value, CflTarget& g, bool solids);

// stream: the stream number; var: 0 none, 1 temperature, 2 pressure
// solved; spec: the specification code 1 to 12 (1 isothermal, 2
// adiabatic, 3 isentropic, ...); item: the specification item of code 12;
// value: a duty (2), an entropy change (3) or a fraction (5 to 7), below
// -1e35 counting as 0; options: tens digit the inner flashes' start flag,
// units digit passed on; t, p: written into the stream when positive.
// status: see above (1 also for a fraction outside 0 to 1; 6: the flash
// failed, the stream is left all vapour of the feed composition with phase
// state 0; an isentropic flash fails at once, with message 1000001030, when
// the set gives no entropies or the stream's entropy is missing). A general specification
// (code 12) takes its target and tolerance from the item; a molar vapour-
// or liquid-fraction item becomes a fraction flash (CFLSPECITEM).
// inner (out): the isothermal flashes made.
void CFLASH(int32_t stream, int32_t var, int32_t spec, int32_t item, double value, int32_t options, int32_t extra,
            double t, double p, int32_t& status, int32_t* inner = nullptr);

}  // namespace flashdrv
