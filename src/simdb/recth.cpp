/*
 * Restores, saves and drops the method-set record together with the words the property layer
 * reads. The block's core positions are taken again after each step that opens, saves or drops the
 * block, so WORKHEAD follows its state. Save and clear first free the two core areas of the loaded
 * set.
 */
#include "simdb/recth.h"

#include "datamgr/fbindex.h"
#include "datamgr/sbtables.h"
#include "propmethods/thsethead.h"
#include "simdb/workhead.h"

namespace simdb {

namespace {

using propmethods::THSETHEAD;

// The positions of the record's block as the property layer reads them.
void thbases() {
  // Without a block in core the three positions become kUnset, so no old position stays behind.
  const bool held = incore(THREC.h.block);
  WORKHEAD.thint1 = held ? datamgr::sbpos(datamgr::kSbInteger, 1) : kUnset;
  WORKHEAD.thint2 = held ? datamgr::sbpos(datamgr::kSbInteger, 2) : kUnset;
  WORKHEAD.threal1 = held ? datamgr::sbpos(datamgr::kSbReal, 1) : kUnset;
}

// The two core areas of the loaded method set.
void setareasfree() {
  areafree(THSETHEAD.setblocklength, THSETHEAD.setblockhandle);
  areafree(THSETHEAD.compdatalength, THSETHEAD.compdatahandle);
}

}  // namespace

void THRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "TH", THREC);
  sbopen(THREC.p(1), THREC.h.block);
  thbases();
  ixopen(kThSetIndex, THREC.h.setindex, THREC.p(2));
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(THREC.h.setindex, highest, live);
  // The live count is kept, not the highest number: with highest 5 and two entries deleted,
  // setcount is 3.
  THSETHEAD.setcount = live;
  pgopen(kThPaged, THREC.h.paged, THREC.p(4));
  THSETHEAD.setblockhandle = kUnset;
  THSETHEAD.setblocklength = 0;
  THSETHEAD.compdatahandle = kUnset;
  THSETHEAD.compdatalength = 0;
}

void THSAVE(std::span<int32_t> mb) {
  setareasfree();
  sbsave(THREC.h.block, THREC.p(1));
  thbases();
  ixsave(THREC.h.setindex, THREC.p(2));
  pgsave(THREC.h.paged, THREC.p(4));
  recwrite(mb, "TH", THREC);
}

void THCLEAR() {
  setareasfree();
  sbdrop(THREC.h.block);
  thbases();
  ixdrop(THREC.h.setindex);
  pgdrop(THREC.h.paged);
}

}  // namespace simdb
