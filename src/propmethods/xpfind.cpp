#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcurrent.h"
#include "simdb/xpdatadir.h"

namespace propmethods {

void XPFIND(int32_t type, int32_t set, int32_t& found) {
  auto& x = XPCURRENT;
  if (type == x.type && set == x.set) {
    found = type;
    return;
  }
  const int64_t key = xpkey(type, set);
  const int n = std::clamp(simdb::xpword(1), 0, simdb::kXpRows);
  int row = 0;
  for (int i = 1; i <= n; ++i) {
    if (simdb::xpcell(1, i) == key) row = i;  // the last match wins
  }
  found = 0;
  if (row == 0) return;
  const int32_t blockkey = simdb::xpcell(2, row), length = simdb::xpcell(3, row);
  if (length < 1) return;

  const int32_t doubles = (length + 1) / 2;
  if (x.area == datamgr::kCmFreedHandle || x.areasize < doubles) {
    if (x.area != datamgr::kCmFreedHandle) datamgr::CMFRER(x.area);
    x.area = datamgr::ICMGTR(doubles, 0);
    x.areasize = doubles;
  }
  // Double h + 1 of the area starts at word 2h + 1: the block's word 0.
  datamgr::SBWRD(2 * x.area, length, blockkey);
  XPPUBLISH(type, set);
  found = type;
}

void XPPUBLISH(int32_t type, int32_t set) {
  auto& x = XPCURRENT;
  x.int1 = datamgr::sbpos(datamgr::kSbInteger, 1);
  x.int2 = datamgr::sbpos(datamgr::kSbInteger, 2);
  x.int3 = datamgr::sbpos(datamgr::kSbInteger, 3);
  x.real1 = datamgr::sbpos(datamgr::kSbReal, 1);
  x.listlen = datamgr::iw(int64_t{x.int1} + 2);
  x.entries = datamgr::iw(int64_t{x.int1} + 3);
  x.width = datamgr::iw(int64_t{x.int1} + 4);
  x.coefoff = datamgr::iw(int64_t{x.int1} + 6);
  x.int2len = datamgr::sbcount(datamgr::kSbInteger, 2);
  x.int3len = datamgr::sbcount(datamgr::kSbInteger, 3);
  x.real1len = datamgr::sbcount(datamgr::kSbReal, 1);
  x.type = type;
  x.set = set;
}

}  // namespace propmethods
