// The values of the primary current stream that the flash driver reads and
// writes: record values (double, counted from 1), integer words, and the
// compositions z, y, x and s (component i from 1).
#pragma once

#include <cstdint>

#include "datamgr/workarray.h"
#include "simdb/srcurrent.h"

namespace flashdrv {

// Compositions of the stream record, in the order of its REAL sectors 2 to 5.
enum class Comp : int { Z = 2, Y = 3, X = 4, S = 5 };

inline int64_t flrecbase(int sector) { return simdb::srcurrent(2).real[sector - 1]; }

inline double rv(int k) { return datamgr::dw(flrecbase(1) + k); }
inline void setrv(int k, double v) { datamgr::set_dw(flrecbase(1) + k, v); }
inline int32_t& iwd(int k) { return datamgr::iw(int64_t{simdb::srcurrent(2).int1} + k); }
inline double cv(Comp c, int i) { return datamgr::dw(flrecbase(static_cast<int>(c)) + i); }
inline void setcv(Comp c, int i, double v) { datamgr::set_dw(flrecbase(static_cast<int>(c)) + i, v); }

// Integer word 8: the phase state after a flash that did not fail.
inline constexpr int32_t kPhaseStateFlashed = 10002000;
// Added to it when the liquid splits with a first liquid.
inline constexpr int32_t kPhaseStateSplit = 1000000;

}  // namespace flashdrv
