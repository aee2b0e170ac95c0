// Locating one sector of a stored storage block by partial reads.
#pragma once

#include <cstdint>

namespace datamgr {

// Locates sector `sector` of kind `kind` of the stored block of total length
// `total` at `key`, reading only its header, the kind's directory and, for a
// size code naming a sizing value, that value. Returns the sector's element
// count, its length in words (nwords) and its offset in the block; status
// 0 found, 1 no block (total 0 or less, or key 990000000), 2 no such sector
// (kind without sectors, sector number out of range, or an empty sector).
// The current block is not changed.
int32_t SBDLOC(int32_t total, int32_t key, int32_t kind, int32_t sector, int32_t& status, int32_t& nwords,
               int32_t& offset);

}  // namespace datamgr
