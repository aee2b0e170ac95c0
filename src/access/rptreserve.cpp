// RPTRESERVE: room on the current page for a block of lines.
#include <algorithm>
#include <cstdlib>

#include "access/rptwrite.h"

namespace accessif {

namespace {

constexpr int32_t kKeepTogether = 3;  // option: keep the following lines together
constexpr int32_t kMaxKeep = 5;

void blanklines(RptChannel& c, int32_t n) {
  for (int32_t i = 0; i < n; ++i) RPTOUT(c.unit, rptline(""));
  c.linesleft -= std::max(n, 0);
}

}  // namespace

void RPTRESERVE(int32_t option, int32_t lines, int32_t skip, int32_t& result) {
  auto& r = RPTSTATE;
  auto& c = rptcurrent();
  if (option == kKeepTogether) c.keep = std::clamp(lines, 0, kMaxKeep);
  if (rptpending()) {
    rptheadingpage();
    if (c.linesleft >= lines) blanklines(c, skip);
    result = 1;
  } else if (c.linesleft - std::abs(c.reserve) >= lines) {
    blanklines(c, skip);
    result = 0;
  } else {
    RPTNEWPAGE(r.channel, kPageBreak);
    result = 1;
  }
}

}  // namespace accessif
