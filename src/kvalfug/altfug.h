// The fugacity coefficients of the alternative package's methods (package
// number 2 or more), for FLCALC and FVCALC.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// False for a code of package number below 2. Otherwise ln phi (nc) from
// ALTFDRIVER at derivative level (1 none, 2 T and P, 4 also composition),
// its T and P derivatives and the composition matrix into the K work
// vectors of the liquid (liquid true) or vapour; status 11 without the
// package.
bool ALTFUGCALC(bool liquid, int32_t code, int32_t nc, std::span<const double> x, std::span<double> lnphi, double t,
                double p, int32_t level, int32_t& status);

}  // namespace kvalfug
