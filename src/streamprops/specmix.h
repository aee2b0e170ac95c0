// The mixed feed of the current unit operation in the specification
// stream: SPECMIXSTRM with the mixer STRMMIX, and the protection of the
// stream slots in use while it runs (SLOTLEVELUP, SLOTLEVELDOWN).
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Mixes the feeds of the unit whose data was decoded last into the
// specification stream (integer 131 of the problem's "OLD" record) and
// returns its number (0 when the problem has none); status as STRMMIX.
int32_t SPECMIXSTRM(int32_t& status);

// Mixes the streams of the list (stream number in the last four digits)
// into the current stream: rates, compositions, phase fractions, enthalpy,
// the flow-weighted temperature (mass-weighted with a second solid) and
// the lowest pressure. A member whose method set differs in package status
// from the loaded one is re-flashed isothermally under the loaded set
// first. Status 0 mixed, 1 no flow, 2 a member's re-flash failed (nothing
// mixed is valid).
void STRMMIX(std::span<const int32_t> list, int32_t& status);

// Raises the hierarchy word of every stream slot above 0 by 10, and lowers
// them again, making the streams of hierarchy 2 and 1 current and set up.
void SLOTLEVELUP();
void SLOTLEVELDOWN();

}  // namespace streamprops
