// Test support for the free-water K-value: keeps the set head (free-water
// words, KWPURE, XWSOL) and the dry-basis cells as they were around a test.
#pragma once

#include "propmethods/drycells.h"
#include "propmethods/thsethead.h"

namespace kvtest {

struct HeadGuard {
  propmethods::ThSetHead saved = propmethods::THSETHEAD;
  propmethods::DryCells dry = propmethods::DRYCELLS;
  ~HeadGuard() {
    propmethods::THSETHEAD = saved;
    propmethods::DRYCELLS = dry;
  }
};

}  // namespace kvtest
