// The trace level and values of the vapour-pressure routines.
#include "streamprops/vptrace.h"

#include <cstdio>

#include "simdb/runswitches.h"
#include "streamprops/spropblocks.h"

namespace streamprops {

int32_t vptracelevel() { return simdb::runswitch(kSpTraceWord) % 10; }

std::string vpnum(double v) {
  char b[32];
  std::snprintf(b, sizeof b, " %14.6G", v);
  return b;
}

}  // namespace streamprops
