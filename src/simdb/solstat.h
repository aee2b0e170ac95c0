// The output status of the database: whether the simulator's output
// calculations were carried out. The word is integer 26 of the "GCL"
// record (outputstatus(), gvalues.h): its units digit is the status stored
// with the database, its tens digit 1 while the open has found the output
// calculations complete.
#pragma once

#include <cstdint>
#include <string_view>

namespace simdb {

// Queries or sets the output-status word W by the key's first characters:
// "SET" makes W its units digit plus 10 (result untouched); "CHECK" gives
// 0, 1 or -1 as W equals, exceeds or is below value; "COMPLETE" gives 1
// when W is 10 or more, else 0; any other key gives 99.
void SOLSTAT(std::string_view key, int32_t value, int32_t& result);

}  // namespace simdb
