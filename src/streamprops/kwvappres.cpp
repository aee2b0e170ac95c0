// The vapour-pressure service of the keywords: STRMVAPPRES.
#include "streamprops/kwvappres.h"

#include "streamprops/strmvappres.h"

namespace streamprops {

void KWVAPPRES(double& rvp, double& tvp, int32_t mode, int32_t& status) {
  STRMVAPPRES(rvp, tvp, mode);
  status = 0;
}

}  // namespace streamprops
