#include "datamgr/errreport.h"

#include <cstdio>
#include <string>

#include "datamgr/textutil.h"
#include "simdb/runswitches.h"

namespace datamgr {

namespace {

// The integer markers that mean "no value": not set, or no record.
bool is_missing(int32_t v) { return v <= -2111111111 || v == 990000000 || v >= 2111111111; }

FText<kMsgLineWidth>& new_line() {
  auto& st = MSGSTATE;
  auto& line = st.lines[st.nlines];
  line.blank();
  ++st.nlines;
  return line;
}

// Places text into the line at columns from..from+width-1, cut to the field.
void place(FText<kMsgLineWidth>& line, int from, int width, std::string_view text) {
  txtset(std::span<char>(line.c + from - 1, static_cast<std::size_t>(width)), text);
}

}  // namespace

void ERRVALUE(std::string_view name, int32_t value) {
  auto& st = MSGSTATE;
  if (st.nentries >= kAbortMaxEntries) return;
  FText<20> entry;
  JUSTIFY(name, std::span<char>(entry.c, 8), -1);
  char number[16];
  if (is_missing(value)) {
    txtset(std::span<char>(entry.c + 9, 11), "MISSING");
  } else {
    std::snprintf(number, sizeof number, "%11d", value);
    txtset(std::span<char>(entry.c + 9, 11), number);
  }
  SQZBLANKS(entry.sp());
  st.entries[st.nentries++] = entry;
}

void ERRREPORT(std::string_view facility, std::string_view routine, std::string_view usercall,
               std::string_view message) {
  auto& st = MSGSTATE;
  const int ml = TRIMLEN(message);
  st.nlines = 0;

  // Message: 63 characters on the first line, then continuation lines of
  // 55 new characters each; every continued line ends in " ...".
  auto* line = &new_line();
  place(*line, 1, 15, "*** ABORT ***");
  place(*line, 16, 63, message.substr(0, std::min<std::size_t>(63, message.size())));
  const int continuations = ml > 63 ? (ml - 9) / 55 : 0;
  for (int j = 1; j <= continuations && st.nlines < kMsgMaxLines; ++j) {
    place(*line, 75, 4, " ...");
    line = &new_line();
    place(*line, 16, 4, "... ");
    const std::size_t from = static_cast<std::size_t>(60 + 55 * (j - 1) - 1);
    if (from < message.size()) place(*line, 20, 59, message.substr(from, 59));
  }

  // Identification line.
  if (TRIMLEN(facility) > 0 && st.nlines < kMsgMaxLines) {
    line = &new_line();
    place(*line, 16, 21, std::string("SUBSYSTEM ").append(facility));
    place(*line, 37, 21, std::string("FAILED IN ").append(routine));
    if (!txteq(routine, usercall)) place(*line, 58, 21, std::string("USER CALL ").append(usercall));
  }

  // Entry lines, three entries to a line, a group only when its first entry is set.
  for (int g = 0; g < kAbortMaxEntries; g += 3) {
    if (TRIMLEN(st.entries[g]) == 0 || st.nlines >= kMsgMaxLines) continue;
    line = &new_line();
    for (int k = 0; k < 3; ++k) place(*line, 16 + 21 * k, 20, st.entries[g + k]);
  }

  MSGLINEHOOK(st.nlines, st.lines, kMsgLineWidth, FATALDEST());
  ABORTECHO();
  RUNSTOP(5);
}

int32_t FATALDEST() { return simdb::RUNSWITCHES.output_option % 10 == 1 ? 2 : 1; }

void MSGLINEHOOK(int32_t, const FText<kMsgLineWidth>*, int32_t, int32_t) {}

void HOSTLINEHOOK(std::string_view) {}

}  // namespace datamgr
