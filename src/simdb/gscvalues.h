// GSCVALUES: the working copy of the problem record "GSC", 8 integers, 4
// reals and 24 characters. Its third and fourth reals are the basis values
// of the unit conversion: while the third is missing the basis scale is 1,
// otherwise the fourth is the scale.
#pragma once

#include <array>
#include <cstdint>

#include "datamgr/fixedtext.h"

namespace simdb {

struct GscValues {
  std::array<int32_t, 8> ints{-2111111111, -2111111111, -2111111111, -2111111111,
                              -2111111111, -2111111111, -2111111111, -2111111111};
  std::array<double, 4> reals{-1.5e35, -1.5e35, -1.5e35, -1.5e35};
  datamgr::FText<24> text;
};
inline GscValues GSCVALUES{};

}  // namespace simdb
