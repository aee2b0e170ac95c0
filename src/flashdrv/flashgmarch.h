// The marching of the specified-variable flash's searches: fixed steps
// against the error until it changes sign, from a start point kept for one
// reversal of direction.
#pragma once

namespace flashdrv {

struct FlgMarch {
  // The iterated quantity, its error and the solved T or P at the first
  // marching trial.
  double xstart = 0.0, estart = 0.0, vstart = 0.0;
  bool reversed = false;

  // The first marching trial: its point becomes the start.
  void start(double error, double x, double v);
  // The step: |stepmax| with the sign of error times flip (-1 where a
  // rising quantity lowers the value's error), the other way after the
  // reversal.
  double step(double stepmax, double error, double flip) const;
  // The one reversal: false when it was made already.
  bool reverse();
  // The reversal where a step moved the value away from its target (the
  // error grew from last; the caller has seen it keep its sign); true when
  // made.
  bool turn(double error, double last);
};

}  // namespace flashdrv
