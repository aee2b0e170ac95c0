// VSCURRENT: the current specification or control item, one set shared by
// the specification and control-item modules: its number and the core
// positions of INTEGER sectors 1 to 4, REAL sector 1 and SYSTEM sector 1 of
// its record, the core area holding the record, and which of the two kinds
// of entity it is. A number of 0 means none.
#pragma once

#include <cstdint>

namespace simdb {

inline constexpr int32_t kVsCurSpec = 1;  // a specification
inline constexpr int32_t kVsCurItem = 2;  // a control item

struct VsCurrent {
  int32_t number;
  int32_t intpos[4];
  int32_t real1;
  int32_t system1;
  int32_t area;
  int32_t kind;  // kVsCurSpec or kVsCurItem
};
inline VsCurrent VSCURRENT{};

}  // namespace simdb
