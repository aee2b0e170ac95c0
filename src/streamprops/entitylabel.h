// ENTITYLABEL: the text that names a stream or a unit operation in a
// message, built in a 75-character field that starts blank; texts that do
// not fit are cut at 75 characters.
//
// Mode 0 writes the kind word, one blank and the number right-justified in
// 4 places; any other mode writes only the number in 4 places. A number
// that needs more than 4 places is written whole and the text after it
// moves on. Then style 0 adds " - 'id'" with the whole id (trailing blanks
// kept) when id or description is not blank, and " - 'description'" 17
// places after the id's start (the room of a 12-character id) when the
// description is not blank; any other style adds ", 'id'" and
// ", 'description'" without trailing blanks, each only when not blank, and
// squeezes every run of blanks to one (so STREAM 5, 'S5', 'FEED').
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"

namespace streamprops {

inline constexpr int kEntityLabelLength = 75;

datamgr::FText<kEntityLabelLength> ENTITYLABEL(int32_t mode, int32_t style, std::string_view kind, int32_t number,
                                               std::string_view id, std::string_view desc);

}  // namespace streamprops
