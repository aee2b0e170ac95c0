// Two small aids of the flash algorithms: the K-spread test (FLKSPREAD)
// and one step of a bracketed root search on a flash variable (FLROOTSTEP).
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// FLKSPREAD: result 1 when the K-values of the flagged components (the
// free-water component left out) and the two roots still allow two phases:
// always when the K-values spread by a factor of ten or more (or lie beyond
// 1e15 or below 1e-15), otherwise only when D = a - b (vapour root less
// liquid root, returned whatever the result) is at least 0.02, or 0.1 when
// fvapor or fliqhc is at most FLASHTOL entry 8. An empty flag set gives 1.
void FLKSPREAD(std::span<const int32_t> flags, std::span<const double> k, double a, double b, double fvapor,
               double fliqhc, int32_t& result, int32_t ignored, double& d, int32_t n);

// FLROOTSTEP: one step of the bracketed search for F(X) = 0. The caller
// evaluates F at X, calls, and evaluates again at the returned X. Step 1
// goes to 0 (F > 0) or to xstart; step 2 forms the bracket; later steps
// use BRACKETSTEP. status 1 (and limflag 1, X unchanged) when the counter
// exceeds limit; status 2 when the bracket beside the sign change is
// narrower than FLASHTOL entry 14 times X. The counter and the six bracket
// values are the caller's, cleared at the start of a search.
void FLROOTSTEP(int32_t& k, int32_t limit, double& x, double& xlo, double& xcur, double& xhi, double& flo,
                double& fcur, double& fhi, double f, double xstart, int32_t& limflag, int32_t& status);

}  // namespace isoflash
