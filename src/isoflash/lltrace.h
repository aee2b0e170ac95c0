// The trace lines that the liquid-liquid split (TLSPLT) and the
// second-liquid check (FLAS3L) share, written to the unit of their
// arguments at print level above 1.
#pragma once

#include <string_view>

#include "isoflash/llsplit.h"

namespace isoflash {

// The line of the conditions and keys, led by title, and the liquid of
// every component.
void LLTRACEKEYS(const LlArgs& a, std::string_view title);

// The line of keys exchanged for the second-liquid key.
void LLTRACESWAP(const LlArgs& a);

// Under heading, the two liquids, their coefficients and the distribution
// coefficients of the components of the liquid above 5e-7.
void LLTRACETABLE(const LlArgs& a, std::string_view heading);

}  // namespace isoflash
