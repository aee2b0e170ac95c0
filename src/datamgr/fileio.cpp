// Whole-block transfers: the first lendat units of a block move record by
// record, each record taking as many units as it holds. Word blocks count
// four-byte words, text blocks characters (four to a word).
#include <algorithm>
#include <type_traits>

#include "datamgr/diskblocks.h"
#include "datamgr/fileunits.h"
#include "datamgr/timing.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

template <typename Unit>
void blockio(std::string_view routine, int32_t iopt, std::span<Unit> buffer, int32_t lendat, int32_t lentot,
             int32_t& iblk) {
  constexpr int32_t per_word = std::is_same_v<Unit, char> ? 4 : 1;
  USERCALLNAME.FI = routine;
  const bool traced = fiblock_enter(routine, iopt, iblk, lendat, lentot);
  if (lendat < 1 || lentot < 1 || lendat > lentot || (iopt != 1 && iopt != 2) ||
      buffer.size() < static_cast<std::size_t>(lendat)) {
    FIERR(15, routine, "", {iopt, lendat, lentot, iblk});
  }
  int32_t isnew = 0, filecode = 0, slot = 0;
  FICHEK(iopt, nrecords(lentot, per_word), iblk, isnew, filecode, slot);
  const int32_t rs = fislot(slot).recsize * per_word;
  // A block reaches no further than the last record of its file.
  if (iblk % kKeyFactor + int64_t{nrecords(lentot, rs)} - 1 > kLastRecord) {
    FIERR(15, routine, "", {iopt, lendat, lentot, iblk});
  }

  int32_t key = iblk;
  for (int64_t done = 0; done < lendat; done += rs, ++key) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(rs, lendat - done));
    const auto part = buffer.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(n));
    if (iopt == 1) {
      if constexpr (per_word == 1) FIURN(slot, key, part, n);
      else FIURC(slot, key, part, n);
      continue;
    }
    if constexpr (per_word == 1) {
      if (isnew) FIUAN(slot, key, part, n);
      else FIUWN(slot, key, part, n);
    } else {
      const std::string_view text(part.data(), part.size());
      if (isnew) FIUAC(slot, key, text, n);
      else FIUWC(slot, key, text, n);
    }
    if (key == FITABLES.cache.key) ficache_clear();
  }
  fiblock_leave(traced, routine);
}

}  // namespace

void FILEIO(int32_t iopt, std::span<int32_t> buffer, int32_t lendat, int32_t lentot, int32_t& iblk) {
  const double stamp = TIMERENTER(kTimeFILEIO);
  blockio("FILEIO", iopt, buffer, lendat, lentot, iblk);
  TIMERLEAVE(kTimeFILEIO, stamp);
}

void CHARIO(int32_t iopt, std::span<char> text, int32_t lendat, int32_t lentot, int32_t& iblk) {
  blockio("CHARIO", iopt, text, lendat, lentot, iblk);
}

}  // namespace datamgr
