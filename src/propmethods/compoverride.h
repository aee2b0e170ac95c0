// The component data that a loaded method set puts in place of the
// database's: while a set with its own component-data block is loaded, the
// entries of COMPDIR for the INTEGER sectors 1 to 27 and REAL sectors 1 to
// 45 of that block point into it, and the database's entries are kept here
// so that the next load puts them back. The open clears it (the component
// record's restore has just rebuilt COMPDIR).
#pragma once

#include <cstdint>

#include "simdb/compdir.h"

namespace propmethods {

struct CompOverride {
  int32_t active;  // 1: COMPDIR points into the loaded set's block
  int32_t intpos[sizeof(simdb::CompDir::intpos) / sizeof(int32_t)];
  int32_t realpos[sizeof(simdb::CompDir::realpos) / sizeof(int32_t)];
};
inline CompOverride COMPOVERRIDE{};

}  // namespace propmethods
