// The package enthalpy term, through its replaceable entry.
#include "addons/pkgenthcall.h"

#include <array>

#include "addons/pkgcalls.h"

namespace addons {

void PKGENTHCALL(int32_t first, int32_t last, std::span<const double> x, double& term, int32_t& status) {
  const std::array<void*, 5> w{&first, &last, const_cast<double*>(x.data()), &term, &status};
  PKGCALL(PkgEntry::PKGENTHCALL, w);
}

}  // namespace addons
