/*
 * Forwards the open-time call, which has no argument words, to PKGCALL.
 */
#include "addons/openinithook.h"

#include "addons/pkgcalls.h"

namespace addons {

void OPENINITHOOK() { PKGCALL(PkgEntry::OPENINITHOOK, {}); }

}  // namespace addons
