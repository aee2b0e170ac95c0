// The length a group's file must have for its attach and its reads, from
// its header record and free-space map: FIRECS.
#include <algorithm>

#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"

namespace datamgr {

int32_t FIRECS(int32_t igroup, int32_t recsize, std::span<const int32_t> header, std::span<const int32_t> freemap,
               int32_t file) {
  constexpr auto words = static_cast<std::size_t>(kHeaderWords);
  if (header.size() < words || freemap.size() < words || file < 1 || file > kMaxGroupFiles) return 0;
  if (header[kHdrGroupId] != igroup || header[kHdrRecordSize + 1] != recsize) return 0;
  const int32_t filecode = igroup * 10 + file;
  const int32_t size = header[kHdrRecordSize + file];
  // The header and the map of the first file, and the master block.
  int32_t needed = file == 1 ? 2 : 0;
  const int32_t master = header[kHdrMasterKey];
  if (master / kKeyFactor == filecode && size > 0) {
    needed = std::max(needed, master % kKeyFactor + nrecords(std::max(header[kHdrMasterLength], 1), size) - 1);
  }
  // Every record below the free extent that runs to the file's last record.
  const int32_t slots = std::clamp(freemap[0], 0, kMapSlots);
  for (int i = 1; i <= slots; ++i) {
    const int32_t key = freemap[static_cast<std::size_t>(kMapSlots + i)];
    const int32_t first = key % kKeyFactor;
    if (key / kKeyFactor == filecode && first >= 1 && first + freemap[static_cast<std::size_t>(i)] - 1 == kLastRecord) {
      needed = std::max(needed, first - 1);
    }
  }
  return needed;
}

}  // namespace datamgr
