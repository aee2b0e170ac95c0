// An empty stored-block pointer: the pointer a test passes for a new block
// or compares an unset one with.
#pragma once

#include "datamgr/sbpointer.h"

namespace testsupport {

inline datamgr::BLOCKPTR empty_pointer() {
  datamgr::BLOCKPTR p;
  datamgr::SBDPCLR(p);
  return p;
}

}  // namespace testsupport
