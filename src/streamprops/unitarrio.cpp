// UNITARRIO and UNITARRGET: one entry of a unit's real array item, with the
// code pair a stored unit keeps per entry.
#include <array>

#include "datamgr/diskblocks.h"
#include "datamgr/messages.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "flashdrv/unitemcode.h"
#include "simdb/unslot.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace streamprops {

namespace {

// The entry's value: got into value, or put from it.
void entry(int32_t unit, int32_t section, int32_t index, double& value, int32_t& status, int32_t operation) {
  if (operation == 0) {
    const double v = unitreal(unit, section, index, status);
    if (status == 0) value = v;
  } else {
    unitputreal(unit, section, index, value, status);
  }
}

// The code pair of entry index in VAT sector c of the unit's stored block,
// when the sector holds one: a get decodes it with words 1 and 2 of item
// into UNITEMCODE, a put writes it from UNITEMCODE.
void codepair(int32_t unit, int32_t item, int32_t c, int32_t index, int32_t& status, int32_t operation) {
  int32_t reclen = 0, reckey = 0, part = 0, total = 0, key = 0, found = 0, nwords = 0, offset = 0;
  simdb::UNBLOCKS(unit, reclen, reckey, part, total, key);
  const int32_t count = datamgr::SBDLOC(total, key, datamgr::kSbVat, c, found, nwords, offset);
  if (found != 0 || index > count) return;
  // The pair is the first two words of the entry.
  const int32_t at = offset + nwords / count * (index - 1) + 1;
  const auto head = unitplacetable(2).subspan(4 * (static_cast<std::size_t>(item) - 1), 2);
  std::array<int32_t, 4> d = {head[0], head[1], 0, 0};
  int32_t s = 0;
  if (operation == 0) {
    datamgr::FILPRT(1, std::span<int32_t>(d).subspan(2), 2, total, key, at);
    flashdrv::DECODEUNITEM(1, d, s);
    if (s != 0) {
      datamgr::ISSUEMSG(1100000016);
      status = 1;
    }
  } else {
    flashdrv::UNITEMENCODE(1, d, s);
    if (s != 0) {
      datamgr::ISSUEMSG(1100000017);
      status = 1;
      return;
    }
    datamgr::FILPRT(2, std::span<int32_t>(d).subspan(2), 2, total, key, at);
  }
}

}  // namespace

void UNITARRIO(int32_t unit, int32_t item, int32_t index, double& value, int32_t& status, int32_t operation) {
  status = 0;
  if (operation == 0) value = kSpecMissing;
  if (unitloaded(unit)) {
    flashdrv::DECODEUNITEM(item, unitplacetable(3), status);
    if (status == 0) entry(unit, flashdrv::UNITEMCODE.section, index, value, status, operation);
    return;
  }
  simdb::UNSET(unit, 11);
  flashdrv::UNITEMHEAD(item, unitplacetable(2), status);
  const int32_t section = flashdrv::UNITEMCODE.section, c = flashdrv::UNITEMCODE.codesection;
  if (status != 0 || section <= 0) {
    status = 1;
    return;
  }
  entry(unit, section, index, value, status, operation);
  if (status == 0) codepair(unit, item, c, index, status, operation);
}

void UNITARRGET(int32_t unit, int32_t item, int32_t index, double& value, int32_t& status) {
  UNITARRIO(unit, item, index, value, status, 0);
}

}  // namespace streamprops
