// K-value entry of the amine method (SPLIQCALL): the stored data at the
// bases of METHODDATA, the vapour pressures of the correlation cache, and
// the model.
#include <stdexcept>
#include <vector>

#include "datamgr/workarray.h"
#include "kvalfug/spliq.h"
#include "propmethods/methoddata.h"
#include "propmethods/xpcache.h"

namespace kvalfug {

void SPLIQCALL(int32_t nc, double T, double P, std::span<const double> x, std::span<double> K,
               std::span<double> dKdT, int32_t dw, int32_t mode, double& hex) {
  const auto& md = propmethods::METHODDATA;
  hex = 0.0;
  // Data that name no amine or a position outside the problem leave the
  // K-values as they are, as a liquid without solvent does.
  const int32_t n = datamgr::iw(int64_t{md.idatabase} + 2);
  if (n < 1 || n > kSpliqMaxAmines) return;
  std::vector<int32_t> ints(static_cast<std::size_t>(spliqintwords(n)));
  for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = datamgr::iw(int64_t{md.idatabase} + 1 + static_cast<int64_t>(k));
  std::vector<double> reals = propmethods::mdreals(1, spliqrealwords(n, nc));
  SpliqData d;
  try {
    d = spliqread(ints, reals, nc);
  } catch (const std::invalid_argument&) {
    return;
  }

  propmethods::PROPREFRESH(dw, T, P);
  std::vector<double> ps(static_cast<std::size_t>(nc)), dps(static_cast<std::size_t>(nc));
  for (int32_t i = 1; i <= nc; ++i) {
    ps[static_cast<std::size_t>(i - 1)] = propmethods::thvec(propmethods::kThVapPres, i);
    dps[static_cast<std::size_t>(i - 1)] = propmethods::thvec(propmethods::kThVapPresDT, i);
  }
  SpliqHeats h;
  SPLIQMETH(mode, P, ps, dps, T, x, K, dKdT, d, h);
  if (mode == 2) hex = -(h.o4 + h.o5) / (1.8 * T);
}

}  // namespace kvalfug
