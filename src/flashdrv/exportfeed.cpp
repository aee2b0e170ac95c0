// The component count, composition and unit feed of the re-flash and property exports.
#include "flashdrv/exportfeed.h"

#include <cmath>

#include "access/openstate.h"
#include "flashdrv/uflsh.h"
#include "simdb/probdims.h"

namespace flashdrv {

bool componentcount(int32_t ncomp) {
  if (!accessif::OPENSTATE.dbattached) return true;
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  // A problem too large for the vector is refused even when ncomp itself would fit.
  return nc <= kVectorComps && ncomp <= nc;
}

bool normalise(double* c, int32_t ncomp) {
  double s = 0.0;
  for (int32_t i = 0; i < ncomp; ++i) s += c[i];
  // The negated test also catches a NaN sum; an empty composition sums to 0 and fails here.
  if (!(s > 0.0) || !std::isfinite(s)) return false;
  for (int32_t i = 0; i < ncomp; ++i) c[i] /= s;
  return true;
}

void buildfeed(float* feed, double t, double p, const double* c, int32_t n) {
  feed[0] = 1.0f;
  feed[1] = static_cast<float>(t);
  feed[2] = static_cast<float>(p);
  // Runs past n to the vector's end, so components of an earlier feed do not linger.
  for (int32_t i = 0; i < kVectorComps; ++i) feed[10 + i] = i < n ? static_cast<float>(c[i]) : 0.0f;
}

bool finite(std::initializer_list<const double*> values, const double* array, int32_t n) {
  for (const double* v : values)
    if (!std::isfinite(*v)) return false;
  // With n at 0 the array is not touched, so it may be null.
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(array[i])) return false;
  return true;
}

}  // namespace flashdrv
