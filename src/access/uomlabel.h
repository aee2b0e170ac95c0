// Printable labels of the units of the dictionary (uomtables.h).
//
// A stored label has 20 characters: the first is a default multiplier ("M"
// level 2, "K" level 1), the second the unit's own prefix ("K" or "M"; "-"
// asks for a "*" after a composed multiplier; blank none), the unit text
// starts at the third. The option of a label holds in its hundreds digit the
// qualifiers (1 keeps "-MOL"; 2 keeps "STD-", 3 turns it into "ACT-", any
// other value removes both) and in its tens and units digits multiplier
// levels for the sets written in modes 0 and 1.
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/fixedtext.h"

namespace accessif {

inline constexpr int kUomCodeLabel = 30;

// The label (at most 24 characters) of the unit of class in set (-1: the
// quantity name; 0: the current set; 1 to 7; any other value a unit code
// 10 to 474), blank-padded to label's length.
void UOMLABEL(std::span<char> label, int32_t cls, int32_t set, int32_t option);
// Brings the per-class label block of class into core unless it is there.
void UOMLABELCACHE(int32_t cls);
// The label of a dimension code (option x 1000 + class; -1 energy per
// volume; -2 per unit of time); ierr 1 for code 0, else 0.
datamgr::FText<kUomCodeLabel> UOMCODELABEL(int32_t code, int32_t set, int32_t& ierr);

}  // namespace accessif
