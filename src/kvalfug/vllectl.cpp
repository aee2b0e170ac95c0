/*
 * Zeroes two of the nine shared control words in place.
 */
#include "kvalfug/vllectl.h"

namespace kvalfug {

void VLLECTLRESET() {
  vllectl(kVllFugacity) = 0;
  vllectl(kVllIhvlle) = 0;
}

}  // namespace kvalfug
