// What a K-value evaluation leaves in shared storage, kept and put back
// around evaluations that the fixed-fraction flash makes away from the
// point it answers.
#pragma once

#include <cstdint>
#include <vector>

#include "kvalfug/kcalc.h"

namespace flashdrv {

// The K call record (its kept ln phi, dK/dT and dK/dP vectors), the
// thermodynamic work vectors and the free-water cells.
struct KState {
  kvalfug::KCallArea call;
  int64_t rfirst = 0, ifirst = 0;  // the first word of each area kept
  std::vector<int32_t> reals, ints;
  double xwsol = 0.0, kwpure = 0.0;
};

KState keepkstate();
// The same into k, whose storage is reused (no allocation once it has held
// a state of the same size).
void keepkstate(KState& k);
// Puts back what keepkstate kept; the count of K-value calls stays.
void restorekstate(const KState& k);

}  // namespace flashdrv
