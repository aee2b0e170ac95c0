/*
 * Sets or queries the output-status word by testing key prefixes in turn; the queries leave the
 * word unchanged.
 */
#include "simdb/solstat.h"

#include "simdb/gvalues.h"

namespace simdb {

void SOLSTAT(std::string_view key, int32_t value, int32_t& result) {
  int32_t& w = outputstatus();
  if (key.starts_with("SET")) {
    // A word of 3 becomes 13, and 13 stays 13.
    w = w % 10 + 10;
  } else if (key.starts_with("CHECK")) {
    result = w == value ? 0 : (w > value ? 1 : -1);
  } else if (key.starts_with("COMPLETE")) {
    result = w >= 10 ? 1 : 0;
  } else {
    result = 99;
  }
}

}  // namespace simdb
