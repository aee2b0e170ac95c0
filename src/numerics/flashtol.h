// FLASHTOL: the thirty flash tolerances and limits (phase-fraction limits,
// iteration tolerances, step limits), read by entry number by the flash
// algorithms and by the iteration numerics (entries 20 to 23). The open sets
// them to their defaults (simdb/flashtol.h); nothing else writes them.
#pragma once

namespace numerics {

inline constexpr int kFlashTolCount = 30;

struct FlashTol {
  double value[kFlashTolCount];
};
inline FlashTol FLASHTOL{};

// Tolerance k, from 1.
inline double& flashtol(int k) { return FLASHTOL.value[k - 1]; }

}  // namespace numerics
