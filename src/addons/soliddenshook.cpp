// The solid-density hook, through its replaceable entry.
#include "addons/soliddenshook.h"

#include "addons/pkgcalls.h"

namespace addons {

void SOLIDDENSHOOK() { PKGCALL(PkgEntry::SOLIDDENSHOOK, {}); }

}  // namespace addons
