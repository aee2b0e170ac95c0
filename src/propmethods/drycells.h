// DRYCELLS: the water-free fraction of the composition that a phase-property
// dispatcher normalised last (1 when nothing was taken out), and that
// fraction times the pressure (the pressure of the water-free part), shared
// by the enthalpy, entropy and density dispatchers and the free-water
// K-values.
#pragma once

namespace propmethods {

struct DryCells {
  double dryfrac = 1.0;  // DRYFRAC
  double drypres = 0.0;  // DRYPRES, kPa
};
inline DryCells DRYCELLS{};

}  // namespace propmethods
