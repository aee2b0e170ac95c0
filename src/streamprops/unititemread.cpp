// UNITITEMREAD: the real or integer item that the decoded descriptor names.
#include "flashdrv/unitemcode.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace streamprops {

void UNITITEMREAD(int32_t o, int32_t unit, int32_t& ivalue, double& value, int32_t& status) {
  const flashdrv::UnitItemCode& c = flashdrv::UNITEMCODE;
  status = 0;
  if (c.itemclass == 3) {
    const int32_t v = unitint(unit, c.section, c.entry, status);
    if (status == 0) ivalue = v;
  } else if (c.itemclass == 1) {
    const double v = unitreal(unit, c.section, o == 2 ? c.entry + 1 : c.entry, status);
    if (status == 0) value = v;
  }
}

}  // namespace streamprops
