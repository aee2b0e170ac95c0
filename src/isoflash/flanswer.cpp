// The answer of a T-P flash kept and put back around a check.
#include "isoflash/flanswer.h"

#include <algorithm>

#include "propmethods/methoddata.h"

namespace isoflash {

FlAnswer flkeep(const TpFlashArgs& a) {
  FlAnswer s;
  flkeep(a, s);
  return s;
}

// Only the first NFLASH entries are taken; the sizes of the vectors then carry that count to
// flputback.
void flkeep(const TpFlashArgs& a, FlAnswer& s) {
  const auto n = static_cast<std::ptrdiff_t>(a.nflash);
  const propmethods::MethodData& m = propmethods::METHODDATA;
  s.ftotlq = a.ftotlq;
  s.fliqhc = a.fliqhc;
  s.fwater = a.fwater;
  s.fvapor = a.fvapor;
  s.gflsh = a.gflsh;
  s.gabs = a.gabs;
  // An absent record is kept as 0, which flputback does not write as long as the record is still
  // empty.
  s.zv = a.vaprec.empty() ? 0.0 : a.vaprec[0];
  s.zl = a.liqrec.empty() ? 0.0 : a.liqrec[0];
  s.iseudl = m.iseudl;
  s.iseudv = m.iseudv;
  s.iseudi = m.iseudi;
  s.x.assign(a.x.begin(), a.x.begin() + n);
  s.y.assign(a.y.begin(), a.y.begin() + n);
  s.k.assign(a.k.begin(), a.k.begin() + n);
  s.xkstor.assign(a.xkstor.begin(), a.xkstor.begin() + n);
}

void flputback(TpFlashArgs& a, const FlAnswer& s) {
  a.ftotlq = s.ftotlq;
  a.fliqhc = s.fliqhc;
  a.fwater = s.fwater;
  a.fvapor = s.fvapor;
  a.gflsh = s.gflsh;
  a.gabs = s.gabs;
  if (!a.vaprec.empty()) a.vaprec[0] = s.zv;
  if (!a.liqrec.empty()) a.liqrec[0] = s.zl;
  propmethods::METHODDATA.iseudl = s.iseudl;
  propmethods::METHODDATA.iseudv = s.iseudv;
  propmethods::METHODDATA.iseudi = s.iseudi;
  std::copy(s.x.begin(), s.x.end(), a.x.begin());
  std::copy(s.y.begin(), s.y.end(), a.y.begin());
  std::copy(s.k.begin(), s.k.end(), a.k.begin());
  std::copy(s.xkstor.begin(), s.xkstor.end(), a.xkstor.begin());
  // IFFAIL is not among the kept values, so a caller that rejects the answer sets its own code
  // after this call, as FLAMOUNTS does with 1.
  a.iffail = 0;
}

bool flnarrowsplit(const TpFlashArgs& a) {
  constexpr double kNarrowK = 1.6487212707;  // e^0.5
  // Absent components do not count. The lower limit is tested by a product: K = 0.60 gives 0.989,
  // below 1 and so not narrow, while K = 0.61 gives 1.006 and passes.
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i)
    if (a.z[i] > 0.0 && (a.k[i] > kNarrowK || a.k[i] * kNarrowK < 1.0)) return false;
  return true;
}

}  // namespace isoflash
