// The roots on which an answer of the T-P flash is measured after its
// route: those of the problem's real-root setting.
#pragma once

#include <cstdint>

#include "propmethods/methoddata.h"

namespace isoflash {

// The fugacity routes on the problem's real-root setting (ISEUDI =
// ISEUDP, as the real-root re-flash of the general flash sets it) for the
// life of the object; ISEUDI put back as it was at its end.
class FlProblemRoots {
 public:
  FlProblemRoots() : iseudi_(propmethods::METHODDATA.iseudi) {
    propmethods::METHODDATA.iseudi = propmethods::METHODDATA.iseudp;
  }
  ~FlProblemRoots() { propmethods::METHODDATA.iseudi = iseudi_; }
  FlProblemRoots(const FlProblemRoots&) = delete;
  FlProblemRoots& operator=(const FlProblemRoots&) = delete;

 private:
  int32_t iseudi_;
};

}  // namespace isoflash
