// TWOLIQSIZE: the two-liquid record sized for a component count.
#include "kvalfug/twoliq.h"

namespace kvalfug {

void TWOLIQSIZE(std::size_t n) {
  TwoLiqRec& r = TWOLIQREC;
  if (r.x1.size() >= n) return;
  for (std::vector<double>* v : {&r.k1, &r.k2, &r.l1, &r.l2, &r.s1, &r.s2, &r.s3, &r.v1, &r.v2, &r.dkdtsave,
                                 &r.dkdpsave})
    v->assign(n, 0.0);
  r.x1.assign(n, -1.5e35);
  r.x2.assign(n, -1.5e35);
  r.fracl1 = r.fracl2 = -1.0;
  r.z1 = r.z2 = 0.0;
}

}  // namespace kvalfug
