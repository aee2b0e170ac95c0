// PETROPTIONS: the petroleum-basis options of the problem: two reals (the
// end and the initial percent of distillation curves; the first is held as
// a percentage when above 1) and eleven option words (word 5 the
// distillation curve method). The open sets the defaults; the "BP" record
// and the settings block of the database replace them.
#pragma once

#include <cstdint>

namespace streamprops {

struct PetrOptions {
  double real1;        // end percent, 98.0 by default
  double real2;        // initial percent, 1.0 by default
  int32_t option[11];  // option words 1 to 11
};
inline PetrOptions PETROPTIONS{};

// Option word k, from 1.
inline int32_t& petroption(int k) { return PETROPTIONS.option[k - 1]; }

// The defaults: reals 98.0 and 1.0, option words 1 to 7 1, 3, 1, 0, 2, 2,
// 990000000, and words 8 to 11 0.
void PETROPTIONSINIT();

}  // namespace streamprops
