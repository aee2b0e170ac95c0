// STREAMKEYWORDS: the stream property keywords that the class "STREAM"
// offers every attribute name first, and STREAMDISTCURVE, the 13 points of
// a distillation curve.
#pragma once

#include <cstdint>
#include <span>

#include "access/classframe.h"

namespace streamprops {

// Answers the frame's attribute for the primary current stream (found,
// flowing, its method set selected) when it is a keyword: values by
// putreal, ndata, idim. Returns 0 when it delivered the attribute, else
// not 0 (not a keyword, or the service that computes it is not available
// or failed); ndata is 1 and the real type is set before any comparison. A
// distillation curve that cannot be formed is delivered (0) with the
// error flag and a line saying so.
int32_t STREAMKEYWORDS(accessif::ClassFrame& f);

// The keywords whose values the stream's record holds (rate, temperature,
// pressure, composition), which need no method set: answered as by
// STREAMKEYWORDS, 0 when delivered, else 1.
int32_t STREAMRECORDWORDS(accessif::ClassFrame& f);

// Curve type 1 TBP, 2 D86, 5 D1160: the points at 0, 5, 10, 20, ..., 90,
// 95 and 100 % into rvals (13), converted from set 1 to iuom; all 0 and
// status 1 when no curve was computed. A curve cannot fall: status 2 when
// some of the 13 points fall away from the 50 % point (CURVEHOLD); those
// points are missing (-1.5e35), the others stand.
void STREAMDISTCURVE(int32_t type, std::span<double> rvals, int32_t iuom, int32_t& status);

}  // namespace streamprops
