// STREAMLABEL: the text that names a stream in a numbered message, and
// STRMTHSET, which makes a stream's method set the active one.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"
#include "streamprops/entitylabel.h"

namespace streamprops {

// option: a three-digit code; its hundreds digit is ENTITYLABEL's mode, its
// units digit the style; a tens digit other than 0 takes the stream's own
// id and description in place of id and desc.
datamgr::FText<kEntityLabelLength> STREAMLABEL(int32_t option, int32_t number, std::string_view id,
                                               std::string_view desc);

// Selects method set setno (below 1: the default set) with THSETSELECT,
// which decodes its option words into f1..f4, then forgets the split.
void STRMTHSET(int32_t& f1, int32_t& f2, int32_t& f3, int32_t& f4, int32_t setno);

// For a loaded set with a liquid-liquid K-value method: the current
// stream's liquid sub-record (kind 3) is read, or created when it has none,
// and its first-liquid composition marked missing in core (not written
// back), as is that of the K-value routes' two-liquid record, so that the
// next K-value call splits the liquid afresh.
void forgetsplit();

}  // namespace streamprops
