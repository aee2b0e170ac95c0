// Deleting a stored storage block with every block reachable from it.
#pragma once

#include "datamgr/sbpointer.h"

namespace datamgr {

// Frees the disk block named by p and, depth first, every block named by the
// pointers in its DISK POINTER sectors of width 9 (through their secondary
// sectors where an entry has one); p becomes empty. Chains deeper than 50
// blocks end the run. Each block is read into a core area of its own while
// its pointers are walked; the current block is left undefined.
void SBDELT(BLOCKPTR& p);

}  // namespace datamgr
