// The working blocks of the problem records "GCL", "GDB", "GDP", "GPR" and
// "GTO", filled from the records at every open (their copy routines, option
// 2). "GSC" has GSCVALUES (gscvalues.h), "GTI" TITLEBLOCK (titleblock.h).
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace simdb {

// "GCL": calculation control. Integer 18 the default Reid-vapour-pressure
// method (1 to 7), 24 (1: a fixed-fraction specification is final after
// its first fixed-fraction flash), 25 (above 0: step-size convergence tests
// of the specified-variable flash), 26 the output-status word; real 2 the
// true-vapour-pressure temperature (K).
struct GclValues {
  int32_t ints[30];
  double reals[2];
};
inline GclValues GCLVALUES{};

// The output-status word: units digit the status stored with the database,
// tens digit 1 while the open has found the output calculations complete.
inline int32_t& outputstatus() { return GCLVALUES.ints[25]; }

// "GDB": 20 integers carried for the simulator.
struct GdbValues {
  int32_t ints[20];
};
inline GdbValues GDBVALUES{};

// "GDP": 200 integers; the first 100 are held here, the last 100 are
// RUNSWITCHES (runswitches.h).
struct GdpValues {
  int32_t ints[100];
};
inline GdpValues GDPVALUES{};

// "GPR": problem values read by the property layer and the special
// properties.
struct GprValues {
  int32_t ints[80];
  double reals[6];
  datamgr::FText<24> text;
};
inline GprValues GPRVALUES{};

// "GTO": 26 reals; reals 14 to 17 are the default specification tolerances.
struct GtoValues {
  double reals[26];
};
inline GtoValues GTOVALUES{};

}  // namespace simdb
