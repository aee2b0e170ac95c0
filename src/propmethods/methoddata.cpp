#include "propmethods/methoddata.h"

#include "datamgr/workarray.h"

namespace propmethods {

void PSEUDOROOTRESET() {
  METHODDATA.iseudl = 0;
  METHODDATA.iseudv = 0;
  METHODDATA.iseudi = 0;
  METHODDATA.iseudp = 1;
}

std::vector<double> mdreals(int32_t first, int32_t count) {
  std::vector<double> v(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i) {
    v[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{METHODDATA.rdatabase} + first + i);
  }
  return v;
}

std::vector<int32_t> mdints(int32_t first, int32_t count) {
  std::vector<int32_t> v(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i) {
    v[static_cast<std::size_t>(i)] = datamgr::iw(int64_t{METHODDATA.idatabase} + first + i);
  }
  return v;
}

}  // namespace propmethods
