// WATERPROP: a water or steam property in single precision and unit set 5.
#include "flashdrv/waterprop.h"

#include <cmath>

#include "access/uomconvert.h"
#include "propmethods/wprop.h"

namespace flashdrv {

// Takes the temperature and pressure to set 1, asks WPROP there, and brings the result back to set
// 5 in the class that fits the property. Both outputs are zeroed first, so a rejected argument
// leaves zeros.
void WATERPROP(int32_t property, int32_t selector, float t, float p, float, float& value, float& derivative) {
  value = derivative = 0.0f;
  const double tk = accessif::UOMCONVERT(t, 1, 5, 1), pk = accessif::UOMCONVERT(p, 4, 5, 1);
  if (property < 1 || (selector != 1 && selector != 2) || !std::isfinite(tk) || !std::isfinite(pk) || !(tk > 0.0) || !(pk > 0.0))
    return;
  // Property 6 is the same molar volume as 1; it differs in the class of the conversion back.
  const int32_t k = property == 6 ? 1 : property;
  double v = 0.0, dv = 0.0;
  propmethods::WPROP(k, k < 4 ? 1 : 0, tk, pk, v, dv, selector, 0, 0, 0, 0.0);
  double ft = 0.0, offset = 0.0;
  accessif::UOMFACTOR(1, 1, 5, ft, offset);
  const auto to5 = [](double x, int32_t cls) { return accessif::UOMCONVERT(x, cls, 1, 5); };
  double val = v, der = dv;
  if (property == 1 || property == 6) {
    double fm = 0.0, om = 0.0;
    accessif::UOMFACTOR(7, 1, 5, fm, om);
    const int32_t cls = property == 1 ? 17 : 16;
    val = to5(v, cls) / fm;
    der = to5(dv, cls) / ft;
  } else if (property == 2 || property == 3) {
    const int32_t cls = property == 2 ? 28 : 29;
    val = to5(v, cls);
    // Dividing by ft makes this per degree of set 5: with a factor of 1.8, 9 per kelvin becomes 5.
    // The offset plays no part in a temperature difference.
    der = to5(dv, cls) / ft;
  } else if (property == 4) {
    val = to5(v, 4);
  } else if (property == 5) {
    val = to5(v, 1);
  }
  value = static_cast<float>(val);
  derivative = static_cast<float>(der);
}

}  // namespace flashdrv
