// Call trace: an indented picture of nested calls of the file-unit and
// disk-block routines, written to the trace unit when a routine's trace
// level word allows it. The library never raises those words, so the trace
// is silent unless an embedding sets one above 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"

namespace datamgr {

inline constexpr int kTraceLineWidth = 78;
inline constexpr int kTracePrefixWidth = 130;

struct TraceState {
  int32_t depth;     // current nesting depth
  int32_t column;    // 2 * depth + 14: the column of the marker of the current depth
  int32_t pending;   // 1 while a LEAVE line waits for TRACEFLUSH
  FText<kTraceLineWidth> line;          // the ENTER or LEAVE line
  FText<kTracePrefixWidth> prefix;      // start of detail lines
  FText<kTracePrefixWidth> detailline;  // work text of TRACEDETAIL
  FText<60> detail;  // detail text, filled by the file-unit routines
};
inline TraceState TRACESTATE{};

// Trace modes of TRACECALL.
inline constexpr int kTraceCall = 0;
inline constexpr int kTraceEnter = 1;
inline constexpr int kTraceResume = 2;
inline constexpr int kTraceLeave = 3;

// One trace event of routine name. CALL and ENTER take one unit of the
// caller's level word (CALL only for the call, ENTER until its LEAVE gives it
// back); a negative level word switches the event off. Answers true when the
// trace acted.
bool TRACECALL(int mode, int32_t& level, std::string_view name);
// Writes the prefix to the column, three blanks and the detail text, unless the detail is blank.
void TRACEDETAIL();
// Writes a waiting LEAVE line.
void TRACEFLUSH();
// Blanks the trace buffers and zeroes the counters.
void TRACEINIT();

}  // namespace datamgr
