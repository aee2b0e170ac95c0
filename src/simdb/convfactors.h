// CONVFACTORS: conversion factors of the output set-up. The temperature
// conversions between the run's four unit sets and set 1 (eight factors and
// eight offsets, set by the post-open set-up), then two words and the two
// converted-value tables of 90 and 60 single-precision values.
#pragma once

#include <array>
#include <cstdint>

namespace simdb {

struct ConvFactors {
  std::array<float, 8> tempfactor{};
  std::array<float, 8> tempoffset{};
  std::array<int32_t, 2> lead{};
  std::array<float, 90> table1{};
  std::array<float, 60> table2{};
};
inline ConvFactors CONVFACTORS{};

// The two tables and the two words before them, 0.
inline void CONVCLEAR() {
  CONVFACTORS.lead.fill(0);
  CONVFACTORS.table1.fill(0.0f);
  CONVFACTORS.table2.fill(0.0f);
}

}  // namespace simdb
