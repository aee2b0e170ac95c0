// The "OLD" records of the problem and of a case.
#include "datamgr/fbflat.h"
#include "datamgr/masterblock.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace simdb {

namespace {

datamgr::FbRecord oldarrays(OldRecord& old) { return {kOldWords, old.word, 0, {}, 0, {}, 0, {}}; }

}  // namespace

void oldread(std::span<int32_t> mb, OldRecord& old) {
  int32_t entry = 0, status = 0;
  datamgr::BLOCKPTR p;
  datamgr::MBGET(mb, "OLD", entry, p);
  // Cleared before the read, so a record that is not stored leaves all 0 instead of the words of
  // the previous case.
  old = OldRecord{};
  datamgr::FBSHRT(1, p, oldarrays(old), status);
}

void oldwrite(std::span<int32_t> mb, OldRecord& old) {
  int32_t entry = 0, status = 0;
  datamgr::BLOCKPTR p;
  datamgr::MBGET(mb, "OLD", entry, p);
  datamgr::FBSHRT(2, p, oldarrays(old), status);
  // Entered after the write, so that mb takes p as the write left it; the caller still has to
  // write mb.
  datamgr::MBPUT(mb, "OLD", entry, p);
}

}  // namespace simdb
