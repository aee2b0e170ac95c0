// FLPAIRSPLITCHECK: the fugacity test of every two-phase answer under the
// pair-parameter equation of state.
#pragma once

#include <cstdint>

#include "isoflash/tpflash.h"

namespace isoflash {

// The K-value method code of the pair-parameter (BWRS) equation of state.
inline constexpr int32_t kPairMethod = 110;

// For a set whose vapour-liquid K-value method is the pair-parameter
// equation (false, nothing done, under any other): the two-phase answer in
// a (FLSPLITCHECK's gate passed), whatever its K-values and amounts, must
// give |ln(K x / y)| at most 1e-4 for every component present in both
// phases on the K-values of its own phases (FLSPLITAPART). One that does
// not is finished by Newton steps on ln K from its K-values (FLKRNEWTON, the
// Jacobian by forward differences, the Rachford-Rice split FLRRSOLV of each
// K-values, to a residual of 1e-10 in ln K), else settled by substitution
// on the set's K-values (FLKRSPLITSETTLE, at most 200 passes to a ln K
// change below 1e-7, both phases kept), and tested again; the finished
// split is the answer, its phase records holding the Z of its phases. A split that does not settle
// goes to the trial-phase check FLFUGSTABLE: one no lower in Gibbs energy
// than the feed as one phase becomes that phase (tested for stability, and
// split by the check's own substitution, settled to 1e-5 in ln f, where a
// trial lies below its plane). Else the scheme's answer is put back with
// IFFAIL 1 (the caller's fallback runs) and, at a print level above 0, one
// trace line. The K/R scheme's K test and the two-phase
// flash's leave a split of this equation up to 0.08 apart in ln f (two
// dense phases of methane, propane and n-butane below 170 K).
bool FLPAIRSPLITCHECK(TpFlashArgs& a);

}  // namespace isoflash
