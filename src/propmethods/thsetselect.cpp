/*
 * Makes a method set current, through FCINIT only when another is loaded, then refreshes the
 * K-value entry and free-water words; a set below 1 means the default.
 */
#include "datamgr/workarray.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "simdb/postopen.h"
#include "simdb/recdesc.h"
#include "simdb/workhead.h"

namespace propmethods {

void THSETSELECT(int32_t& hundreds, int32_t& thousands, int32_t& tenthousands, int32_t& four, int32_t set) {
  auto& h = THSETHEAD;
  h.xwsol = 0.0;
  h.kwpure = 0.0;
  four = 3;
  const int32_t s = set >= 1 ? set : h.defaultset;
  if (s != h.loadedset) FCINIT(s);

  // Without a held index sector the three digit outputs keep the caller's values.
  if (setsector_held(setvecpos(kSetIndex))) {
    METHODCODES.kvalue.key = mddir(kPosKValue, kDirKey);
    METHODCODES.kvalue.length = mddir(kPosKValue, kDirLength);
    // Packed decimal digits: 123405 gives option 5, hundreds 4, thousands 3, tenthousands 2, and
    // the leading 1 takes fwpos from setoption(1).
    const int32_t d = optlist(kPosKValue);
    METHODCODES.kvalue.option = d % 10;
    hundreds = d / 100 % 10;
    thousands = d / 1000 % 10;
    tenthousands = d / 10000 % 10;
    h.fwpos = d / 100000 % 10 == 1 ? setoption(1) : 0;
    h.waterpos = simdb::WORKHEAD.thint1 == simdb::kUnset ? 0 : datamgr::iw(int64_t{simdb::WORKHEAD.thint1} + 1);
  }
  if (h.setopt[3] == 1) h.fwpos = 0;
}

void selectset(int32_t set) {
  int32_t h = 0, th = 0, tt = 0, four = 0;
  THSETSELECT(h, th, tt, four, set);
}

bool setexists(int32_t set) {
  const int32_t s = set >= 1 ? set : THSETHEAD.defaultset;
  // The loaded set needs no lookup; s >= 1 stops a loadedset of 0 or -1 from matching.
  return (s >= 1 && s == THSETHEAD.loadedset) || simdb::thsetstate(s) > 0;
}

bool selectexisting(int32_t set) {
  if (!setexists(set)) return false;
  selectset(set);
  return true;
}

}  // namespace propmethods
