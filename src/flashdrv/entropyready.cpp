// ENTROPYREADY: whether the loaded method set can give phase entropies.
#include "flashdrv/entropyready.h"

#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"

namespace flashdrv {

bool ENTROPYREADY() {
  const propmethods::MethEntry& e = propmethods::METHODCODES.vapentr;
  const bool useradded = e.code >= 901 && e.code <= 915;
  if (e.option == 3 || useradded || propmethods::METHPACKAGE(e.code) != 0) return true;
  for (int32_t type : {216, 903}) {
    int32_t found = 0;
    propmethods::XPFIND(type, propmethods::XPSETNUMBER(type), found);
    if (found == 0) return false;
  }
  return true;
}

}  // namespace flashdrv
