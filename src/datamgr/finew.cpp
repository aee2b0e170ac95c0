// Allocation of new blocks in the write group's files: the file is chosen by
// a cost rule (records written and words wasted), the extent from the
// free-space map.
#include <algorithm>

#include "datamgr/diskblocks.h"
#include "datamgr/fileunits.h"

namespace datamgr {

namespace {

constexpr int64_t kNoCost = 2000000000;

// The file slot of least cost among the considered files of the write group
// whose largest extent (map slot j for file j) holds nwrite records; the
// later slot on equal cost; 0 when none qualifies.
int32_t cheapest(int32_t f, int32_t lentot, int32_t& nwrite) {
  if (FITABLES.writegroup == 0) return 0;
  const GroupSlot g = figroup(FITABLES.writegroup);
  int64_t best = kNoCost;
  int32_t winner = 0;
  for (int32_t s = g.first; s <= g.last; ++s) {
    const FileSlot& fs = fislot(s);
    if (f != kAnyFile && fs.filecode != f) continue;
    const int32_t n = nrecords(lentot, fs.recsize);
    if (maplen(fs.filecode - 10 * fs.groupid) < n) continue;
    const int64_t cost = int64_t{FITABLES.cost} * n + int64_t{fs.recsize} * n - lentot;
    if (cost <= best) {
      best = cost;
      winner = s;
      nwrite = n;
    }
  }
  return winner;
}

}  // namespace

void FINEW(int32_t f, int32_t lentot, int32_t& slot, int32_t& iblk) {
  int32_t nwrite = 0;
  int32_t winner = cheapest(f, lentot, nwrite);
  if (winner == 0) {
    FISORT(0);
    winner = cheapest(f, lentot, nwrite);
  }
  if (winner == 0) FIERR(29, "FINEW", "", {lentot});
  // The extent of the highest map slot in the winning file that holds the
  // block without running past the file's last record.
  const int32_t code = fislot(winner).filecode;
  for (int i = std::clamp(mapcount(), 0, kMapSlots); i >= 1; --i) {
    const int32_t record = mapkey(i) % kKeyFactor;
    if (maplen(i) < nwrite || mapkey(i) / kKeyFactor != code || record < 1 ||
        int64_t{record} + nwrite - 1 > kLastRecord) {
      continue;
    }
    slot = winner;
    iblk = mapkey(i);
    mapkey(i) += nwrite;
    maplen(i) -= nwrite;
    return;
  }
  FIERR(29, "FINEW", "", {lentot});
}

}  // namespace datamgr
