// Stream property codes 400 to 499 of a specification term: the true
// vapour pressure at the problem's vapour-pressure temperature (405).
#include <vector>

#include "simdb/gvalues.h"
#include "simdb/srcurrent.h"
#include "streamprops/specterm.h"
#include "streamprops/spetvp.h"
#include "streamprops/strmvappres.h"

namespace streamprops {

void SPE400(SpecTerm t, double& value, int32_t amount) {
  if (t.w(13) != 405) {
    value = kSpecMissing;  // the distillation and Reid codes are not served yet
    return;
  }
  const int32_t stream = t.w(3) == 1 ? simdb::srcurrent(2).number : t.w(3) == 0 ? t.w(4) : 0;
  const int32_t set = VAPPRESSETS.tvpset > 0 ? VAPPRESSETS.tvpset : suiw(20);
  double a = 0.0, e = 0.0;
  const std::vector<double> v = SPEPHASEVEC(t.w(10), a, e, amount);
  const int32_t nc = specnct();
  std::vector<double> y(v.size()), k(v.size());
  int32_t status = 0;
  SPETVP(stream, set, nc, simdb::GCLVALUES.reals[1], v, y, k, status, value);
}

}  // namespace streamprops
