// The marching of the specified-variable flash's searches.
#include "flashdrv/flashgmarch.h"

#include <cmath>

namespace flashdrv {

void FlgMarch::start(double error, double x, double v) {
  estart = error;
  xstart = x;
  vstart = v;
}

double FlgMarch::step(double stepmax, double error, double flip) const {
  const double s = std::fabs(stepmax) * (error < 0.0 ? -1.0 : 1.0) * flip;
  return reversed ? -s : s;
}

bool FlgMarch::reverse() {
  if (reversed) return false;
  reversed = true;
  return true;
}

bool FlgMarch::turn(double error, double last) {
  if (std::fabs(error) <= std::fabs(last)) return false;
  return reverse();
}

}  // namespace flashdrv
