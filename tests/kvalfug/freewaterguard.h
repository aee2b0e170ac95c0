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

// Water second of two components as the free water, the set's free-water
// words 0, and a hydrocarbon liquid of dry fraction 0.9 at no dry-basis
// pressure; all restored on destruction.
struct WaterSecond : HeadGuard {
  WaterSecond() {
    propmethods::ThSetHead& h = propmethods::THSETHEAD;
    h.fwpos = 2;
    h.setopt[1] = h.setopt[2] = 0;
    propmethods::DRYCELLS.dryfrac = 0.9;
    propmethods::DRYCELLS.drypres = 0.0;
  }
};

}  // namespace kvtest
