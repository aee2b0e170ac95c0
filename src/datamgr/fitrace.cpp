// Call trace of the file-unit routines. With a level word of 0 (the start
// value) the trace costs one comparison per call.
#include "datamgr/fileunits.h"
#include "datamgr/trace.h"

namespace datamgr {

bool fitrace_enter(int32_t& level, std::string_view name) {
  // A level of 0 or less would switch both the ENTER and the LEAVE off.
  return level > 0 && TRACECALL(kTraceEnter, level, name);
}

void fitrace_detail(std::string_view detail) {
  TRACESTATE.detail = detail;
  TRACEDETAIL();
}

void fitrace_leave(bool traced, int32_t& level, std::string_view name) {
  if (!traced) return;
  TRACECALL(kTraceLeave, level, name);
  TRACEFLUSH();
}

}  // namespace datamgr
