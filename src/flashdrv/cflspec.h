// What CFLASH takes from a specification item: the target and tolerance of
// a general specification (code 12), and the fraction flash that a
// vapour-fraction or liquid-fraction specification becomes.
#pragma once

#include <cstdint>

#include "flashdrv/cflash.h"

namespace flashdrv {

struct CflSpecItem {
  bool read = false;   // an item was read
  int32_t spec = 0;    // the flash specification code to use
  int32_t option = 0;  // SPECOPT of code 12: 12, or 13 when term 1 fixes the hydrocarbon liquid
  double spvalu = 0.0, sptol = 0.0;
};

// The tolerance of the current specification item by its source (header
// word 7): the problem's default tolerance 1 to 4, else the item's own
// (real 4). One that is not stored counts as none given (0.01): as a number
// it would be met by every value, and the flash would take its first point.
double spectolerance(int32_t source);

// Reads item for code 12 (unless item is 50) and for codes 5 to 7 with an
// item above 0. Code 12 turns into 7 (a vapour fraction, stream property
// 219) or into 6 or 5 (the total liquid fraction 225, 6 with free water
// and the water-free basis) when term 1 is a molar fraction of a stream
// and term 2 is absent or its mixed-feed twin.
CflSpecItem CFLSPECITEM(int32_t spec, int32_t item);

// Item reads, in a stream term (kind 1) on stream, a value that the
// product-phase enthalpies fill (FLENTHALPY): an enthalpy flow (code 212),
// a phase's enthalpy or heat capacity (215, 217, 220, 222, 226, 228) or
// those of the solids (232, 234, 236, 238). Leaves the item current; item
// 50, which CFLSPECITEM does not read, is not read here either (false).
bool SPECREADSENTHALPY(int32_t item, int32_t stream);

// The same for a value that the product-phase entropies fill (FLENTROPY):
// the molar entropy (code 213) or a phase's entropy (216, 221, 227, 233,
// 237).
bool SPECREADSENTROPY(int32_t item, int32_t stream);

// Applies the item to the option table's result: code 12 takes its option,
// target and tolerance; codes 5 to 7 the item's tolerance, and the item is
// passed on as 0.
void CFLSPECAPPLY(const CflSpecItem& s, CflTarget& g, int32_t& item);

}  // namespace flashdrv
