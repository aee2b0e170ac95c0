// The trace level of the true and Reid vapour-pressure routines and the
// form of the values in their trace lines (written to the report).
#pragma once

#include <cstdint>
#include <string>

namespace streamprops {

// Their trace level: the units digit of the special-property trace word of
// the run-control words (the octane-blending trace shares it); 0 writes
// nothing.
int32_t vptracelevel();

// A real value of a trace line, " %14.6G".
std::string vpnum(double v);

}  // namespace streamprops
