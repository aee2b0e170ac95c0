// Laying out storage blocks: the header, sizing values and directories of a
// block computed from the caller's sector sizes, in core (SBMLTC, SBSGLC) or
// in the current-block tables only (SBMLTF).
//
// Sector sizes in words, c being the element count (the size code, or the
// sizing value a negative code names): DISK POINTER and VAT c x width (at
// least 1 when the code names a sizing value); SYSTEM, INTEGER and SINGLE c,
// at least 1; REAL and DOUBLE 2c, at least 2. A code of 0 takes the minimum.
// Sectors follow each other in kind and sector order; one padding word
// precedes the first REAL sector when it would start at an odd offset.
//
// Status of the routines with a quiet flag: 0 done; when quiet, 1 too many
// sectors or sizing values, 2 a bad size code or sizing value, 3 no core
// space. Without the quiet flag these failures end the run.
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/sbtables.h"

namespace datamgr {

// The sectors of one kind.
struct SbSectorSizes {
  int32_t n = 0;                    // number of sectors, 0 to 250
  std::span<const int32_t> codes;   // n size codes
  std::span<const int32_t> widths;  // n entry widths (DISK POINTER and VAT only)
};

// The sizes of a multi-sector block, kinds in table order (SINGLE before REAL).
struct SbLayout {
  SbSectorSizes diskptr, vat, system, integer, single, real, dbl;
  int32_t nsizing = 0;               // number of sizing values, 0 to 250
  std::span<const int32_t> sizing;   // nsizing non-negative values

  // The sectors of kind k (1 to 7).
  const SbSectorSizes& kind(int k) const;
  SbSectorSizes& kind(int k);
};

inline constexpr SbSectorSizes SbLayout::*kSbLayoutKinds[kSbKinds] = {
    &SbLayout::diskptr, &SbLayout::vat,  &SbLayout::system, &SbLayout::integer,
    &SbLayout::single,  &SbLayout::real, &SbLayout::dbl};
inline const SbSectorSizes& SbLayout::kind(int k) const { return this->*kSbLayoutKinds[k - 1]; }
inline SbSectorSizes& SbLayout::kind(int k) { return this->*kSbLayoutKinds[k - 1]; }

// Checks the counts, sizing values and size codes of a layout.
void SBCHKA(const SbLayout& layout, bool quiet, int32_t& status);

// Lays out a block in core and makes it current. handle 2111111111: a new
// integer area of the block's length is taken and length returns that
// length; otherwise length is the size of the existing area at handle.
void SBMLTC(int32_t& length, int32_t& handle, bool quiet, int32_t& status, const SbLayout& layout);

// Lays out the block in the current-block tables only (no positions); the
// caller takes the total length from header word 2.
void SBMLTF(bool quiet, int32_t& status, const SbLayout& layout);

// Lays out, as SBMLTC, a block of one sector of each kind whose count is
// above 0 (DISK POINTER entries of width 9, VAT entries of width 4) and no
// sizing values.
void SBSGLC(int32_t& length, int32_t& handle, bool quiet, int32_t& status,
            std::span<const int32_t, kSbKinds> counts);

// Sets identity 1, 2 and 3 (header words 0, 1 and 5) of the block at handle,
// each only when the value given is above 0.
void SBIDC(int32_t handle, int32_t id1, int32_t id2, int32_t id3);

}  // namespace datamgr
