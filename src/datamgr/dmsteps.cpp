/*
 * Holds the steps that both records share, each a thin layer over the flat-block, storage-block
 * and master-block routines. A restore runs dmrecordread first, as it supplies the pointers the
 * other steps follow; a save runs dmrecordwrite last, once those pointers are final. Core handles
 * pass by reference and read kCmFreedHandle whenever no area is held.
 */
#include <algorithm>

#include "access/uomtables.h"
#include "datamgr/dmrecords.h"
#include "datamgr/errreport.h"
#include "datamgr/fbflat.h"
#include "datamgr/masterblock.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

// Position of the first element of sector 1 of a kind of the current block,
// after checking that the sector holds at least need elements.
int32_t sector(int kind, int need, std::string_view routine) {
  // A block without any sector of this kind counts as holding 0 elements, so it fails the check
  // below instead of having its position looked up. ERRREPORT does not return.
  const int32_t have = sbnsect(kind) >= 1 ? sbcount(kind, 1) : 0;
  if (have < need) {
    ERRVALUE("KIND", kind);
    ERRVALUE("WORDS", have);
    ERRVALUE("NEEDED", need);
    ERRREPORT("DM", routine, routine, "STORAGE BLOCK SECTOR TOO SHORT");
  }
  return sbpos(kind, 1);
}

}  // namespace

void dmflat(int32_t option, BLOCKPTR& p, std::span<float> values) {
  int32_t status = 0;
  // The status is dropped on purpose of the layout here: an empty pointer yields 1 on a read and
  // leaves the table part unchanged.
  FBFSGL(option, p, static_cast<int32_t>(values.size()), values, status);
}

void dmflat(int32_t option, BLOCKPTR& p, std::span<int32_t> values) {
  int32_t status = 0;
  FBFINT(option, p, static_cast<int32_t>(values.size()), values, status);
}

void dmflat(int32_t option, BLOCKPTR& p, std::span<char> text) {
  int32_t status = 0;
  FBFCHR(option, p, static_cast<int32_t>(text.size()), text, status);
}

void dmcontrol(bool restore, bool system, std::string_view routine) {
  auto& u = accessif::UOMTABLES;
  // Every sector is checked before anything is copied.
  const int64_t sys = system ? sector(kSbSystem, kSupSysWords, routine) : 0;
  const int64_t ints = sector(kSbInteger, accessif::kUomCtlInts, routine);
  const int64_t singles = sector(kSbSingle, accessif::kUomCtlSingles, routine);
  // Element i (from 0) of a table and word k of the block, one way or the other.
  const auto word = [restore](int32_t& t, int64_t k) { restore ? void(t = iw(k)) : void(iw(k) = t); };
  const auto single = [restore](float& t, int64_t k) { restore ? void(t = sw(k)) : set_sw(k, t); };
  if (system) {
    // Positions count elements from 1 while i counts from 0: with sys at 500, word[0] pairs with
    // core word 501.
    for (std::size_t i = 0; i < SUPSYSWORDS.word.size(); ++i) word(SUPSYSWORDS.word[i], sys + 1 + i);
  }
  for (std::size_t i = 0; i < u.ctl.size(); ++i) word(u.ctl[i], ints + 1 + i);
  for (std::size_t i = 0; i < u.ctlsingle.size(); ++i) single(u.ctlsingle[i], singles + 1 + i);
}

void dmblockread(const BLOCKPTR& p, int32_t& handle, int32_t& length) {
  int32_t status = 0;
  // Set before the read, so that an empty pointer leaves the caller with no area to free.
  handle = kCmFreedHandle;
  length = 0;
  SBRDC(length, handle, p, status);
}

void dmblockwrite(int32_t& handle, BLOCKPTR& p) {
  if (handle == kCmFreedHandle) return;
  int32_t status = 0;
  SBWTC(handle, p, status);
  // Also resets the caller's handle, so a later save or clear skips this block.
  CMFREI(handle);
}

void dmblockfree(int32_t& handle) {
  if (handle != kCmFreedHandle) CMFREI(handle);
}

void dmrecordwrite(std::span<int32_t> mb, std::string_view name, int32_t entry, BLOCKPTR& record,
                   std::span<BLOCKPTR> ptr) {
  int32_t status = 0;
  const int32_t np = static_cast<int32_t>(ptr.size());
  FBSHRT(2, record, {0, {}, 0, {}, np, ptr, 0, {}}, status);
  // A nonzero status from the write means that the record's block has moved; otherwise the master
  // block's entry still holds and needs no update.
  if (status != 0) MBPUT(mb, name, entry, record);
}

bool dmrecordread(std::span<int32_t> mb, std::string_view name, int32_t& entry, BLOCKPTR& record,
                  std::span<BLOCKPTR> ptr) {
  int32_t status = 0;
  MBGET(mb, name, entry, record);
  const int32_t np = static_cast<int32_t>(ptr.size());
  FBSHRT(1, record, {0, {}, 0, {}, np, ptr, 0, {}}, status);
  return status == 0;
}

}  // namespace datamgr
