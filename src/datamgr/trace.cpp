#include "datamgr/trace.h"

#include <algorithm>
#include <string>

#include "datamgr/stdunits.h"
#include "datamgr/textutil.h"
#include "platform/units.h"

namespace datamgr {

namespace {

// Writes text to the trace unit after a blank column, without trailing blanks.
void trace_write(std::string_view text) {
  std::string out(" ");
  out.append(text.substr(0, static_cast<std::size_t>(TRIMLEN(text))));
  platform::write_record(STDUNITS.trace, out);
}

// Places text blank-padded at positions from..from+width-1 (from 1 on) of
// field; what lies past the field's end is dropped, so deep nesting cannot overrun.
void place(std::span<char> field, int from, int width, std::string_view text) {
  const int last = std::min(from + width - 1, static_cast<int>(field.size()));
  if (from > last) return;
  const auto first = static_cast<std::size_t>(from - 1);
  txtset(field.subspan(first, static_cast<std::size_t>(last) - first), text);
}

void set_depth(int32_t depth) {
  TRACESTATE.depth = depth;
  TRACESTATE.column = 2 * depth + 14;
}

// The ENTER or LEAVE line: dashes, the title blank-padded over the first
// column + 2 characters, the arrow in the three characters ending at the column.
void frame_line(std::string_view title, std::string_view name, std::string_view arrow) {
  auto& ts = TRACESTATE;
  std::fill(ts.line.c, ts.line.c + kTraceLineWidth, '-');
  place(ts.line.sp(), 1, ts.column + 2, std::string(title).append(name));
  place(ts.line.sp(), ts.column - 2, 3, arrow);
}

}  // namespace

bool TRACECALL(int mode, int32_t& level, std::string_view name) {
  auto& ts = TRACESTATE;
  if (mode == kTraceCall || mode == kTraceEnter) --level;
  const bool acts = level >= 0 && mode >= kTraceCall && mode <= kTraceLeave;
  if (acts) {
    switch (mode) {
      case kTraceCall:
        set_depth(ts.depth);
        ts.prefix = std::string("CALL ").append(name);
        place(ts.prefix.sp(), ts.column, 1, ">");
        break;
      case kTraceEnter:
        // A LEAVE line still waiting goes out first, so that no line is lost or doubled.
        TRACEFLUSH();
        set_depth(ts.depth + 1);
        frame_line("ENTER ", name, "-->");
        trace_write(ts.line.sv());
        break;
      case kTraceResume:
        set_depth(std::max(ts.depth, 1));
        break;
      case kTraceLeave:
        TRACEFLUSH();
        set_depth(std::max(ts.depth, 1));
        frame_line("LEAVE ", name, "<--");
        ts.depth -= 1;
        ts.pending = 1;
        break;
    }
    if (mode != kTraceCall) {
      ts.prefix.blank();
      place(ts.prefix.sp(), ts.column, 1, "|");
    }
  }
  if (mode == kTraceCall || mode == kTraceLeave) ++level;
  return acts;
}

void TRACEDETAIL() {
  auto& ts = TRACESTATE;
  if (TRIMLEN(ts.detail.sv()) == 0) return;
  const std::size_t column = static_cast<std::size_t>(std::clamp(ts.column, 0, kTracePrefixWidth));
  ts.detailline =
      std::string(ts.prefix.sv().substr(0, column)).append("   ").append(ts.detail.sv());
  trace_write(ts.detailline.sv());
}

void TRACEFLUSH() {
  auto& ts = TRACESTATE;
  if (ts.pending != 1) return;
  trace_write(ts.line.sv());
  ts.pending = 0;
}

void TRACEINIT() { TRACESTATE = TraceState{}; }

}  // namespace datamgr
