// The distillation temperature of a composition at a per cent distilled
// (DISTPCT), and of a phase of a stream (SPEDISTPCT).
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// t (K): the spline through the TBP curve of x (nc values) at the percent
// pct (0 to 100), the curve's ends at the problem's initial and end
// percents; with curve method 5 the package's 13-point TBP curve. An end
// point that does not lie beyond its neighbour (an initial percent of 5 or
// more, an end percent of 95 or less) is left out of the spline. Returns 1
// (t unchanged) when there is no curve, else 0.
int32_t DISTPCT(std::span<const double> x, int32_t nc, double pct, double& t);

// t (K): DISTPCT of the composition of phase (a phase code of SPEPHASEVEC)
// of stream number stream. Returns 1 (t unchanged) when the stream is not
// a stream of the problem or its phase has no curve, else 0. The streams
// current and set up before the call are so after it.
int32_t SPEDISTPCT(int32_t stream, double pct, int32_t phase, double& t);

}  // namespace streamprops
