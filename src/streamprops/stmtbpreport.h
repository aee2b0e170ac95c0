// The report tables of STMTBP on its report unit: the component table of
// the build, the rows of the averages and of the interpolation.
#pragma once

#include <cstdint>
#include <string>

namespace streamprops {

// Column texts: a number field (two blanks, 3 wide, one blank), a fraction
// (13 wide, 6 decimals; 6 significant digits in exponent form below 0.001
// unless fixed), a value (13 wide, 5 decimals).
std::string tbpnum(int32_t n);
std::string tbpfrac(double v, bool fixed = false);
std::string tbpval(double v);

// Headings: the component table (with the free-water line when water is
// decanted), the averages and the interpolation.
void tbpcompheading(int32_t unit, bool water);
void tbpavgheading(int32_t unit);
void tbpinterpheading(int32_t unit);
// The closing lines of an average: "TOTAL" and "AVERAGE".
void tbpavgtotal(int32_t unit, double sum, double avg);

}  // namespace streamprops
