// STDUNITS: the standard input, output and trace/debug units.
#pragma once

#include <cstdint>

namespace datamgr {

struct StdUnits {
  int32_t input;   // 5 after the start-up
  int32_t output;  // 6
  int32_t trace;   // -1 (standard output) until the open sets the report unit
};
inline StdUnits STDUNITS{5, 6, -1};

}  // namespace datamgr
