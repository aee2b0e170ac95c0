// Writing the set-up stream (hierarchy 1) in core: real record value k,
// composition sector s (2 total, 3 vapour, 4 liquid, 5 solid) entry i,
// integer word k. Reads are in specterm.h.
#pragma once

#include <cstdint>

#include "datamgr/workarray.h"
#include "simdb/srcurrent.h"

namespace streamprops {

inline void setsurv(int k, double v) { datamgr::set_dw(int64_t{simdb::srcurrent(1).real[0]} + k, v); }
inline void setsucv(int s, int32_t i, double v) { datamgr::set_dw(int64_t{simdb::srcurrent(1).real[s - 1]} + i, v); }
inline void setsuiw(int k, int32_t v) { datamgr::iw(int64_t{simdb::srcurrent(1).int1} + k) = v; }

}  // namespace streamprops
