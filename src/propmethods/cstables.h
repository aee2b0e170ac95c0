// The two stores of generalized departure tables: nine enthalpy tables
// (CSDEPARTURE) and six entropy tables (REDPOLYTAB). Each table lies at its
// start word (from 1) as its Tr grid (N1 descending values), its second grid
// (N2 ascending values: Pr, or ln Pr with -200 for Pr = 0) and its N1 x N2
// values column by column (grid point (i, j) at element (j - 1) N1 + i).
#pragma once

#include <array>

namespace propmethods {

struct CsTable {
  int start, n1, n2;
};

extern const std::array<double, 817> kCsEnthalpyStore;
extern const std::array<double, 619> kCsEntropyStore;

inline constexpr std::array<CsTable, 9> kCsEnthalpyIndex{{{1, 6, 12},
                                                          {91, 9, 17},
                                                          {275, 4, 7},
                                                          {314, 3, 8},
                                                          {349, 6, 4},
                                                          {383, 13, 12},
                                                          {564, 16, 8},
                                                          {716, 5, 8},
                                                          {769, 4, 9}}};
inline constexpr std::array<CsTable, 6> kCsEntropyIndex{
    {{1, 12, 10}, {143, 8, 21}, {340, 10, 10}, {460, 7, 8}, {531, 8, 6}, {593, 3, 6}}};

}  // namespace propmethods
