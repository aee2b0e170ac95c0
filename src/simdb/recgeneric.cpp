// The steps every record restore, save and clear is made of.
#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/fbindex.h"
#include "datamgr/fbpaged.h"
#include "datamgr/masterblock.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "simdb/recdesc.h"

namespace simdb {

using datamgr::BLOCKPTR;

int32_t recread(std::span<int32_t> mb, std::string_view name, int32_t& entry, BLOCKPTR& self,
                const datamgr::FbRecord& record) {
  // The defined values go in before the lookup, so a record that is not stored leaves them
  // standing and nothing of an earlier restore shows through.
  std::fill(record.ints.begin(), record.ints.end(), 0);
  std::fill(record.reals.begin(), record.reals.end(), kRealMissing);
  for (BLOCKPTR& p : record.pointers) datamgr::SBDPCLR(p);
  std::fill(record.text.begin(), record.text.end(), ' ');
  // entry and self stay with the record after the read, since recwrite needs them to write the
  // block and to enter it again.
  datamgr::MBGET(mb, name, entry, self);
  int32_t status = 0;
  datamgr::FBSHRT(1, self, record, status);
  return status;
}

void recwrite(std::span<int32_t> mb, std::string_view name, int32_t& entry, BLOCKPTR& self,
              const datamgr::FbRecord& record) {
  int32_t status = 0;
  datamgr::FBSHRT(2, self, record, status);
  // A nonzero status here reports a block with a new place, size or identity, not a failed write;
  // otherwise the master block's entry still holds.
  if (status != 0) datamgr::MBPUT(mb, name, entry, self);
}

int32_t sbopen(const BLOCKPTR& p, CoreBlock& b) {
  // b is overwritten without being freed, so an area it still holds must go through sbsave or
  // sbdrop first or its handle is lost.
  b = CoreBlock{};
  int32_t status = 0;
  datamgr::SBRDC(b.length, b.handle, p, status);
  return status;
}

void sbsave(CoreBlock& b, BLOCKPTR& p) {
  // Leaves p untouched, so it still leads to the stored block.
  if (!incore(b)) return;
  int32_t status = 0;
  datamgr::SBWTC(b.handle, p, status);
  areafree(b.length, b.handle);
}

void sbdrop(CoreBlock& b) { areafree(b.length, b.handle); }

void sbbases(int kind, std::span<int32_t> out) {
  // Sectors count from 1 and out from 0: out[0] receives sector 1.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = datamgr::sbpos(kind, static_cast<int>(i + 1));
}

void ixopen(const IndexShape& s, int32_t& ctl, const BLOCKPTR& p) {
  // As in sbopen, an index still open under ctl has to be ended beforehand, because its handle is
  // overwritten.
  ctl = kUnset;
  int32_t status = 0;
  datamgr::FBIBEG(s.width, s.keylen, s.ndata, s.perpage, s.slots, ctl, p, status);
}

void ixsave(int32_t& ctl, BLOCKPTR& p) {
  if (ctl != kUnset) datamgr::FBIEND(ctl, p);
}

void ixdrop(int32_t& ctl) {
  if (ctl != kUnset) datamgr::FBICLR(ctl);
}

void pgopen(const PagedShape& s, int32_t& ctl, const BLOCKPTR& p) {
  ctl = kUnset;
  int32_t status = 0;
  datamgr::FBPBEG(s.type, s.length, s.perpage, s.slots, ctl, p, status);
}

void pgsave(int32_t& ctl, BLOCKPTR& p) {
  if (ctl != kUnset) datamgr::FBPEND(ctl, p);
}

void pgdrop(int32_t& ctl) {
  if (ctl != kUnset) datamgr::FBPCLR(ctl);
}

void scopen(const SlotShape& s, int32_t option, SlotCtl& sc) {
  sc.handle = kUnset;
  // With kRxSlots, option 0 gives 20 slots and option 1 gives a single one.
  sc.nslots = option == 0 ? s.n0 : 1;
  datamgr::SCCREA(s.level, s.hierarchy, sc.nslots, sc.handle);
}

void scdrop(SlotCtl& sc) {
  if (sc.handle != kUnset) datamgr::SCKILL(sc.handle);
  sc.nslots = 0;
}

void isrestore(std::span<int32_t> mb, std::string_view name, IndexSlotsRecord& rec, const IndexShape& index,
               const SlotShape& slots, int32_t option) {
  // Has to come first: it fills pointer 1, from which the index is opened.
  recread(mb, name, rec);
  ixopen(index, rec.h.index, rec.p(1));
  scopen(slots, option, rec.h.slots);
}

void issave(std::span<int32_t> mb, std::string_view name, IndexSlotsRecord& rec) {
  // Ending the index may change pointer 1, so this precedes recwrite.
  ixsave(rec.h.index, rec.p(1));
  scdrop(rec.h.slots);
  recwrite(mb, name, rec);
}

void isclear(IndexSlotsRecord& rec) {
  ixdrop(rec.h.index);
  scdrop(rec.h.slots);
}

void areafree(int32_t& length, int32_t& handle) {
  // Both 0 and kUnset mean that no area is held. The handle ends as kUnset, so a second call frees
  // nothing.
  if (handle != kUnset && handle != 0) datamgr::CMFREI(handle);
  handle = kUnset;
  length = 0;
}

}  // namespace simdb
