// SRPROP: completes the derived properties of a stream of the database (the
// phase blocks of its phase-total sub-records, see srphaserecs.h) before
// they are read: pseudo-critical and bulk properties of the total, vapour
// and liquid, the phase densities and transport properties, and the
// requested special properties. Each value is computed only while its
// availability digit is 0, then marked; the sub-records are written back
// when anything was computed.
#pragma once

#include <cstdint>

namespace streamprops {

// Statuses of SRPROP.
inline constexpr int32_t kSrpDone = 0;
inline constexpr int32_t kSrpNoRate = 10;    // total rate not above the minimum
inline constexpr int32_t kSrpNoVapour = 11;  // phase 1 alone asked, no vapour
inline constexpr int32_t kSrpNoLiquid = 12;  // phase 2 alone asked, no liquid
inline constexpr int32_t kSrpPhase5 = 5;
inline constexpr int32_t kSrpBadPhase = 6;
inline constexpr int32_t kSrpNoStream = 100;  // slot status below 2 (101: status 1)

// The problem values of the evaluation, PROBDIMS words that no stored
// layout fixes (a database that does not set them holds 0 there): the
// per-set component-data switch (1: the phase properties are computed
// again on every call); the total rate (kmol/h) at or below which a stream
// counts as empty, a real in words 43 and 44 (simdb::probreal); the first
// and the second reference temperature (K) of the liquid's kinematic
// viscosity, reals in words 45 and 46 and in 47 and 48 (one not above 0
// leaves its value in the stream as it stands).
inline constexpr int kPdPerSetComponents = 42, kPdMinRate = 43, kPdKinViscTemp1 = 45, kPdKinViscTemp2 = 47;

// request: decimal digits from the units: units 2 takes the phase-total
// sub-records as they are in core (else they are read, and created when
// the stream has none); tens > 0 computes the phase mass densities (again
// on every call); hundred-thousands > 0 the requested special properties.
// phase: 0 total, 1 vapour, 2 liquid, 3 and 4 nothing, 99 all (4, 3, 2, 1,
// 0 in that order). The stream is left the primary current stream and the
// method set loaded on entry is selected again. The fourth argument is not
// read.
void SRPROP(int32_t request, int32_t stream, int32_t phase, int32_t unused, int32_t& status);

}  // namespace streamprops
