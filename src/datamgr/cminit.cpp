// Start of core memory: region 1, the anchor of the free-area tree and the
// control block.
#include <algorithm>
#include <iterator>

#include "datamgr/cmsteps.h"
#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

inline constexpr int64_t kCmExtension = 200000;
inline constexpr int64_t kCmMargin = 15000;
// Region 1 holds its guard words and at least one area.
inline constexpr int64_t kCmMinSize = kCmMinArea + 4;

// A setting: the default when 0 or less, otherwise rounded up to even.
int64_t evensetting(int32_t value, int64_t dflt) {
  return value <= 0 ? dflt : int64_t{value} + (value & 1);
}

}  // namespace

void CMINIT(int32_t size, int32_t extension, int32_t margin) {
  USERCALLNAME.CM = "CMINIT";
  int64_t z = evensetting(size, kWorkSize);
  if (z > kWorkSize) {
    ERRVALUE("REQUEST", cmentry(z));
    ERRVALUE("AVAIL", kWorkSize);
    ERRREPORT("CM", "CMINIT", USERCALLNAME.CM, "INSUFFICIENT STORAGE AVAILABLE FOR INITIALIZATION");
  }
  z = std::max(z, kCmMinSize);
  WORKARRAY.size = static_cast<int32_t>(z);

  // The areas of the earlier start go at once, with their heap blocks, and
  // region 1 reads as at the program's start (every word 0): an area taken
  // without a fill shows nothing of an earlier open's data.
  cmdropregions();
  std::fill_n(WORKARRAY.words, kWorkSize, 0);
  CmControl& c = CMCONTROL;
  // A heap region beyond the index limit is refused anyway. The margin also
  // pays for the region's four guard words.
  c.extension = static_cast<int32_t>(std::min(evensetting(extension, kCmExtension), kCmIndexLimit));
  c.margin = static_cast<int32_t>(std::clamp<int64_t>(evensetting(margin, kCmMargin), 4, kCmIndexLimit));
  c.count = 1;
  c.size[0] = 0;
  c.first[0] = 2;
  c.last[0] = static_cast<int32_t>(z - 2);
  c.base[0] = 0;

  for (int64_t j = 1; j <= 7; ++j) iw(kCmAnchor + j) = 0;
  CMLENGTHS.any = 0;
  std::fill(std::begin(CMLENGTHS.held), std::end(CMLENGTHS.held), 0);
  cmregion(0, z);
}

}  // namespace datamgr
