// The method-data loaders (see mdload.h): one common refresher and the
// per-property members of the family.
#include "propmethods/mdload.h"

#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/textutil.h"
#include "propmethods/eosroute.h"
#include "propmethods/methcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"

namespace propmethods {

namespace {

// Step 1: the parameter words of position p.
void parameters(int p) {
  auto& m = METHODDATA;
  const bool held = setsector_held(setvecpos(kParmPtrs)) && setsector_held(setvecpos(kParmPtrs + 1));
  m.paramoffset = held ? setvec(kParmPtrs, p) : 0;
  m.paramcount = held ? setvec(kParmPtrs + 1, p) : 0;
  m.iscratch = 2 * MDAREAS.scratch;
  m.rparam = static_cast<int32_t>(datamgr::WORDSTODBL(int64_t{m.paramoffset} + m.iscratch));
}

// Steps 2 to 4: the block of key (length words) in core, or for a "clear"
// member without a block no data.
void block(int32_t key, int32_t length, bool clear) {
  auto& m = METHODDATA;
  if (key == kNoBlockKey) {
    if (!clear) return;
    m.idatabase = m.idatalen = m.rdatabase = m.rdatalen = 0;
    MDCACHEKEY.key = 0;
    return;
  }
  if (key == MDCACHEKEY.key) return;
  MDCACHEKEY = {key, length};
  auto& a = MDAREAS;
  const int32_t doubles = (length + 1) / 2;
  if (a.data == datamgr::kCmFreedHandle || a.datasize < doubles) {
    if (a.data != datamgr::kCmFreedHandle) datamgr::CMFRER(a.data);
    a.data = datamgr::ICMGTR(doubles, 0);
    a.datasize = doubles;
  }
  // Double h + 1 of the area starts at word 2h + 1: the block's word 0.
  datamgr::SBWRD(2 * a.data, length, key);
  ++MDREADS;
  m.idatabase = datamgr::sbpos(datamgr::kSbInteger, 1);
  m.idatalen = datamgr::sbcount(datamgr::kSbInteger, 1);
  m.rdatabase = datamgr::sbpos(datamgr::kSbReal, 1);
  m.rdatalen = datamgr::sbcount(datamgr::kSbReal, 1);
}

void refresh(const MethEntry& e, int p, bool clear) {
  parameters(p);
  block(e.key, e.length, clear);
}

}  // namespace

void MDCACHERESET() {
  MDCACHEKEY = {0, 0};
  MDAREAS = MdAreas{};
  // The block they described went with the core memory of the last open.
  auto& m = METHODDATA;
  m.idatabase = m.idatalen = m.rdatabase = m.rdatalen = 0;
}

int32_t ACTVARIANT(int32_t i) {
  const int32_t liqenth = methlist(kPosLiqEnth);
  int32_t v = methlist(kPosHenry) > 0 ? 10000 : 0;
  if (liqenth >= 418 && liqenth <= 420) v += 1000;
  if (i != kPosKValue2) {
    if (methlist(kPosVapFug) != 107) v += 110;
    if (setoption(8) == 1) v += 1;
  }
  return v;
}

void MDVAPH() { refresh(METHODCODES.vapenth, kPosVapEnth, false); }
void MDLIQH() { refresh(METHODCODES.liqenth, kPosLiqEnth, false); }
void MDLIQHA() {
  const AltEntry& a = METHODCODES.liqentha;
  parameters(kPosLiqEnth);
  block(a.key, a.length, false);
}
void MDVAPS() { refresh(METHODCODES.vapentr, kPosVapEntr, false); }
void MDLIQS() { refresh(METHODCODES.liqentr, kPosLiqEntr, false); }
void MDVAPF() { refresh(METHODCODES.vapfug, kPosVapFug, false); }
void MDVAPD() { refresh(METHODCODES.vapdens, kPosVapDens, true); }
void MDLIQD() { refresh(METHODCODES.liqdens, kPosLiqDens, true); }
void MDSURF() { refresh(METHODCODES.surften, kPosSurfTen, true); }
void MDVAPV() { refresh(METHODCODES.vapvisc, kPosVapVisc, true); }
void MDLIQV() { refresh(METHODCODES.liqvisc, kPosLiqVisc, true); }
void MDLIQC() { refresh(METHODCODES.liqcond, kPosLiqCond, true); }
void MDVAPC() { refresh(METHODCODES.vapcond, kPosVapCond, true); }

void KMDLOAD(int32_t i) {
  auto& k = METHODCODES.kvalue;
  if (ISACTMETH(methlist(i))) {
    METHODDATA.paramoffset = 1;
    METHODDATA.paramcount = 1;
    k.key = kNoBlockKey;
    k.length = 0;
    return;
  }
  parameters(i);
  k.key = mddir(i, kDirKey);
  k.length = mddir(i, kDirLength);
  // An equation of state without its own block reads no other property's
  // block in its place: the route then finds no data.
  block(k.key, k.length, EOSROUTESERVES(methlist(i), EosCaller::Fugacity));
}

void KMDLOADV(int32_t i) {
  auto& a = METHODCODES.activity;
  a.code = methlist(i);
  a.option = ACTVARIANT(i);
  a.datapos = i;
  parameters(i);
  a.key = mddir(i, kDirKey);
  a.length = mddir(i, kDirLength);
  block(a.key, a.length, false);
}

void MDHENRY() {
  auto& k = METHODCODES.kvalue;
  parameters(kPosHenry);
  const bool held = setsector_held(settabpos(kMdDir));
  k.key = held ? setdir(kMdDir, kPosHenry, kDirKey) : kNoBlockKey;
  k.length = held ? setdir(kMdDir, kPosHenry, kDirLength) : 0;
  block(k.key, k.length, false);
}

}  // namespace propmethods
