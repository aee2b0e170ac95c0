/*
 * Chooses a property type's set number: the loaded set, the one after it while XPSETSWITCH is 1,
 * or 1.
 */
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcurrent.h"

namespace propmethods {

int32_t XPSETNUMBER(int32_t type) {
  if (type == 1902 || type == 1907) return THSETHEAD.loadedset;
  const bool shifted = type == 110 || type == 211 || type == 903 || type == 1001 || type == 1231;
  return shifted && XPSETSWITCH == 1 ? THSETHEAD.loadedset + 1 : 1;
}

}  // namespace propmethods
