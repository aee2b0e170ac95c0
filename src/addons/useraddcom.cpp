// The open-time values of the user-added interface areas and the load of
// the user coefficients.
#include "addons/useraddcom.h"

#include <algorithm>
#include <iterator>

#include "datamgr/coremem.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "propmethods/methodset.h"

namespace addons {

void USERADDRESET() {
  std::fill(std::begin(USERADDCOM.iuwork), std::end(USERADDCOM.iuwork), -2111111111);
  USERCOEFKEY = kNoUserBlock;
}

void USERCOEFLOAD(int32_t slot, bool always) {
  using namespace propmethods;
  if (!setsector_held(settabpos(kUserDir)) || slot < 1 || slot > kPositions) return;
  const int32_t key = setdir(kUserDir, slot, kDirKey);
  const int32_t length = setdir(kUserDir, slot, kDirLength);
  if (key == 0 || key == kNoUserBlock || length <= 0) return;
  if (!always && key == USERCOEFKEY) return;
  USERCOEFKEY = key;
  // A real area, so that the block's REAL sector lies on whole values.
  int32_t area = datamgr::ICMGTR((length + 1) / 2, 0);
  datamgr::SBWRD(2 * area, length, key);
  const int32_t base = datamgr::sbpos(datamgr::kSbReal, 1);
  const int32_t count = std::clamp(datamgr::sbcount(datamgr::kSbReal, 1), 0, kUserCoefs);
  for (int32_t k = 0; k < count; ++k) USERCOEF[k] = static_cast<float>(datamgr::dw(int64_t{base} + 1 + k));
  datamgr::CMFRER(area);
}

}  // namespace addons
