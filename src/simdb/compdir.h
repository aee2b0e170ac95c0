// COMPDIR: the component data directory, the core positions of the sectors
// of the component blocks that the component record "CO" and the case
// record "CS" hold in core, through which the component routines and the
// property and flash layers read component data. A position of 2111111111
// means that the sector is not in core.
#pragma once

#include <cstdint>

#include "simdb/coreblock.h"

namespace simdb {

struct CompDir {
  // Block 1 of "CO": INTEGER sectors 1 to 27 (1 the library numbers, 4 the
  // component-number table, 13 the id-entry table) and REAL sectors 1 to 45.
  int32_t intpos[27];
  int32_t realpos[45];
  // The list-2 parts of INTEGER sectors 4 and 13 and of REAL sector 1: their
  // positions plus the component-vector length (PROBDIMS word 4).
  int32_t int4list2, int13list2, real1list2;
  // Block 2 of "CO": INTEGER sectors 1 to 3 and REAL sectors 1 to 17.
  int32_t b2intpos[3];
  int32_t b2realpos[17];
  // Block 4 of "CO" (optional): REAL sector 1 position (2111111111 when the
  // block is absent) and half the count of that sector (0 when absent).
  int32_t b4realpos, b4half;
  // Blocks 13 to 15 of "CO", held in core.
  CoreBlock extra[3];
  // The special-property blocks of kind 1 (generic) and 2 (user-defined):
  // positions of their INTEGER sectors 1 to 7.
  int32_t sproppos[2][7];
  // The storage block of the case record "CS": INTEGER sectors 1 to 5 and
  // REAL sectors 1 to 3.
  int32_t csintpos[5];
  int32_t csrealpos[3];
};
inline CompDir COMPDIR{};

}  // namespace simdb
