#include "addons/flashthook.h"

namespace addons {

void FLASHTHOOK(FlashtHookCall& /*c*/) {}

}  // namespace addons
