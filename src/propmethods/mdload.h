// Method-data loaders: before a property is calculated its loader makes
// the method-data block of the property's METHODCODES entry the one block
// in core (reading it only when another block is there, MDCACHEKEY) and
// publishes in METHODDATA where the block's INTEGER and REAL sector 1 and
// the position's parameter area lie.
//
// The "keep" loaders leave the data words of an earlier block in place when
// their entry has no block (key 990000000); the "clear" loaders set them to
// 0 and forget the block in core.
#pragma once

#include <cstdint>

#include "datamgr/coremem.h"

namespace propmethods {

// The core areas of the loaders: the real area into which method-data
// blocks are read (grown to the longest block read; 2111111111 none yet)
// and the method set's scratch area (real handle, 0 none), in which
// PARMPTRS places each position's parameter area.
struct MdAreas {
  int32_t data = datamgr::kCmFreedHandle;
  int32_t datasize = 0;  // doubles
  int32_t scratch = 0;
};
inline MdAreas MDAREAS{};

// Forgets the block in core (MDCACHEKEY 0) and the areas (core memory is
// started anew at every open).
void MDCACHERESET();

// ACTVARIANT of the activity method at position i: 10000 with Henry's-law
// solutes (position 18 code above 0), + 1000 when the liquid enthalpy code
// is 418 to 420, + 110 unless the vapour fugacity code is 107 and + 1 when
// set option word 8 is 1 (the last two not for position 2).
int32_t ACTVARIANT(int32_t i);

// Keep: vapour enthalpy (position 7), liquid enthalpy (6), the activity-based
// liquid enthalpy LIQENTHA (parameter words of position 6), vapour entropy
// (11), liquid entropy (10), vapour fugacity (17).
void MDVAPH();
void MDLIQH();
void MDLIQHA();
void MDVAPS();
void MDLIQS();
void MDVAPF();
// Clear: vapour density (9), liquid density (8), surface tension (16),
// vapour viscosity (13), liquid viscosity (12).
void MDVAPD();
void MDLIQD();
void MDSURF();
void MDVAPV();
void MDLIQV();
// Clear: liquid (14) and vapour (15) thermal conductivity.
void MDLIQC();
void MDVAPC();

// The K-value entry's data for position i: an activity method has no block
// (key 990000000, parameter words 1, nothing read); otherwise the block of
// MDDIR record SETINDEX(i). An equation of state whose record has no block
// clears the data words (the route then has no data) rather than keep an
// earlier block.
void KMDLOAD(int32_t i);
// The activity entry taken from position i (code, ACTVARIANT, data
// position, block of MDDIR record SETINDEX(i)) and its block loaded.
void KMDLOADV(int32_t i);
// The K-value entry's data from MDDIR record 18 (Henry's-law solutes).
void MDHENRY();

}  // namespace propmethods
