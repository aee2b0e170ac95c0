// XPTCONV: the kelvin factors of a correlation entry's temperature unit.
#include "datamgr/dmrecords.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

XpTemp XPTCONV(int32_t itempc, int32_t itempu) {
  using namespace datamgr;
  if (itempc != 1) return {};
  if (itempu == supsysword(kSupKelvinCode)) return {};
  if (itempu == supsysword(kSupCelsiusCode)) return {1.0, 273.15, 1.0, -273.15};
  if (itempu == supsysword(kSupRankineCode)) return {5.0 / 9.0, 0.0, 1.8, 0.0};
  if (itempu == supsysword(kSupFahrenheitCode)) return {5.0 / 9.0, 255.37222222222223, 1.8, -459.67};
  return {};
}

}  // namespace propmethods
