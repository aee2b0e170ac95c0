// TITLEBLOCK: the title block, filled from the problem record "GTI" at every
// open. Characters 733 to 1464 of the area are the title texts the title
// class returns (project, problem, user, date, site and ten description
// lines); the first 732 are carried with the record.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace simdb {

inline constexpr int kTitleChars = 1464;

struct TitleBlock {
  int32_t ints[2];
  datamgr::FText<kTitleChars> area;
};
inline TitleBlock TITLEBLOCK{};

}  // namespace simdb
