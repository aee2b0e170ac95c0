// COMPCURVE: STMTBP on a composition with the problem's data and settings.
#include "streamprops/compcurve.h"

#include <array>
#include <vector>

#include "datamgr/textutil.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "streamprops/petroptions.h"
#include "streamprops/stmtbp.h"

namespace streamprops {

void curvefractions(double& b, double& a) {
  a = PETROPTIONS.real1;
  b = PETROPTIONS.real2;
  // The test looks at a alone but scales both values: an a of 95 with a b of 5 gives 0.95 and
  // 0.05, while an a of exactly 1 leaves both as they are.
  if (a > 1.0) {
    a /= 100.0;
    b /= 100.0;
  }
}

int32_t COMPCURVE(int32_t jflag, int32_t massflag, std::span<const double> x, int32_t nc, std::span<double, 21> curve) {
  const auto n = static_cast<std::size_t>(nc > 0 ? nc : 0);
  // x must hold at least n values, because its first n are copied; an nc of 0 or below gives empty
  // arrays.
  std::vector<double> mw(n), nbp(n), sg(n), z(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)), endv(n), midv(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t c = static_cast<int32_t>(i) + 1;
    mw[i] = propmethods::compconst(propmethods::kCompMw, c);
    nbp[i] = propmethods::compconst(propmethods::kCompTb, c);
    sg[i] = propmethods::compconst(propmethods::kCompSg, c);
  }
  // The columns stay in component order; the boiling-point ranking reaches STMTBP separately,
  // through order.
  std::vector<int32_t> order(n);
  datamgr::INDEXSORT(1, nbp, order);
  std::array<double, 21> saved{};
  StmTbp a{.iflag = 0, .jflag = jflag, .method = petroption(5), .fwpos = propmethods::THSETHEAD.fwpos, .nc = nc,
           .order = order, .massflag = massflag, .mw = mw, .nbp = nbp, .sg = sg, .z = z, .endvol = endv,
           .midvol = midv, .curve = curve, .saved = saved};
  // The initial fraction is the first argument, the end fraction the second.
  curvefractions(a.b, a.a);
  STMTBP(a);
  return a.status;
}

}  // namespace streamprops
