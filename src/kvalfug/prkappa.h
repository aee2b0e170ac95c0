// PRKAPPA: between the acentric factor omega and the slope kappa of the
// Peng-Robinson alpha function.
#pragma once

#include <cstdint>

namespace kvalfug {

// Mode 1: kappa in, omega out (the inverse of the correlation); any other
// mode: omega in, kappa out: 0.37464 + 1.54226 w - 0.26992 w^2 for
// w <= 0.39849, above it 0.379642 + 1.48503 w - 0.164423 w^2 + 0.016666 w^3.
void PRKAPPA(int32_t mode, double& kappa, double& omega);

}  // namespace kvalfug
