// CURVEHOLD: the points of a distillation curve that hold, walking out from
// the point the conversions start from.
#pragma once

#include <cstddef>
#include <span>

namespace streamprops {

// c: the temperatures of a curve at rising percents (any unit); anchor: the
// index of its 50 % point, from which every TBP-to-D86 conversion builds the
// curve outwards and which always holds. Walking from the anchor down to the
// first point, a point above the nearest point kept on its anchor side falls
// and becomes missing (-1.5e35); walking up to the last point, a point below
// it does. A point within a relative 1e-6 of that kept point (the rounding
// of a flat stretch) holds with the kept point's value, so the points that
// hold never fall; a point that lies between the kept points beside it
// always holds. Returns whether a point became missing.
bool CURVEHOLD(std::span<double> c, std::size_t anchor);

}  // namespace streamprops
