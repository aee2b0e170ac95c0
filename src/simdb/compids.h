// Component ids and component lists: the 16-character id of a component by
// its position in component list 1 or 2 or by its entry in the component id
// index of a list, the list and position of a component number, and a test
// on thermodynamic method codes.
//
// The component record "CO" provides, through COMPDIR, the component-number
// table (INTEGER sector 4 of its first block) and the id-entry table
// (INTEGER sector 13): one integer per component position, the positions
// of list 1 (PROBDIMS word 4 of them) directly followed by those of list 2
// (PROBDIMS word 5). Its indexes 5 and 6 are the component id indexes of
// lists 1 and 2 (data word 1 the status; an id is valid at status 2).
// Nothing here fails: arguments out of range give blanks or 0.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace simdb {

inline constexpr int32_t kLogicalTrue = -1;
inline constexpr int32_t kLogicalFalse = 0;

// The id of the component at a position (from 1) of list 1 or 2.
datamgr::FText<16> COMPID(int32_t list, int32_t position);
// The id held by an entry of the component id index of list 1 / list 2:
// blanks unless the entry exists and its status is 2.
datamgr::FText<16> COMPIDL1(int32_t entry);
datamgr::FText<16> COMPIDL2(int32_t entry);
// The first list (1 before 2) and position holding a component number;
// 0 and 0 when none, or for the missing marker -2111111111.
void COMPLISTPOS(int32_t number, int32_t& list, int32_t& position);
// True (-1) for method codes 601 to 660, 705 and 706, else false (0).
int32_t ISMETH600(int32_t code);

}  // namespace simdb
