// XEXTRP: the step of a one-variable root search from the last three search
// points, and QUADSTEP, the quadratic (or cubic) fit through three points
// with its root, which that step falls back on.
#pragma once

#include <cstdint>
#include <span>

namespace numerics {

// The step dx from x to the next trial value of a search for e(x) = 0.
// n is the trial number (1 for the first point); ehist and vhist (three
// values each, entry 0 the oldest, 2 the newest) are the caller's and are
// kept untouched between calls. Trials 1 and 2 step by dxmax (positive
// whatever e: the caller sets the direction of the first step); later
// trials interpolate inside a sign change (BRACKETSTEP), extrapolate by the
// secant or the quadratic fit otherwise, and probe towards the oldest
// point by FLASHTOL entry 23 when the new point lies across the root from
// it but next to it. |dx| is at most |dxmax|. Signs: 0 counts as positive.
void XEXTRP(int32_t n, double e, double x, std::span<double, 3> ehist, std::span<double, 3> vhist, double dxmax,
            double& dx);

// Fits y = c0 x^2 + c1 x + c2 (mode 3: y = c0 x^3 + c1 x + c2) through the
// points (x[k], y[k]) into c. Mode 1 answers a root of the fit: of a
// steep-sided bracket (y[0] >= 0 >= y[2]) the midpoint of the interval
// holding the sign change, else the quadratic root nearer to the middle of
// the points, else the root of the straight line through point 1 and the
// farther of points 0 and 2; every other mode answers 0. A degenerate fit
// (points with equal abscissae) is that straight line, c0 = 0.
double QUADSTEP(std::span<const double, 3> y, std::span<const double, 3> x, int32_t mode, std::span<double, 3> c);

}  // namespace numerics
