// The add-on package's water calls: no package is present, so they answer
// nothing and the caller's values stand.
#include "addons/altwater.h"

namespace addons {

void ALTHSCALL(int32_t, double, double, double&, double&, int32_t, int32_t) {}

void ALTVHCALL(int32_t, double, double, double&, double&, int32_t, int32_t, int32_t) {}

}  // namespace addons
