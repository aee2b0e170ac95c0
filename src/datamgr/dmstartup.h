// Start-up of the data manager: every open begins here, so that no state of
// an earlier open survives into the next.
#pragma once

#include <cstdint>

namespace datamgr {

// Resets, in this order: core memory (default sizes), the message system,
// the file units, the report writer, the storage-block tables, the standard
// units (5, 6, -1) and the identification texts (blank).
void DMSTARTUP();
// Sets the trace and debug unit of STDUNITS.
void TRACEUNITSET(int32_t unit);

}  // namespace datamgr
