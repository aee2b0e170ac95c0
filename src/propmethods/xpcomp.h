// The component data that the correlations read: constants by component
// number from the component data directory, and the solid component range.
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/recdesc.h"

namespace propmethods {

// REAL sectors of the component block: molecular weight, specific gravity,
// normal boiling point, critical temperature, critical pressure, critical
// volume (m3/kmol), critical compressibility, acentric factor.
inline constexpr int kCompMw = 1;
inline constexpr int kCompSg = 2;
inline constexpr int kCompTb = 3;
inline constexpr int kCompTc = 5;
inline constexpr int kCompPc = 6;
inline constexpr int kCompVc = 7;
inline constexpr int kCompZc = 8;
inline constexpr int kCompOmega = 9;
inline constexpr int kCompGrossHv = 10;  // gross heating value, kJ/kmol
inline constexpr int kCompNetHv = 11;    // net heating value, kJ/kmol

// Words of PROBDIMS that give the solid component range: its first
// component number and the counts of its two parts. No stored layout
// fixes them; a database that sets none has no solid components.
inline constexpr int kPdSolidFirst = 32;
inline constexpr int kPdSolidPart1 = 33;
inline constexpr int kPdSolidPart2 = 34;

// Position of REAL sector `sector` of the component block (the constant
// of component n is the double at position + n); 0 when it is not in core.
inline int32_t compcolumn(int sector) {
  const int32_t pos = simdb::COMPDIR.realpos[sector - 1];
  return pos == simdb::kUnset || pos == -simdb::kUnset ? 0 : pos;
}

// Constant of component n (from 1) in REAL sector `sector` of the
// component block; missing (-1.5e35) when the sector is not in core or n
// lies below 1.
inline double compconst(int sector, int32_t n) {
  const int32_t pos = compcolumn(sector);
  if (n < 1 || pos == 0) return -1.5e35;
  return datamgr::dw(int64_t{pos} + n);
}

// The mean molecular weights ma and mb of two phases a and b over the
// components present in z (component i + 1 at position i); false where a
// component present has no molecular weight.
inline bool meanweights(std::span<const double> z, std::span<const double> a, std::span<const double> b, double& ma,
                        double& mb) {
  bool weighed = true;
  ma = mb = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (!(z[i] > 0.0)) continue;
    const double mw = compconst(kCompMw, static_cast<int32_t>(i) + 1);
    weighed = weighed && mw > 0.0;
    ma += a[i] * mw;
    mb += b[i] * mw;
  }
  return weighed;
}

inline int32_t solidfirst() { return simdb::probdim(kPdSolidFirst); }
inline int32_t solidcount() { return simdb::probdim(kPdSolidPart1) + simdb::probdim(kPdSolidPart2); }

}  // namespace propmethods
