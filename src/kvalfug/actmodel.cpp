// The temperature-cache rule of the activity models.
#include "kvalfug/actmodel.h"

#include "datamgr/textutil.h"

namespace kvalfug {

bool ACTCACHE(std::span<int32_t> idata, double& cached_t, double t) {
  int32_t& mode = idata[4];
  int32_t& valid = idata[5];
  const bool recompute = mode == 1 || valid == 0 || (valid == 1 && datamgr::FUZZYCMP(cached_t, t) != 0);
  if (recompute && mode == 2) {
    valid = 1;
    cached_t = t;
  }
  return recompute;
}

}  // namespace kvalfug
