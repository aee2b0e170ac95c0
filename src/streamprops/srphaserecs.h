// The phase-total sub-records of a stream as the stream property evaluation
// uses them: kind 6 (free water included) and kind 7 (water-free), each with
// a PHASEBLOCK of 40 values and four words of availability digits for the
// total (phase 0), the vapour (1) and the liquid (2).
//
// PHASEBLOCK value k is derived property k (5 molecular weight, 6 to 9
// pseudo-critical temperature, pressure, volume and compressibility, 10
// acentric factor, 11 specific gravity 60 F/60 F, 12 mass density, 13
// thermal conductivity, 14 viscosity, 15 surface tension), unit set 1,
// missing below -1e35. Property p (1 to 40) is available when digit
// (p - 1) mod 10 of word (p - 1) div 10 + 1 of the phase's words is positive.
#pragma once

#include <cstdint>

namespace streamprops {

inline constexpr int32_t kRecWet = 0;  // kind 6
inline constexpr int32_t kRecDry = 1;  // kind 7

// Where the two records of the primary current stream lie in core, set by
// SRPHASEPLACE after they were read or created.
struct SrPhaseRecs {
  int32_t real[2][3];  // position of the phase block (value k at position + k)
  int32_t ints[2][3];  // position of the phase's digit words (word w at position + w)
};
inline SrPhaseRecs SRPHASERECS{};

// Takes the positions of both records from the sub-record pointers and the
// records' own integer sectors.
void SRPHASEPLACE();
// Value k of the phase block of record rec (kRecWet, kRecDry), phase 0 to 2.
double phasevalue(int32_t rec, int32_t phase, int32_t k);
void setphasevalue(int32_t rec, int32_t phase, int32_t k, double v);

// True when property p of the phase is not available: mode 11 looks at the
// water-free record's digit and then at the water-including one's, mode 1
// at the water-including record's only. Phases other than 0 to 2 count as
// available.
bool SRPMISSING(int32_t phase, int32_t p, int32_t mode);
// Marks property p of the phase available: mode 11 in both records, mode 1
// in the water-including one. A digit already positive is left as it is,
// so marking never carries into the next property's digit.
void SRPMARKDONE(int32_t phase, int32_t p, int32_t mode);

}  // namespace streamprops
