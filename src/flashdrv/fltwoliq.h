// The two-liquid split of the current stream: its liquid sub-record (kind
// 3) read into the two-liquid record of the K-value routes before a flash,
// and the record written back into the sub-record after it, so that the
// split a flash leaves is the one the stream holds.
#pragma once

#include <cstdint>

namespace flashdrv {

// Reads the current stream's liquid sub-record (creating it when the stream
// has none), points STRMPHPTRS at it (FLPHASEPTR) and loads its split into
// the two-liquid record (kvalfug::TWOLIQREC): compositions, K-values, ln phi
// vectors, the two further vectors, fractions (-1 for missing) and
// compressibility factors. status: that of SRSUBIO (0 read or created).
void FLTWOLIQREAD(int32_t& status);

// Fits a split in the two-liquid record to the current stream's liquid
// composition (the two liquids add up to it), stores the record into the
// sub-record STRMPHPTRS points at and writes it back; true when liquid 1's
// fraction is positive (a split).
bool FLTWOLIQWRITE();

}  // namespace flashdrv
