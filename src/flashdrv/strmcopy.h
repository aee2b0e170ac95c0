// Work streams: copying a stream's feed values (its main-record values and
// compositions) into another stream, a new temporary one if asked.
#pragma once

#include <cstdint>

namespace flashdrv {

// Copies stream source into work. work 0: a temporary stream is created
// first and its number returned in work. The work stream is left as the
// primary current stream (set up with mode 0), the source as the secondary;
// the caller deletes a temporary work stream (SRKILL). A source that is not
// a valid stream ends the run ("BAD STREAM NUMBER").
void STRMCOPY(int32_t source, int32_t& work);

// Copies the feed values of stream source into stream dest: dest becomes the
// primary current stream (mode 0) and source the secondary; dest receives
// the source number in integer word 1, the 95 real values, the total, vapour
// and liquid compositions (and the solid composition when the problem has
// solids), the method set (word 20) and word 31; its phase-state word 8
// becomes minus the absolute source value (not flashed) and word 10 0.
void STRMFEEDCOPY(int32_t source, int32_t dest);

// Copies the enthalpy results of one stream record to another: values 7,
// 8, 12, 15, 17, 18, 20, 22, 26, 28, 32, 34, 36 and 38. from and to are
// the double-precision work-array positions before value 1 of each record.
void STRMHCOPY(int64_t from, int64_t to);

}  // namespace flashdrv
