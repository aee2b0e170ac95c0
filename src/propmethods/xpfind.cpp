/*
 * Brings the correlation data of one (type, set) pair into XPCURRENT, trying the cheapest source
 * first: the pair already there, then the blocks kept in core, then a directory lookup followed by
 * a read into a new core area. Once read, the block's positions and header words are published and
 * copied to the kept table. A pair without a row or with an empty block returns found = 0 and
 * leaves XPCURRENT on the earlier pair.
 */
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
  XpKept& kept = XPKEPT;
  for (int32_t k = 0; k < kept.count; ++k) {
    if (kept.block[k].type == type && kept.block[k].set == set) {
      x = kept.block[k];
      found = type;
      return;
    }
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

  // A block of its own (a full table, which the directory's rows cannot
  // fill, starts again).
  if (kept.count == simdb::kXpRows) {
    for (int32_t k = 0; k < kept.count; ++k) datamgr::CMFRER(kept.block[k].area);
    kept.count = 0;
  }
  // Two integer words fill one double, rounded up: a block of 7 words takes 4 doubles.
  const int32_t doubles = (length + 1) / 2;
  x.area = datamgr::ICMGTR(doubles, 0);
  x.areasize = doubles;
  // Double h + 1 of the area starts at word 2h + 1: the block's word 0.
  datamgr::SBWRD(2 * x.area, length, blockkey);
  XPPUBLISH(type, set);
  // Copied only after XPPUBLISH has set the pair and positions, since later lookups match on them.
  kept.block[kept.count++] = x;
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
