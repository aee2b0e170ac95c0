// FUGWRAPA and FUGWRAPB: the stored data of the pair-parameter and
// corresponding-states methods cut into the blocks of their kernels.
#include <cstddef>

#include "kvalfug/fvcalc.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/pairmethod.h"

namespace kvalfug {

void FUGWRAPA(double t, double p, std::span<const double> y, std::span<double> lnphi, std::span<double> dlnphidt,
              std::span<const double> d, std::span<const int32_t> flags, int32_t nc, int32_t kopt, int32_t phase,
              double& z) {
  const std::size_t n = static_cast<std::size_t>(nc);
  const std::size_t nb = nc > 1 ? n * (n - 1) / 2 : 1;
  const propmethods::PairData data{d.subspan(0, nb), d.subspan(nb, 11 * n), d.subspan(nb + 11 * n, 11 * n),
                                   d.subspan(nb + 22 * n)};
  propmethods::PairOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dlnphidt;
  propmethods::PAIRMETHOD(y, nc, 1, phase, kopt % 10 == 1 ? 1 : 0, flags, t, p, data, out);
  z = out.z;
}

void FUGWRAPB(double t, double p, std::span<const double> y, std::span<const double> d, int32_t nc, int32_t phase,
              int32_t kopt, int32_t code, std::span<double> lnphi, std::span<double> dlnphidt, double& z,
              int32_t& status) {
  int32_t search = 0;
  double zz[2] = {1.0, 1.0};
  const propmethods::CsMixData data{d.subspan(0, 24), d.subspan(24, 40), d.subspan(64, 50), d.subspan(114)};
  propmethods::CsMixOut out;
  out.z = zz;
  out.lnphi = lnphi;
  out.dlnphidt = dlnphidt;
  propmethods::CSMIXMETHOD(nc, 0, 0, kopt % 10 == 1 ? 1 : 0, 1, phase, search, p, t, y, data, code, out);
  if (phase > 0) z = zz[phase - 1];
  // A vapour with no root on its branch (a liquid state, above the highest
  // pressure the vapour branch reaches) keeps the method's pressure-rule
  // value, as a cubic's lone liquid root stands in for the missing vapour:
  // every flash of a liquid meets it and must not fail on it. A liquid with
  // no root of its own stays a failure: its pressure-rule value would be
  // taken for a liquid where only a gas exists.
  status = phase == 1 ? 0 : search;
}

}  // namespace kvalfug
