// CURVEINTERP: local quadratic (or cubic) interpolation on a tabulated curve,
// with a shape check that keeps the fit free of an extremum between the
// table and the query, and CURVEFORM, the form of the last fit.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// The form of the last fit (2: a q^2 + b q + c; 3: a q^3 + b q + c), kept
// from call to call with the caller's coefficients and shared by every
// caller.
struct CurveForm {
  int32_t form = 2;
};
inline CurveForm CURVEFORM{};

// x ascending, y the ordinates, n = x.size() (at least 1), q the query.
// yq: in, a value above 95000 asks for the shape check; out, the
// interpolated ordinate. coef (a, b, c) and last (the first index, from 1,
// of the three points of the last fit; 0 for none) are the caller's and
// carry the fit from call to call: a call on the same three points below
// their middle abscissa reuses it. Three points or more: the quadratic
// through the three points around q (or a straight line where two
// neighbouring ordinates are equal); a fit failing the shape check is
// refitted as a cubic, then replaced by a straight line. Fewer points: the
// straight line through points 1 and 2, or through the origin and point 1
// when there is one point or the two share an abscissa; a point at
// abscissa 0 gives its ordinate; an empty table gives -1.5e35.
void CURVEINTERP(std::span<const double> x, std::span<const double> y, double q, double& yq,
                 std::span<double, 3> coef, int32_t& last);

}  // namespace streamprops
