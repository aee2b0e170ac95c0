// The method-set words the flash reads.
#include "isoflash/flset.h"

#include "datamgr/fixedtext.h"
#include "flashdrv/methsetentry.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/thsethead.h"

namespace isoflash {

int32_t flmethcode(int p) {
  const int32_t pos = propmethods::setvecpos(propmethods::kMethList);
  if (pos <= 0 || !propmethods::setsector_held(pos)) return kNoMethod;
  return propmethods::methlist(p);
}

bool flpolymerset() {
  const datamgr::FText<12> name = flashdrv::METHSETENTRY(propmethods::THSETHEAD.loadedset);
  if (name == "NOPOLYSYH") return false;
  return name == "POLYSYH" || propmethods::ISPOLYMETH(flmethcode(1)) || propmethods::ISPOLYMETH(flmethcode(2));
}

int32_t fldecnt() { return propmethods::THSETHEAD.fwpos; }

double& mpfrc1() { return kvalfug::TWOLIQREC.fracl1; }
double& mpfrc2() { return kvalfug::TWOLIQREC.fracl2; }

}  // namespace isoflash
