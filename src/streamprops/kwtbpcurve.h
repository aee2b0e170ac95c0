// The distillation-curve service of the stream keywords.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// The primary current stream's distillation curve of type (1 TBP, 2 D86,
// 5 D1160) as 21 temperatures (K) at 0, 5, ..., 100 % distilled, for the
// components in the order of ascending normal boiling point, the initial
// fraction b and the end fraction e. status 0 when computed, else 1.
void KWTBPCURVE(int32_t type, std::span<const int32_t> order, double b, double e, std::span<double> curve,
                int32_t& status);

}  // namespace streamprops
