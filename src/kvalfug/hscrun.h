// The hard-sphere-chain kernel of a method run on a work area: the six
// temperature-dependent pair arrays first, then the parameter record.
#pragma once

#include <span>

#include "kvalfug/tmhardsph.h"

namespace kvalfug {

// The SAFT form (TMHARDSPH) when saft, else the perturbed-chain form
// (TMHARDSPH2). work holds 6 call.np pair reals, then the record (see
// TMHARDSPH); the pair arrays are the caller's to keep or to fill afresh.
void HSCRUN(bool saft, const HscCall& call, const HscData& data, HscOut& out, std::span<double> work);

}  // namespace kvalfug
