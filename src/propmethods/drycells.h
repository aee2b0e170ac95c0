// DRYCELLS: the water-free fraction of the composition that a phase-property
// dispatcher normalised last, and that fraction times the pressure (the
// pressure of the water-free part), shared by the entropy and density
// dispatchers.
#pragma once

namespace propmethods {

struct DryCells {
  double dryfrac = 0.0;  // DRYFRAC
  double drypres = 0.0;  // DRYPRES, kPa
};
inline DryCells DRYCELLS{};

}  // namespace propmethods
