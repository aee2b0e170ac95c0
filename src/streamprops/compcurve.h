// The distillation curve of a composition with the problem's settings:
// the components ordered by boiling point, their data columns and the
// curve method, initial and end percents that STMTBP takes.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// The initial and end fractions B and A of the problem (its percents,
// divided by 100 when the end percent exceeds 1).
void curvefractions(double& b, double& a);

// STMTBP from a build to kind jflag (1 TBP, 2 D86, 5 D1160, 8 TBP on mass)
// of composition x (nc values, component order), on mass when massflag is
// 1, by the problem's curve method; curve (21 values, K). Returns STMTBP's
// status (1: no curve).
int32_t COMPCURVE(int32_t jflag, int32_t massflag, std::span<const double> x, int32_t nc, std::span<double, 21> curve);

}  // namespace streamprops
