// The temporary stream of the stream-vector property routines.
#include "flashdrv/vecstream.h"

#include <cmath>

#include "access/uomconvert.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmfind.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"

namespace flashdrv {

// Carries a stream vector through a temporary current stream. The check gives the converted
// temperature and pressure, the open call takes them with the vector's amounts, and the close call
// deletes the stream. The number the open call returns must reach the close call, or the earlier
// stream is not made current again.
bool vecinrange(const float* vec, double& t, double& p) {
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  if (!std::isfinite(vec[1]) || !std::isfinite(vec[2]) || !(vec[0] >= 0.0f) || !std::isfinite(vec[0])) return false;
  t = accessif::UOMCONVERT(vec[1], 1, 5, 1);
  p = accessif::UOMCONVERT(vec[2], 4, 5, 1);
  // The negated test also fails a NaN. By now t and p are overwritten, even when the answer is
  // false.
  if (!(t >= 1.0 && t <= 3000.0 && p >= 1e-4 && p <= 1e10)) return false;
  for (int32_t i = 1; i <= nc; ++i)
    if (!(vec[9 + i] >= 0.0f) || !std::isfinite(vec[9 + i])) return false;
  return true;
}

int32_t vecstreamopen(const float* vec, double total, double t, double p, int32_t& stream) {
  // Must be read before SRCREA, which makes the new stream current.
  const int32_t previous = simdb::srcurrent(2).number;
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  int32_t st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  for (int32_t i = 1; i <= nc; ++i) {
    setcv(Comp::Z, i, vec[0] > 0.0f ? static_cast<double>(vec[9 + i]) / vec[0] : 0.0);
    setcv(Comp::Y, i, 0.0);
    setcv(Comp::X, i, 0.0);
  }
  setrv(11, total);
  setrv(1, t);
  setrv(2, p);
  for (int k : {14, 19, 25}) setrv(k, 0.0);
  iwd(20) = vecset();
  return previous;
}

void vecstreamclose(int32_t stream, int32_t previous) {
  simdb::SRKILL(stream);
  if (previous > 0) simdb::SRSET(previous, 0);
}

}  // namespace flashdrv
