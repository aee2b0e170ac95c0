// Look-ups in the reaction and reaction-set indexes.
#include "datamgr/fbindex.h"
#include "datamgr/textutil.h"
#include "simdb/rxslot.h"

namespace simdb {

namespace {

using Key = datamgr::FText<kEntityMaxKey>;

bool blank(std::string_view t) { return datamgr::TRIMLEN(t) == 0; }

// Entry n of the reaction index: its key and data words.
bool rxentry(int32_t n, Key& key, int32_t (&data)[4]) {
  datamgr::BLOCKPTR p;
  return entget(RXREC.h.index, n, key.sp(), p, data);
}

// Characters from (from 1) to from + 11 of the reaction's key; blank when
// the entry is missing.
datamgr::FText<12> keypart(int32_t reaction, std::size_t from) {
  // Positions count from 1 and substr from 0, so from = 13 takes offsets 12 to 23, the set half of
  // the key.
  Key key;
  int32_t data[4];
  if (!rxentry(reaction, key, data)) return {};
  return datamgr::FText<12>(key.sv().substr(from - 1, 12));
}

}  // namespace

// Returns the highest number, not the live count, so a loop up to it must skip dead entries as
// IRXNO does.
int32_t IRXNOR() {
  const int32_t ctl = RXREC.h.index;
  if (ctl == kUnset || ctl == 0) return 0;
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(ctl, highest, live);
  return highest;
}

int32_t IRXNO(std::string_view setid, std::string_view rxid) {
  // Both ids become 12-character texts, so that each can be compared with a whole half of the key.
  const datamgr::FText<12> rx(rxid), set(setid);
  const bool norx = blank(rx), noset = blank(set);
  if (norx && noset) return 0;
  if (norx || noset) {
    // The first live entry whose other half matches.
    const int32_t last = IRXNOR();
    // Numbers are tried in ascending order, so the lowest match wins when several entries share
    // the given half.
    for (int32_t n = 1; n <= last; ++n) {
      Key key;
      int32_t data[4];
      if (!rxentry(n, key, data) || data[0] <= 0) continue;
      // If entry 5 matches and its word 4 holds 5, the result is 5; if the word holds 9, the
      // result is -5. A caller must therefore handle a negative number.
      if (noset && data[3] > 0 && key.sv().substr(0, 12) == rx.sv()) return data[3] == n ? n : -n;
      if (norx && data[2] > 0 && key.sv().substr(12, 12) == set.sv()) return n;
    }
    return 0;
  }
  const int32_t ctl = RXREC.h.index;
  if (ctl == kUnset || ctl == 0) return 0;
  Key key;
  // The key holds the reaction id first and the set id from character 13 on, the reverse of the
  // argument order.
  key.set(rx.sv());
  std::copy(set.c, set.c + 12, key.c + 12);
  int32_t entry = 0, data[4], status = 0;
  datamgr::BLOCKPTR p;
  datamgr::FBINAM(datamgr::kFbiGet, ctl, key.sv(), datamgr::kFbiMustExist, entry, p, data, status);
  return status == 0 ? entry : 0;
}

datamgr::FText<12> IRXID(int32_t reaction) {
  datamgr::FText<12> id = keypart(reaction, 1);
  // Only the reaction id is hidden this way; IRXSID still returns the set id of such a reaction.
  if (id.at(1) == '$') id.blank();
  return id;
}

datamgr::FText<12> IRXSID(int32_t reaction) { return keypart(reaction, 13); }

int32_t IRSNO(std::string_view setid) {
  const int32_t ctl = RXREC.h.setindex;
  if (blank(setid) || ctl == kUnset || ctl == 0) return 0;
  int32_t entry = 0, data[1], status = 0;
  datamgr::BLOCKPTR p;
  datamgr::FBINAM(datamgr::kFbiGet, ctl, setid, datamgr::kFbiMustExist, entry, p, data, status);
  return status == 0 ? entry : 0;
}

}  // namespace simdb
