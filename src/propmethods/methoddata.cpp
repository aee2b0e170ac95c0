/*
 * Reads reals and words of the loaded method data through the handles kept in METHODDATA, and
 * resets its pseudo-root words. Each call takes the handles as they stand, so a loader call
 * between two reads changes which data they return.
 */
#include "propmethods/methoddata.h"

#include "datamgr/workarray.h"

namespace propmethods {

void PSEUDOROOTRESET() {
  METHODDATA.iseudl = 0;
  METHODDATA.iseudv = 0;
  METHODDATA.iseudi = 0;
  METHODDATA.iseudp = 1;
}

void mdread(int32_t first, std::span<double> out) { datamgr::dwread(int64_t{METHODDATA.rdatabase} + first, out); }

std::vector<double> mdreals(int32_t first, int32_t count) {
  std::vector<double> v(static_cast<std::size_t>(count > 0 ? count : 0));
  mdread(first, v);
  return v;
}

int32_t mdint(int32_t j) {
  return j >= 1 && j <= METHODDATA.idatalen ? datamgr::iw(int64_t{METHODDATA.idatabase} + j) : 0;
}

std::vector<int32_t> mdints(int32_t first, int32_t count) {
  // A count of zero or less gives an empty vector, and the loop then never runs.
  std::vector<int32_t> v(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i) {
    v[static_cast<std::size_t>(i)] = datamgr::iw(int64_t{METHODDATA.idatabase} + first + i);
  }
  return v;
}

}  // namespace propmethods
