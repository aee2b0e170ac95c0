/*
 * Ends a run in two steps that callers take in order: ABORTECHO copies the line table of MSGSTATE
 * to stderr and the report unit, then RUNSTOP closes the terminal line and the add-on package and
 * stops. The lines must be composed beforehand, since the echo only reads them.
 */
#include <algorithm>
#include <cstdio>

#include "addons/hostterm.h"
#include "datamgr/errreport.h"
#include "datamgr/textutil.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/runswitches.h"

namespace datamgr {

void ABORTECHO() {
  const auto& st = MSGSTATE;
  const int report = platform::report_unit();
  for (int i = 0; i < st.nlines; ++i) {
    const std::string_view text = st.lines[i].sv().substr(0, TRIMLEN(st.lines[i]));
    std::fprintf(stderr, " %.*s\n", static_cast<int>(text.size()), text.data());
    if (report > 0) platform::write_record(report, std::string(" ").append(text));
  }
  std::fflush(stderr);
}

void RUNSTOP(int32_t code) {
  // A stop that ends only the call (platform::StopReturn) leaves the
  // terminal and the add-on package alone: the run goes on.
  if (platform::stop_returns()) platform::stop(10 + std::clamp(code, 0, 9));
  FText<200> line;
  const int16_t none = 0;
  // TERMLINEEND is called only after TERMLINEGET returns 1; unless both return 1, the line is
  // printed here.
  const bool quiet = addons::TERMLINEGET(line.sp(), none) == 1 && addons::TERMLINEEND(line.sp()) == 1;
  if (!quiet) {
    const int n = TRIMLEN(line);
    std::printf("%.*s\n", n, line.c);
  }
  if (simdb::PROBOPTIONS.addon_package == 1) {
    int32_t status = 0;
    const int32_t unused = 0;
    addons::PKGENDHOOK(status, unused, unused);
  }
  // Codes are clamped to 0 to 9, so 5 stops with 15 and 12 with 19.
  platform::stop(10 + std::clamp(code, 0, 9));
}

}  // namespace datamgr
