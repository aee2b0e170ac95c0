#include "simdb/postopen.h"
#include "simdb/solstat.h"
#include "simdb/unslot.h"

namespace simdb {

void UNSOLSET() {
  int32_t ignored = 0;
  for (int32_t u = 1; u <= IUNNOU(); ++u) {
    if (IUNSTA(u) != 2) continue;
    UNSET(u, 10);
    // A unit whose outputs are marked done marks the whole database complete.
    if (unrecdigit(10) == 1) break;
    int32_t type = 0;
    if (UNSOLCHECK(u, 1, type) == 1) return;
  }
  SOLSTAT("SET", 0, ignored);
}

}  // namespace simdb
