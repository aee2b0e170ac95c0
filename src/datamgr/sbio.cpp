#include "datamgr/sbio.h"

#include <algorithm>
#include <string_view>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

constexpr std::string_view kNoArrayRoom = "NOT ENOUGH SPACE AVAILABLE IN USER ARRAY";

void need_room(std::string_view routine, std::string_view message, int64_t require, int64_t avail) {
  if (avail >= require) return;
  ERRVALUE("REQUIRE ", sbvalue(require));
  ERRVALUE("AVAIL   ", sbvalue(avail));
  sbfail(routine, message);
}

int64_t size_of(std::span<int32_t> array) { return static_cast<int64_t>(array.size()); }

// Reads n words of the block at key into the words given and makes them
// current. The block must lie within the words read: its sectors are then
// inside the area or array that holds them.
void read_block(std::span<int32_t> words, int32_t n, int32_t key, int32_t base, SbStore store) {
  FILEIO(1, words, n, n, key);
  if (n >= 3 && words[2] > n) {
    ERRVALUE("TOT LEN ", words[2]);
    ERRVALUE("READ    ", n);
    sbfail("SBLOAD", "STORAGE BLOCK LAYOUT INVALID");
  }
  SBLOAD(words, base, store);
}

// Writes the block (its words, at least the 22 header words) through p.
void write_block(std::span<int32_t> block, BLOCKPTR& p, int32_t& status) {
  SBCHKP(p, status);
  const auto fill = [&] {
    p(2) = block[0];
    p(3) = block[1];
    p(4) = block[2];
    p(5) = block[3];
    p(6) = block[4];
    p(7) = block[5];
  };
  if (status == 1) {
    fill();
  } else if (p(4) == block[2] && p(5) == block[3] && p(6) == block[4]) {
    // Same lengths: the block is rewritten in place.
    status = p(2) != block[0] || p(3) != block[1] || p(7) != block[5] ? 1 : 0;
    fill();
  } else {
    // New lengths: the old disk block is freed and a new one allocated.
    FILFRE(p(4), p(8));
    fill();
    status = 1;
  }
  FILEIO(2, block, p(4), p(4), p(8));
}

// The words of the block in core at handle needed to write it: its total
// length from header word 2, at least the header words.
std::span<int32_t> core_block(int32_t handle) {
  return sbcore(handle, std::max(iw(int64_t{handle} + 3), kSbHeaderWords));
}

}  // namespace

void SBRDC(int32_t& length, int32_t& handle, const BLOCKPTR& p, int32_t& status) {
  USERCALLNAME.SB = "SBRDC";
  SBCHKP(p, status);
  if (status == 1) return;
  const int32_t total = p(4);
  if (handle == kSbUnset) {
    const int32_t h = ICMGTI(total, 10);
    if (h == 0) {
      ERRVALUE("REQUIRE ", total);
      sbfail("SBRDC", "NOT ENOUGH SPACE AVAILABLE TO GET NEW CORE AREA");
    }
    handle = h;
    length = total;
  } else {
    need_room("SBRDC", "NOT ENOUGH SPACE AVAILABLE IN EXISTING CORE AREA", total, length);
  }
  read_block(sbcore(handle, total), total, p(8), handle, SbStore::core);
}

void SBRDA(std::span<int32_t> array, const BLOCKPTR& p, int32_t& status) {
  USERCALLNAME.SB = "SBRDA";
  SBCHKP(p, status);
  if (status == 1) return;
  need_room("SBRDA", kNoArrayRoom, p(4), size_of(array));
  read_block(array.first(static_cast<std::size_t>(p(4))), p(4), p(8), 0, SbStore::array);
}

void SBURD(std::span<int32_t> array, int32_t n, int32_t key) {
  USERCALLNAME.SB = "SBURD";
  need_room("SBURD", kNoArrayRoom, n, size_of(array));
  read_block(array.first(static_cast<std::size_t>(std::max(n, 0))), n, key, 0, SbStore::array);
}

void SBWRD(int32_t handle, int32_t n, int32_t key) {
  USERCALLNAME.SB = "SBWRD";
  read_block(sbcore(handle, n), n, key, handle, SbStore::core);
}

void SBWTC(int32_t handle, BLOCKPTR& p, int32_t& status) {
  USERCALLNAME.SB = "SBWTC";
  write_block(core_block(handle), p, status);
}

void SBWTA(std::span<int32_t> array, BLOCKPTR& p, int32_t& status) {
  USERCALLNAME.SB = "SBWTA";
  const int64_t total = array.size() > 2 ? array[2] : kSbHeaderWords;
  need_room("SBWTA", kNoArrayRoom, std::max<int64_t>(total, kSbHeaderWords), size_of(array));
  write_block(array, p, status);
}

void SBWWRT(int32_t handle, int32_t n, int32_t& key) {
  USERCALLNAME.SB = "SBWWRT";
  FILEIO(2, sbcore(handle, n), n, n, key);
}

}  // namespace datamgr
