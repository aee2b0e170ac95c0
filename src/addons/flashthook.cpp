// The phase-split hook: empty unless a routine was put behind it.
#include "addons/flashthook.h"

namespace addons {

namespace {
FlashtHookRoutine hook = nullptr;
}  // namespace

void FLASHTHOOK(FlashtHookCall& c) {
  if (hook != nullptr) hook(c);
}

FlashtHookRoutine FLASHTHOOKREPLACE(FlashtHookRoutine routine) {
  const FlashtHookRoutine before = hook;
  hook = routine;
  return before;
}

}  // namespace addons
