#include "addons/openinithook.h"

namespace addons {

void OPENINITHOOK() {}

}  // namespace addons
