/*
 * Resets the flash limits from constants at each call, dropping earlier changes.
 */
#include "simdb/flashtol.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace simdb {

namespace {

constexpr double kFlashTolValues[kFlashTolCount] = {
    5e-7,  0.9999995, 1e-5, 1e-3, 1e-3, 1e-5, 1e-5,  5e-7, 0.9999995, 0.999999,  // 1-10
    0.999995, 1e-10,  1e10, 1e-6, 0.999999, 0.9999, 1e-3, 1e-6, 1e-6, 1e-6,     // 11-20
    1e-6,  5e-7,      1e-6, 1e-30, 1e30, 0.01, 1e-3, 2e-5, 1e-5, 1e-10};         // 21-30

}  // namespace

void FLASHTOLHOOK(double& /*tol5*/, double& /*first*/, double& /*second*/) {}

void FLASHTOLINIT() {
  FLSMALL = std::max(1e-12, std::pow(10.0, -14));
  std::copy(std::begin(kFlashTolValues), std::end(kFlashTolValues), FLASHTOL.value);
  FLASLSTEP.first = 1e-3;
  FLASLSTEP.second = 5e-5;
  // Runs after the table copy, which would otherwise overwrite a fifth tolerance changed here.
  FLASHTOLHOOK(flashtol(5), FLASLSTEP.first, FLASLSTEP.second);
  // Unless the hook changes the limits, the copies are 0.9 x 1e-3 = 9e-4 and 0.2 x 5e-5 = 1e-5.
  FLASLSTEP.firstcopy = 0.9 * FLASLSTEP.first;
  FLASLSTEP.secondcopy = 0.2 * FLASLSTEP.second;
}

}  // namespace simdb
