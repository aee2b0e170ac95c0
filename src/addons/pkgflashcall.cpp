// The package flash placeholder.
#include "addons/pkgflashcall.h"

namespace addons {

void PKGFLASHCALL(int32_t, int32_t, int32_t, int32_t, double, double, double, int32_t& status) {
  status = kPkgNotAvailable;
}

}  // namespace addons
