/*
 * Reads the record before opening its index, and saves the index before writing the record that
 * holds its pointer.
 */
#include "simdb/recvi.h"

namespace simdb {

void VIRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "VI", VIREC);
  ixopen(kViIndex, VIREC.h.index, VIREC.p(1));
}

void VISAVE(std::span<int32_t> mb) {
  ixsave(VIREC.h.index, VIREC.p(1));
  recwrite(mb, "VI", VIREC);
}

void VICLEAR() { ixdrop(VIREC.h.index); }

}  // namespace simdb
