// Aids of the checks of a T-P flash answer: the answer kept while a check
// evaluates other states (what the check's own K-value evaluations and
// flashes overwrite), and the test of a narrow split.
#pragma once

#include <cstdint>
#include <vector>

#include "isoflash/tpflash.h"

namespace isoflash {

// The fractions, GFLSH and its absolute value, the phase records' ZV and
// ZL, the pseudo-root flags of the method data, x, y, K and XKSTOR.
struct FlAnswer {
  double ftotlq, fliqhc, fwater, fvapor, gflsh, gabs, zv, zl;
  int32_t iseudl, iseudv, iseudi;
  std::vector<double> x, y, k, xkstor;
};

// The answer a holds now.
FlAnswer flkeep(const TpFlashArgs& a);

// The same, kept in s, whose vectors keep their storage (a check's block
// kept from call to call allocates only where the count of components
// grows).
void flkeep(const TpFlashArgs& a, FlAnswer& s);

// That answer put back into a, with IFFAIL 0.
void flputback(TpFlashArgs& a, const FlAnswer& s);

// Whether every present component's K lies within 1/e^0.5..e^0.5 (|ln K|
// at most 0.5): a split the iterations can settle on near a critical point
// beside the stable answer, two almost equal phases (every such answer met
// had |ln K| below 0.36; ordinary splits have a component far outside).
bool flnarrowsplit(const TpFlashArgs& a);

}  // namespace isoflash
