// PKGMETHOD: the method code that the electrolyte flash and the water calls
// pass to the package.
#include "addons/pkgmethod.h"

#include "propmethods/methodset.h"
#include "propmethods/thsethead.h"

namespace addons {

int32_t PKGMETHOD(int32_t kmethod) {
  using namespace propmethods;
  if (THSETHEAD.loadedset < 1 || !setsector_held(setvecpos(kSetOptions2))) return kmethod;
  const bool named = setvec(kSetOptions2, kSetMethWord1) == kPkgMethod752 ||
                     setvec(kSetOptions2, kSetMethWord2) == kPkgMethod752;
  return named ? kPkgMethod752 : kmethod;
}

}  // namespace addons
