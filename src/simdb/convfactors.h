// CONVFACTORS: conversion factors of the output set-up. The temperature
// conversions between the run's four unit sets and set 1 (eight factors and
// eight offsets, set by the post-open set-up), then two words and the two
// converted-value tables of 90 and 60 single-precision values, then the
// output conversion words (DBUOMFACT).
#pragma once

#include <array>
#include <cstdint>

namespace simdb {

// The output conversion words that DBUOMFACT computes for an open that asks
// for converted output; 0 after any other open. Set 5 is the output set;
// "class c" is the factor of UOMFACTOR for class c from set 1 to set 5.
struct OutputFactors {
  float tempoffset, tempfactor;  // set 5 to the run's temperature set: (t + offset) x factor
  float presoffset, presfactor;  // set 5 to the run's pressure set: (p + offset) x factor
  float time;                    // 1 / class 8
  float area;                    // class 12 x 10.76392
  float mass;                    // class 7 x 2.2046226
  float volume;                  // class 16 x 35.314667
  float fluidvolume;             // class 17 x 35.314667
  float duty;                    // time x 0.94781715 / class 26 / 10^6
  float viscosity;               // class 40 x 1000
  float tension;                 // 1000 / class 42
  float conductivity;            // class 35 x 0.5777909
  float volpermass;              // class 17 x standard molar volume / class 7 / 10^6
  float density;                 // class 21 from the run's gravity set to set 1 x class 19
  float enthalpy;                // class 26 from set 5 to the run's results set x 0.001,
                                 // divided by 1.3406701 when the petroleum option is 1
  // Fixed values: ln 10, ft3 per m3, the Rankine value of 0 degF, the kelvin
  // value of 0 degC, degR per K, psia per atm, the gas constant in
  // Btu/(lbmol degR).
  float ln10, ft3perm3, rankine0f, kelvin0c, rperk, psiaperatm, gasconst;
};

struct ConvFactors {
  std::array<float, 8> tempfactor{};
  std::array<float, 8> tempoffset{};
  std::array<int32_t, 2> lead{};
  std::array<float, 90> table1{};
  std::array<float, 60> table2{};
  OutputFactors out{};
};
inline ConvFactors CONVFACTORS{};

// The two tables and the two words before them, 0.
inline void CONVCLEAR() {
  CONVFACTORS.lead.fill(0);
  CONVFACTORS.table1.fill(0.0f);
  CONVFACTORS.table2.fill(0.0f);
}

}  // namespace simdb
