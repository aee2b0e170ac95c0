// FLACCEL: acceleration of one successive-substitution value.
#include "numerics/flaccel.h"

#include <algorithm>
#include <cmath>

namespace numerics {

void FLACCEL(double amin, double amax, double dnew, double dold, double& step, double& acc) {
  acc = 0.0;
  if (std::fabs(dold) > 1e-15) {
    // q = r - 1, formed without overflow when the new change is 1e20 times the old one or more.
    double q = -1.0;
    if (dnew != 0.0) q = std::log10(std::fabs(dnew)) - std::log10(std::fabs(dold)) >= 20.0 ? 1e20 : dnew / dold - 1.0;
    acc = std::fabs(q) > 1e-10 ? std::clamp((q + 1.0) / q, amin, amax) : amin;
  }
  const double c = acc * dnew;
  step = c < step ? step - c : step / 10.0;
}

}  // namespace numerics
