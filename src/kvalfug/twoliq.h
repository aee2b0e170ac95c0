// TWOLIQREC: the two-liquid record of the current stream that the
// two-liquid K-value routes read and write: the compositions X1 and X2 of
// liquid 1 and liquid 2 (X1(1) below -1e35: no split stored), the K-values
// K1 and K2 of the vapour against each liquid, the ln phi vectors L1 and L2
// of the liquids, the fractions FRACL1 and FRACL2 of each liquid in the
// total liquid (-1: none), their compressibility factors Z1 and Z2, the
// scratch vectors and further vectors that the split routines fill, and the
// two derivative vectors saved between the two dispatcher calls. Emptied
// (no split stored) when a database is opened.
#pragma once

#include <cstddef>
#include <vector>

namespace kvalfug {

struct TwoLiqRec {
  std::vector<double> x1, x2, k1, k2, l1, l2;
  std::vector<double> s1, s2, s3, v1, v2;  // scratch 1 to 3; the two further vectors
  std::vector<double> dkdtsave, dkdpsave;
  double fracl1 = -1.0, fracl2 = -1.0, z1 = 0.0, z2 = 0.0;
};
inline TwoLiqRec TWOLIQREC{};

// The run's general and detailed print switches (words of RUNSWITCHES; no
// stored layout fixes them: they are the two trace switches the flash
// reads too). The two-liquid route hands the split routines print level 2
// when the detailed switch is 2 or more, else 1 when the general switch is
// 3 or more, else 0.
inline constexpr int kGeneralPrintWord = 2, kDetailPrintWord = 36;

// Sizes every vector of the record to n values at least; a record sized
// anew holds no split (X1, X2 missing, fractions -1, Z 0).
void TWOLIQSIZE(std::size_t n);

}  // namespace kvalfug
