// GBKRESET: the temperature caches of the K-value method data made stale
// before and after the Gibbs flash's analysis.
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "propmethods/methodcodes.h"

namespace isoflash {

// The kept temperature is a named field of each cache (EOSWORK's sets and
// the route's area), not a slot at an offset of the method data, so the
// reset needs no component or pair count.
void GBKRESET() {
  EOSCACHERESET(1);
  if (propmethods::METHODCODES.kvalue.actdatapos == 2) EOSCACHERESET(2);
}

}  // namespace isoflash
