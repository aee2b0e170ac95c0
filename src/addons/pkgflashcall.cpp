// The package flash, through its replaceable entry.
#include "addons/pkgflashcall.h"

#include <array>

#include "addons/pkgcalls.h"

namespace addons {

void PKGFLASHCALL(int32_t stream, int32_t var, int32_t spec, int32_t item, double value, double t, double p,
                  int32_t& status) {
  const std::array<void*, 8> w{&stream, &var, &spec, &item, &value, &t, &p, &status};
  PKGCALL(PkgEntry::PKGFLASHCALL, w);
}

}  // namespace addons
