// FLPHASEPTR: the phase-pointer table of the current stream's two liquids.
#include "propmethods/flphaseptr.h"

#include "simdb/probdims.h"
#include "simdb/srsub.h"

namespace propmethods {

void FLPHASEPTR() {
  const simdb::SrPointers& sp = simdb::SRPOINTERS;
  const int64_t h = sp.k3half, nc = simdb::probdim(simdb::kPdVectorLength);
  // Sector s of liquid n begins after element k3real[s - 1] + n h.
  const auto sector = [&](int s, int n) { return int64_t{sp.k3real[s - 1]} + n * h; };
  int64_t* w = STRMPHPTRS.word;
  for (int n = 1; n <= 2; ++n) {
    const int j = n - 1;
    w[kPhGamma - 1 + j] = sector(3, n);
    w[kPhFurther1 - 1 + j] = sector(5, n);
    w[kPhFraction - 1 + j] = sector(1, n) + 1;
    w[kPhComposition - 1 + j] = sector(2, n);
    w[kPhKValues - 1 + j] = sector(4, n);
    w[kPhFurther2 - 1 + j] = sector(6, n);
    w[kPhSingle - 1 + j] = sp.k3real13 + j * nc;
    w[kPhEnthalpy - 1 + j] = sector(1, n) + 2;
    w[kPhHeatCap - 1 + j] = sector(1, n) + 3;
    w[kPhAux - 1 + j] = sector(1, n) + 4;
    w[kPhEntropy - 1 + j] = sector(1, n) + 6;
    w[kPhFurther5 - 1 + j] = sector(1, n) + 5;
    w[kPhDensity - 1 + j] = sector(1, n) + 7;
  }
}

}  // namespace propmethods
