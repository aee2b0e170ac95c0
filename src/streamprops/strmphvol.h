// STRMPHVOL: the actual volume flows of the phases of the current stream.
#pragma once

#include <cstdint>

namespace streamprops {

// Timing slot of STRMPHVOL.
inline constexpr int kTimeSTRMPHVOL = 38;

// Volume flows (m3/h in unit set 1: molar rate over molar density) of the
// primary current stream's total, vapour and liquid, each without and with
// its free water. Zeros, status 0, for a stream without rate; a phase
// whose density is not positive adds nothing.
void STRMPHVOL(double& totdry, double& tot, double& vapdry, double& vap, double& liqdry, double& liq,
               int32_t& status);

}  // namespace streamprops
