// Look-ups in the unit index.
#include "datamgr/fbindex.h"
#include "simdb/unslot.h"

namespace simdb {

bool unentry(int32_t unit, datamgr::FText<12>& id, datamgr::BLOCKPTR& p, int32_t (&data)[2]) {
  // Cleared first, so the words are defined before the look-up.
  data[0] = data[1] = 0;
  return entget(UNREC.h.index, unit, id.sp(), p, data);
}

namespace {

// Data word k (1 or 2) of the unit's entry, 0 when there is none.
int32_t undata(int32_t unit, int k) {
  datamgr::FText<12> id;
  datamgr::BLOCKPTR p;
  int32_t data[2];
  return unentry(unit, id, p, data) ? data[k - 1] : 0;
}

}  // namespace

int32_t KUNTYP(int32_t unit) { return undata(unit, 2); }

// Numbers of 0 or less give type 0 without touching the index.
int32_t UNTYPE(int32_t unit) { return unit > 0 ? KUNTYP(unit) : 0; }

int32_t IUNSTA(int32_t unit) { return undata(unit, 1); }

datamgr::FText<12> KUNID(int32_t unit) {
  datamgr::FText<12> id;
  datamgr::BLOCKPTR p;
  int32_t data[2];
  // An id beginning with '$' is withheld: the caller gets blanks, just as for a unit with no
  // entry.
  if (!unentry(unit, id, p, data) || id.at(1) == '$') id.blank();
  return id;
}

datamgr::FText<12> UNIDSTR(int32_t unit) { return KUNID(unit); }

EntityEntry unindexentry(int32_t unit) {
  EntityEntry e;
  datamgr::BLOCKPTR p;
  int32_t data[2];
  if (!unentry(unit, e.id, p, data)) {
    e.id.blank();
    return e;
  }
  // Only the id is withheld here; status and live are still filled in, so a blank id alone does
  // not mean the entry is absent.
  if (e.id.at(1) == '$') e.id.blank();
  e.status = data[0];
  e.live = entlive(e.status, p);
  return e;
}

int32_t IUNNOU() {
  const int32_t ctl = UNREC.h.index;
  if (ctl == kUnset || ctl == 0) return 0;
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(ctl, highest, live);
  // The highest entry number, not the live count: with entries 1, 2 and 5 a loop over units must
  // run to 5.
  return highest;
}

}  // namespace simdb
