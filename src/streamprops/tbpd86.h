// The correlations that turn a 21-point TBP curve into the nine points of a
// D86 curve (curve methods 1, 2, 3, 4 and 6 of STMTBP), the initial-point
// adjustment of method 2, and the seven-point D86-TBP and eight-point
// simulated-distillation-TBP conversions.
//
// TBP curve (K): point 1 at the initial fraction (read as 0 %), points 2 to
// 20 at 5, 10, ..., 95 %, point 21 at the end fraction (read as 100 %).
// D86 points (K): 0, 5, 10, 30, 50, 70, 90, 95, 100 %.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

inline constexpr int kTbpPoints = 21;
using TbpCurve = std::span<const double, kTbpPoints>;
using D86Points = std::span<double, 9>;

// Method 1: piecewise polynomials in F for the 50 % point and the six
// interval differences; the 5 and 95 % points by proportional placement.
void TBPD86POLY(TbpCurve tbp, D86Points d86);
// Method 2: D = ((1.8 T) / a)^(1/b) / 1.8 at 0, 10, 30, 50, 70, 90 and
// 95 %; 5 and 100 % on the straight lines through their neighbours.
void TBPD86PWR(TbpCurve tbp, D86Points d86);
// After method 2: moves the first D86 point from the 0.5 % position of the
// 1 % average to B/2 (to the 5 % point when B is 0.05). grid the 21
// evaluation fractions, avg1 the 1 % average and lastnbp the last-group
// boiling point (traces only), print above 0 writes the traces to unit.
void D86IP(double b, double a, std::span<const double, kTbpPoints> grid, TbpCurve tbp, double avg1,
           double lastnbp, int32_t print, int32_t unit, D86Points d86);
// Method 3: saturating interval curves in F; the 50 % point solved by a
// secant iteration from 450 F. A solved 50 % point outside 200..900 F
// issues message 1040010013 with the current stream's id; the points are
// returned all the same.
void TBPD86SAT(TbpCurve tbp, D86Points d86);
// Method 4: the curve-fit hook at 0, 10, 30, 50, 70, 90 and 100 %; the 5
// and 95 % points by CURVEINTERP on the fitted values. Nine zeros when no
// routine stands behind the hook.
void TBPD86FIT(TbpCurve tbp, D86Points d86);
// Method 6: D86TBPCONV mode 1 on the seven TBP points; the 5 and 95 %
// points by proportional placement.
void TBPD86INT(TbpCurve tbp, D86Points d86);

// Seven points in R at 0, 10, 30, 50, 70, 90, 100 %: mode 0 fills tbp from
// d86, mode 1 d86 from tbp, other modes nothing. A power law for the 50 %
// point and one per interval difference; in mode 1 a scaled difference
// below 2e-35 counts as 2e-35, in mode 0 a falling interval gives no rise.
void D86TBPCONV(int32_t mode, std::span<double, 7> d86, std::span<double, 7> tbp);
// Eight points in K at 5, 10, 30, 50, 70, 90, 95, 100 %: mode 0 fills tbp
// from sd, mode 1 sd from tbp, other modes nothing; the 50 % values are
// equal and the interval differences follow power laws in F.
void SDTBPCONV(int32_t mode, std::span<double, 8> sd, std::span<double, 8> tbp);

// Whether two TBP points are one temperature: equal to the rounding of the
// curve's interpolation (a relative 1e-12), which leaves a flat stretch a
// few units in the last place apart, where a placement's weight would be a
// ratio of rounding errors.
bool tbpflat(double a, double b);

// Proportional placement of a middle point: the value at s on the line
// through (s0, d0) and (s1, d1) of two curves; d0 when s0 equals s1
// (tbpflat).
double d86place(double s0, double s, double s1, double d0, double d1);

}  // namespace streamprops
