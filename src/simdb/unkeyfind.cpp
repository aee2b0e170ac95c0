/*
 * Finds a three-word key in a key list of a unit's stored data block and gives its position from
 * 1, or 0 when absent. The unit is made current to locate its block, only the list is read into a
 * temporary area, and the earlier current unit and item code are then put back.
 */
#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"
#include "datamgr/textpack.h"
#include "flashdrv/unitemcode.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace simdb {

namespace {

constexpr int32_t kKeyWords = 3;

// The position of key in the key list of count words at handle, 0 when absent.
int32_t keyposition(int32_t handle, int32_t count, std::string_view key) {
  const std::span<const int32_t> list = datamgr::sbcore(handle, count);
  // Only whole entries are compared: a count of 7 gives entries 1 and 2, and the seventh word is
  // ignored.
  for (int32_t i = 0; (i + 1) * kKeyWords <= count; ++i) {
    datamgr::FText<12> entry;
    datamgr::UNPACKCH(list.subspan(static_cast<std::size_t>(i) * kKeyWords, kKeyWords), entry.sp());
    if (entry.sv() == key) return i + 1;
  }
  return 0;
}

}  // namespace

void UNKEYFIND(int32_t unit, int32_t& position, std::span<const int32_t, 3> key, int32_t option) {
  datamgr::USERCALLNAME.UN = "UNKEYF";
  // A copy, taken before UNSETT and put back at the end.
  const flashdrv::UnitItemCode item = flashdrv::UNITEMCODE;
  const int32_t before = uncurrent(1).number;
  position = 0;
  const int32_t sector = option == 1 ? 53 : 75;

  UNSETT(unit);
  int32_t reclen = 0, reckey = 0, part = 0, total = 0, pagekey = 0;
  UNBLOCKS(unit, reclen, reckey, part, total, pagekey);
  // The key list is read straight from the stored block, without the block.
  int32_t status = 0, nwords = 0, offset = 0;
  datamgr::SBDLOC(total, pagekey, datamgr::kSbInteger, sector, status, nwords, offset);
  if (status == 0 && nwords > 0) {
    int32_t area = datamgr::ICMGTI(nwords, 0);
    datamgr::FILPRT(1, datamgr::sbcore(area, nwords), nwords, total, pagekey, offset + 1);
    datamgr::FText<12> text;
    datamgr::UNPACKCH(key, text.sp());
    position = keyposition(area, nwords, text.sv());
    datamgr::CMFREI(area);
  }

  flashdrv::UNITEMCODE = item;
  // With no unit current beforehand there is nothing to return to, and this step is skipped.
  if (before > 0) UNSETT(before);
}

}  // namespace simdb
