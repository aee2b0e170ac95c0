// STRMKEYPROP: one property of one phase of a stream, given by keyword.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace streamprops {

// Keywords (four characters, blank-padded or trimmed): "TC", "PC", "VC",
// "ZC", "OMEG", "SDEN", "TCON", "VISC", "SURF", "GIBB" read the phase's
// water-including block after SRPROP; "MW", "DENS", "RVP", "TVP", "ENTR",
// "BUMW", "SG60". The value (0 on entry) is converted from set 1 into the
// current set by the keyword's class; "SDEN" (specific gravity) stays in
// set 1. status 0, or 1 when the stream, phase word or keyword does not
// serve (a missing value read is returned as it is).
void STRMKEYPROP(std::string_view stream, std::string_view phase, std::string_view keyword, double& value,
                 int32_t& status);

// sum x_i MW_i / sum x_i over the first count components; 0 over no amount.
double MOLEAVGMW(int32_t count, std::span<const double> x);
// sum x_i MW_i / sum (x_i MW_i / SG_i): the specific gravity by ideal
// volume mixing; 0 over no volume.
double MASSAVGSG(int32_t count, std::span<const double> x);

}  // namespace streamprops
