// The specification evaluator as the specified-variable flash reaches it.
// Its term routines read stream properties, which sit above the flash
// drivers; the stream special properties register the evaluator here when
// the library is loaded (streamprops/openresethook.cpp).
#pragma once

#include <cstdint>

namespace flashdrv {

// item, option word; out: target, calculated value, error, tolerance (in
// and out), NOTMET (1 not met or not tested, 0 met, -1 the evaluation
// failed).
using SpecEvalFn = void (*)(int32_t item, int32_t option, double& spvalu, double& spcalc, double& error,
                            double& sptol, int32_t& notmet);
inline constinit SpecEvalFn SPECEVALHOOK = nullptr;

}  // namespace flashdrv
