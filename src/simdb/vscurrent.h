// VSCURRENT: the current specification or control item, one set shared by
// the specification and control-item modules: its number and the core
// positions of INTEGER sectors 1 to 4, REAL sector 1 and SYSTEM sector 1 of
// its record. A number of 0 means none.
#pragma once

#include <cstdint>

namespace simdb {

struct VsCurrent {
  int32_t number;
  int32_t intpos[4];
  int32_t real1;
  int32_t system1;
};
inline VsCurrent VSCURRENT{};

}  // namespace simdb
