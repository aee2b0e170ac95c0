// SPROPSWITCH: the special-property switch read by the stream property
// evaluation; every open sets it to 1.
#pragma once

#include <cstdint>

namespace streamprops {

inline int32_t SPROPSWITCH = 1;

}  // namespace streamprops
