#include "simdb/entslot.h"

#include "datamgr/errreport.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/workarray.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/recdesc.h"

namespace simdb {

using datamgr::BLOCKPTR;

bool entget(int32_t ctl, int32_t n, std::span<char> key, BLOCKPTR& p, std::span<int32_t> data) {
  if (n <= 0 || ctl == kUnset || ctl == 0) return false;
  int32_t status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, ctl, n, key, p, data, status);
  return status == 0;
}

int32_t entheld(const SlotCtl& sc, int32_t n) {
  if (n <= 0 || sc.handle == kUnset || sc.handle == 0) return 0;
  int32_t slot = 0, area = 0;
  datamgr::SCLOC(n, sc.handle, slot, area);
  return slot;
}

void entwriteback(int32_t ctl, int32_t ndata, int32_t n, int32_t area) {
  if (dbreadonly(DBSTATE.mode)) return;
  datamgr::FText<kEntityMaxKey> key;
  BLOCKPTR p;
  int32_t data[kEntityMaxData] = {0, 0, 0, 0};
  const std::span<int32_t> words(data, static_cast<std::size_t>(ndata));
  if (!entget(ctl, n, key.sp(), p, words)) return;
  int32_t moved = 0, put = 0;
  datamgr::SBWTC(area, p, moved);
  datamgr::FBINUM(datamgr::kFbiPut, ctl, n, key.sp(), p, words, put);
}

void entslot(const EntityModule& m, int32_t n, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area,
             int32_t& status) {
  for (;;) {
    datamgr::SCFIND(n, length, hierarchy, m.slots.handle, slot, area, status);
    if (slot == 0) datamgr::ERRREPORT(m.facility, m.slotname, m.usercall.sv(), "NO SLOTS AVAILABLE");
    if (status <= 0) break;
    // Entity `status` leaves the slot with its record modified.
    entwriteback(m.index, m.ndata, status, area);
  }
  m.forget(n);
}

namespace {

// Raises the slot's "LEVEL" to mode mod 10 and "WRITE" to 1 - mode / 10,
// touching only what is lower.
void entraise(const SlotCtl& sc, int32_t slot, int32_t mode) {
  const int32_t level = mode % 10;
  const int32_t write = 1 - mode / 10;
  int32_t held = 0, length = 0, area = 0, haslevel = 0, haswrite = 0, hier = 0;
  datamgr::SCGET(sc.handle, slot, held, length, area, haslevel, haswrite, hier);
  if (haslevel < level) datamgr::SCSET(sc.handle, slot, "LEVEL", "INCREASE", level);
  if (haswrite < write) datamgr::SCSET(sc.handle, slot, "WRITE", "INCREASE", write);
}

}  // namespace

bool entfresh(const SlotCtl& sc, int32_t n, int32_t hierarchy, int32_t area, int32_t mode) {
  constexpr int32_t kUsedLast = 9999;
  int32_t slot = 0;
  if (n <= 0 || sc.handle == kUnset || sc.handle == 0) return false;
  // The slot control's words: 2 the number of slots, 5 the hierarchy option
  // (under option 1 a slot belongs to its hierarchy, not to an entity); of
  // slot k, 1 the entity held, 3 its area, 4 its state (the recency in the
  // last four digits), 5 its hierarchy value.
  const int32_t* const w = &datamgr::iw(sc.handle);  // w[i] is word i of the structure
  if (w[5] == 1) return false;
  const auto word = [w](int32_t k, int j) { return w[5 * k + j]; };
  const int32_t count = w[2];
  for (int32_t k = 1; k <= count; ++k) {
    if (slot == 0 && word(k, 1) == n) {
      slot = k;
    } else if (word(k, 5) == hierarchy) {
      return false;
    }
  }
  if (slot == 0 || word(slot, 3) != area || word(slot, 4) % 10000 != kUsedLast || word(slot, 5) < hierarchy) {
    return false;
  }
  entraise(sc, slot, mode);
  return true;
}

EntitySetup entsetup(const EntityModule& m, int32_t n, int32_t hierarchy, int32_t mode, int32_t described) {
  datamgr::FText<kEntityMaxKey> key;
  BLOCKPTR p;
  int32_t data[kEntityMaxData] = {0, 0, 0, 0};
  const bool found = entget(m.index, n, key.sp(), p, std::span<int32_t>(data, static_cast<std::size_t>(m.ndata)));
  // A live entry without a stored record has nothing to bring into core.
  if (!found || !entlive(data[0], p)) {
    datamgr::ERRVALUE(m.label, n);
    datamgr::ERRVALUE("STATUS", found ? data[0] : 0);
    datamgr::ERRREPORT(m.facility, m.stupname, m.usercall.sv(), m.bad);
  }
  int32_t length = p(4), slot = 0, area = 0, status = 0;
  m.slot(n, hierarchy, length, slot, area, status);
  EntitySetup set;
  // The record already in the area the caller's words describe is not made current again.
  set.current = status != 0 || area != described;
  if (status == -1) {
    int32_t read = 0;
    datamgr::SBRDC(length, area, p, read);
  } else if (set.current) {
    datamgr::SBSETC(area);
  }
  if (set.current && m.follow != nullptr) m.follow(n);
  entraise(m.slots, slot, mode);
  set.area = area;
  set.entry.id = key.sv();
  if (set.entry.id.at(1) == '$') set.entry.id.blank();
  set.entry.status = data[0];
  set.entry.live = true;
  return set;
}

}  // namespace simdb
