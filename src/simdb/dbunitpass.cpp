/*
 * Runs UNPAGERST for the composite columns in state 3 whose first record digit is not yet 3.
 */
#include "simdb/postopen.h"
#include "simdb/unpages.h"
#include "simdb/unslot.h"

namespace simdb {

namespace {

constexpr int32_t kCompositeColumn = 120003;

}  // namespace

void DBUNITPASS() {
  for (int32_t u = 1; u <= IUNNOU(); ++u) {
    if (IUNSTA(u) != 3 || UNTYPE(u) != kCompositeColumn) continue;
    UNSET(u, 10);
    // unrecdigit takes no unit number, so it relies on the UNSET before it.
    if (unrecdigit(1) != 3) UNPAGERST(u);
  }
}

}  // namespace simdb
