// Reading a unit operation's integer and real data whether the unit is
// loaded (its data block decoded in core) or only stored, the unit and
// stage index under which its stage data lies, and two small services of
// the unit terms: the specification stream and the stream option word.
//
// A unit is loaded when it is the unit of the UNSETC place (hierarchy 3)
// and the table copy of the unit data (accessif::UNDATAFETCH) describes its
// block: its integer section d is then INTEGER sector d of the fetched
// block, its real section d REAL sector d. Any other unit is read from its
// stored data block (the page block that UNBLOCKS names) by partial reads.
// Sections are numbered 1 to 250; an absent section has length 0.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Whether the unit's data is the decoded data in core.
bool unitloaded(int32_t unit);

// The length, in values, of integer (real false) or real (real true)
// section d of the unit; 0 when the section is absent or d is outside 1 to
// 250.
int32_t unitsectlen(int32_t unit, bool real, int32_t d);

// Entry e of integer section d of the unit; status 0, or 1 (value
// -2111111111) when the section does not hold entry e.
int32_t unitint(int32_t unit, int32_t d, int32_t e, int32_t& status);
// Entry e of real section d of the unit; status 0, or 1 (value -1.5e35)
// when the section does not hold entry e.
double unitreal(int32_t unit, int32_t d, int32_t e, int32_t& status);
// Entries first .. first + n - 1 of real section d into out (n its size);
// entries the section does not hold are -1.5e35.
void unitreals(int32_t unit, int32_t d, int32_t first, std::span<double> out);
// Word k of SYSTEM sector q of the unit's data block (-2111111111 when the
// sector does not hold it).
int32_t unitsys(int32_t unit, int32_t q, int32_t k);

// Entry e of integer section d (1 to 250) of the unit; status 0. A
// section number outside 1 to 250, or an entry outside 1 to the section's
// length, loaded or stored, ends the run (message 1990050002). A stored
// unit is read through the UNSETT place, whose unit is restored.
void IIUGET(int32_t unit, int32_t d, int32_t e, int32_t& value, int32_t& status);

// The unit and stage index under which stage k of the unit lies: a
// sub-unit (entry 93 of integer section 1 names its parent) keeps its
// stages in its parent, from the stage that the placement code of its
// entry in the parent's sub-unit list gives.
void UNITLOCATE(int32_t unit, int32_t k, int32_t& unitout, int32_t& kout);

// The number of the specification stream: word 131 of the problem's "OLD"
// record (0 or less when the problem has none).
void SPECSTRMNO(int32_t& number);

// The stream option word with its defaults: of its last five digits the
// ten-thousands, hundreds and tens become 1 when 0; higher digits are
// dropped. The result is stored in the word and returned.
int32_t STRMOPTNORM(int32_t& word);

}  // namespace streamprops
