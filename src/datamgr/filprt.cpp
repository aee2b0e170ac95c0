// Partial-block transfers: lendat words from word ispos of a block. A first
// or last record that is only partly moved goes through the partial-record
// cache, so that a run of small transfers within one record reads it once.
#include <algorithm>

#include "datamgr/diskblocks.h"
#include "datamgr/fileunits.h"
#include "datamgr/timing.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

struct Record {
  int32_t slot;  // file slot
  int32_t rs;    // record size in words
  int32_t key;   // key of the record
};

// Makes the cache hold at least the first need words of record r.
void load(const Record& r, int32_t need) {
  auto& c = FITABLES.cache;
  if (c.key == r.key && c.valid >= need) return;
  ficache_clear();
  FIURN(r.slot, r.key, c.words, need);
  c.key = r.key;
  c.valid = need;
}

// Reads words p onward of record r (up to the record's end) through the
// cache into out; returns the words moved.
int32_t read_cached(const Record& r, int32_t p, std::span<int32_t> out) {
  const auto m = static_cast<int32_t>(std::min<int64_t>(int64_t{p} + static_cast<int64_t>(out.size()) - 1, r.rs));
  load(r, m);
  std::copy(FITABLES.cache.words + p - 1, FITABLES.cache.words + m, out.begin());
  return m - p + 1;
}

// Writes data into words p onward of record r (up to the record's end),
// whose first used words are in use, by reading the used part into the cache
// and writing back what is used and what was written; returns the words taken.
int32_t write_cached(const Record& r, int32_t p, int64_t used, std::span<const int32_t> data) {
  auto& c = FITABLES.cache;
  const auto have = static_cast<int32_t>(std::clamp<int64_t>(used, 0, r.rs));
  load(r, have);
  const auto e = static_cast<int32_t>(std::min<int64_t>(int64_t{p} + static_cast<int64_t>(data.size()) - 1, r.rs));
  std::copy_n(data.begin(), e - p + 1, c.words + p - 1);
  const int32_t w = std::max(have, e);
  ficache_clear();
  FIUWN(r.slot, r.key, c.words, w);
  c.key = r.key;
  c.valid = w;
  return e - p + 1;
}

void read_part(Record r, int32_t p, std::span<int32_t> out) {
  std::size_t done = 0;
  if (p > 1) {
    done = static_cast<std::size_t>(read_cached(r, p, out));
    ++r.key;
  }
  for (; done < out.size(); ++r.key) {
    const auto n = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(r.rs), out.size() - done));
    FIURN(r.slot, r.key, out.subspan(done), n);
    if (r.key == FITABLES.cache.key) ficache_clear();
    done += static_cast<std::size_t>(n);
  }
}

// used: the words in use of the first record (from its first word).
void write_part(Record r, int32_t p, int64_t used, std::span<const int32_t> in) {
  std::size_t done = 0;
  if (p > 1) {
    done = static_cast<std::size_t>(write_cached(r, p, used, in));
    ++r.key;
    used -= r.rs;
  }
  for (; done < in.size(); ++r.key, used -= r.rs) {
    const auto left = static_cast<int64_t>(in.size() - done);
    if (left < r.rs && left < used) {
      write_cached(r, 1, used, in.subspan(done));
      return;
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>(r.rs, left));
    FIUWN(r.slot, r.key, in.subspan(done), n);
    if (r.key == FITABLES.cache.key) ficache_clear();
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void FILPRT(int32_t iopt, std::span<int32_t> buffer, int32_t lendat, int32_t lenuse, int32_t iblk,
            int32_t ispos) {
  USERCALLNAME.FI = "FILPRT";
  const double stamp = TIMERENTER(kTimeFILPRT);
  const bool traced = fiblock_enter("FILPRT", iopt, iblk, lendat, ispos);
  const int64_t last = int64_t{ispos} + lendat - 1;
  const auto fail = [&] { FIERR(16, "FILPRT", "", {iopt, lendat, lenuse, iblk, ispos}); };
  if (ispos < 1 || lenuse < 1 || lendat < 1 || (iopt != 1 && iopt != 2) || (iopt == 1 && last > lenuse) ||
      (iopt == 2 && ispos > int64_t{lenuse} + 1) || buffer.size() < static_cast<std::size_t>(lendat)) {
    fail();
  }
  int32_t isnew = 0, filecode = 0, slot = 0;
  FICHEK(iopt == 1 ? 1 : 4, lenuse, iblk, isnew, filecode, slot);
  const int32_t rs = fislot(slot).recsize;
  // The words moved lie within the records of the block's file.
  if (iblk % kKeyFactor + (last - 1) / rs > kLastRecord) fail();

  const int32_t c = (ispos - 1) / rs;
  const Record r{slot, rs, iblk + c};
  const int32_t p = ispos - c * rs;
  const auto data = buffer.first(static_cast<std::size_t>(lendat));
  if (iopt == 1) {
    read_part(r, p, data);
  } else {
    write_part(r, p, int64_t{lenuse} - int64_t{c} * rs, data);
  }
  fiblock_leave(traced, "FILPRT");
  TIMERLEAVE(kTimeFILPRT, stamp);
}

}  // namespace datamgr
