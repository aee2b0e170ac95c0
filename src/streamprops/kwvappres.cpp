// The vapour-pressure service of the keywords. The true and Reid vapour
// pressure methods are not part of this build: the service answers "not
// available".
#include "streamprops/kwvappres.h"

namespace streamprops {

void KWVAPPRES(double& rvp, double& tvp, int32_t, int32_t& status) {
  rvp = -1.5e35;
  tvp = -1.5e35;
  status = 1;
}

}  // namespace streamprops
