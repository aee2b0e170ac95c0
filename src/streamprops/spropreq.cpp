/*
 * Empties the shared request table in place; the companion words are not touched and keep their
 * values.
 */
#include "streamprops/spropreq.h"

#include <algorithm>
#include <iterator>

namespace streamprops {

void SPROPREQCLEAR() {
  auto& r = SPROPREQUEST;
  r.ngeneric = 0;
  r.nuser = 0;
  std::fill(std::begin(r.generic), std::end(r.generic), 0);
  std::fill(std::begin(r.user), std::end(r.user), 0);
}

}  // namespace streamprops
