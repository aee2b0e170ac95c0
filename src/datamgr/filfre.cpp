// Freeing a block: its records are appended to the free-space map as a free
// extent, merged with its neighbours at the next compaction.
#include "datamgr/diskblocks.h"
#include "datamgr/fileunits.h"
#include "datamgr/usercall.h"

namespace datamgr {

void FILFRE(int32_t lentot, int32_t& iblk) {
  USERCALLNAME.FI = "FILFRE";
  const bool traced = fiblock_enter("FILFRE", 0, iblk, lentot, 0);
  if (lentot < 1) FIERR(9, "FILFRE", "", {lentot, iblk});
  int32_t isnew = 0, filecode = 0, slot = 0;
  FICHEK(4, lentot, iblk, isnew, filecode, slot);
  if (mapcount() < 0 || mapcount() > kMapSlots - 1) FISORT(-1);

  // A block that runs past the file's last record, or overlaps a free
  // extent (freed twice), would later be handed out twice.
  const int64_t first = iblk, end = first + nrecords(lentot, fislot(slot).recsize);
  bool bad = iblk % kKeyFactor + (end - first) - 1 > kLastRecord;
  for (int i = 1; i <= mapcount() && !bad; ++i) {
    bad = maplen(i) > 0 && mapkey(i) < end && first < int64_t{mapkey(i)} + maplen(i);
  }
  if (bad) FIERR(9, "FILFRE", "", {lentot, iblk});

  const int n = mapcount() + 1;
  maplen(n) = static_cast<int32_t>(end - first);
  mapkey(n) = iblk;
  mapcount() = n;
  iblk = kNoBlock;
  fiblock_leave(traced, "FILFRE");
}

}  // namespace datamgr
