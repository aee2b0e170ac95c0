#include "datamgr/coremem.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "streamprops/spropstore.h"

namespace propmethods {

namespace {

// The entry of position p: its code, option digit and method-data block.
void entryload(MethEntry& e, int p) {
  e.code = methlist(p);
  e.option = optlist(p) % 10;
  e.datapos = p;
  e.key = mddir(p, kDirKey);
  e.length = mddir(p, kDirLength);
}

// Positions 6 and 8: the activity-based methods 417 to 420 go to their own
// entry, and the ordinary entry then holds the ideal method without data.
void liquidload(MethEntry& e, AltEntry& alt, int p) {
  entryload(e, p);
  const bool activity = e.code >= 417 && e.code <= 420;
  alt = activity ? AltEntry{e.code, e.key, e.length} : AltEntry{0, kNoBlockKey, 0};
  if (activity) {
    e.code = 1;
    e.key = kNoBlockKey;
    e.length = 0;
  }
}

void activityload() {
  auto& mc = METHODCODES;
  const int32_t kcode = methlist(kPosKValue);
  if (!ISACTMETH(kcode)) {
    mc.activity = {0, 0, 0, kNoBlockKey, 0};
    mc.kvalue.henry = 0;
    return;
  }
  mc.activity = {kcode, ACTVARIANT(kPosKValue), kPosKValue, mddir(kPosKValue, kDirKey), mddir(kPosKValue, kDirLength)};
  mc.kvalue.henry = methlist(kPosHenry) > 0 ? 1 : 0;
}

// Frees the special-property blocks and cached sub-blocks of the previous
// set and empties the cache.
void spropfree() {
  using namespace streamprops;
  const auto release = [](int32_t& h) {
    if (h != kSpEmpty && h != 0) datamgr::CMFREI(h);
  };
  release(sproptr(kSpGenericHandle));
  release(sproptr(kSpUserHandle));
  for (int k = 0; k < kSpGeneric - 1; ++k) release(SPROPCACHE.genblk[0][k]);
  for (int k = 0; k < kSpUser; ++k) release(SPROPCACHE.userblk[0][k]);
  SPROPRESET();
}

}  // namespace

void THSETLOAD() {
  auto& mc = METHODCODES;
  mc.kvalue.code = methlist(kPosKValue);
  mc.kvalue.datapos = kPosKValue;
  mc.kvalue.actdatapos = kPosKValue;
  activityload();
  entryload(mc.vapenth, kPosVapEnth);
  entryload(mc.vapdens, kPosVapDens);
  entryload(mc.liqentr, kPosLiqEntr);
  entryload(mc.vapentr, kPosVapEntr);
  entryload(mc.vapfug, kPosVapFug);
  entryload(mc.vapvisc, kPosVapVisc);
  entryload(mc.liqvisc, kPosLiqVisc);
  entryload(mc.vapcond, kPosVapCond);
  entryload(mc.liqcond, kPosLiqCond);
  entryload(mc.surften, kPosSurfTen);
  liquidload(mc.liqenth, mc.liqentha, kPosLiqEnth);
  liquidload(mc.liqdens, mc.liqdensa, kPosLiqDens);
  spropfree();
}

}  // namespace propmethods
