// PAMISC and DBMISC: the counts of a database, and the id tables (ACCESSIDS)
// in which every data request looks its ids up, built by PAMISC or on a
// request's first need.
#include <algorithm>
#include <string>

#include "access/accessids.h"
#include "access/exportguard.h"
#include "access/msgsink.h"
#include "access/openstate.h"
#include "flashdrv/compintattr.h"
#include "mevlon511.h"
#include "simdb/compids.h"
#include "simdb/dbstate.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

struct Counts {
  int32_t solved, nstrm, ncomp, nunit;
  int32_t streamentries;  // entries of the stream table filled while counting
};

// The stream index in one pass (its highest number asked once): the
// streams of the simulation (status 2), and when fill is set the stream
// table: the streams that a request can make current (a status of 2 or
// more and a stored record) and that have an id, in index order. A name
// registered without a stream, or a stream without its record, would be
// found by id and then end the run in the slot module, and would push live
// streams out of the counted part of the table.
void streamscan(bool fill, Counts& c) {
  auto& a = ACCESSIDS;
  const int32_t highest = simdb::ISRNOS();
  for (int32_t j = 1; j <= highest; ++j) {
    const simdb::EntityEntry e = simdb::srindexentry(j);
    if (e.status == simdb::kSrSimulation) ++c.nstrm;
    if (!fill || !e.live || datamgr::txteq(e.id, "") || c.streamentries >= kMaxStreams) continue;
    a.streamslots[static_cast<std::size_t>(c.streamentries)] = j;
    a.streamids[static_cast<std::size_t>(c.streamentries)] = e.id;
    ++c.streamentries;
  }
}

// The raw counts: the solution flag of the case, the streams and units of
// the simulation (status 2) and the problem's components; all 0 when no
// database is open (a closed database's records are not its answers).
Counts rawcounts(bool streamtable) {
  Counts c{0, 0, 0, 0, 0};
  if (!OPENSTATE.dbattached) return c;
  c.solved = simdb::oldcase(simdb::kOldCaseSolved);
  c.ncomp = simdb::probdim(simdb::kPdComponents);
  streamscan(streamtable, c);
  const int32_t highest = simdb::IUNNOU();
  for (int32_t j = 1; j <= highest; ++j) c.nunit += simdb::IUNSTA(j) == 2 ? 1 : 0;
  return c;
}

// The component tables: the list position of every internal component
// number, and the id of every component under its number.
void comptables(int32_t ncomp) {
  for (int32_t i = 1; i <= std::min(ncomp, kMaxComps); ++i) {
    int32_t list = 0, position = 0;
    simdb::COMPLISTPOS(i, list, position);
    comporder(i) = position;
  }
  for (int32_t j = 1; j <= ncomp; ++j) {
    const int32_t k = flashdrv::COMPINTATTR(j, 1);
    if (k >= 1 && k <= kMaxComps) compids(k) = simdb::COMPID(1, j);
  }
}

// The units that a request can make current and that have an id, in index
// order, up to the unit count (one at least when there is such a unit); the
// rest of the table is cleared.
void unittable(int32_t nunit) {
  auto& a = ACCESSIDS;
  a.unitslots.fill(0);
  for (auto& id : a.unitids) id.blank();
  int32_t n = 0;
  const int32_t highest = simdb::IUNNOU();
  for (int32_t j = 1; j <= highest && n < kMaxUnits; ++j) {
    const simdb::EntityEntry e = simdb::unindexentry(j);
    if (!e.live || datamgr::txteq(e.id, "")) continue;
    a.unitslots[static_cast<std::size_t>(n)] = j;
    a.unitids[static_cast<std::size_t>(n)] = e.id;
    ++n;
    if (n >= nunit) break;
  }
}

// The limits of the tables: one message line for each count over its
// limit; whether any is.
bool overlimits(const Counts& c) {
  bool over = false;
  const auto limit = [&](std::string_view what, int32_t count, int32_t max) {
    if (count <= max) return;
    MSGCOUNTMAX(what, count, max);
    over = true;
  };
  limit("COMPONENTS", c.ncomp, kMaxComps);
  limit("STREAMS", c.nstrm, kMaxStreams);
  limit("UNITS", c.nunit, kMaxUnits);
  return over;
}

// The tables of the open database, from its counts (the stream table filled
// while counting); the stream count is lowered to the entries of the
// stream table, never raised.
void idtables(Counts& c) {
  auto& a = ACCESSIDS;
  a.ncomp = c.ncomp;
  comptables(c.ncomp);
  c.nstrm = std::min(c.nstrm, c.streamentries);
  a.nstrm = c.nstrm;
  a.nunit = c.nunit;
  unittable(c.nunit);
  a.built = true;
}

}  // namespace

// A client that asks for data before PAMISC gets the data: the tables are
// built on this first need, exactly as PAMISC builds them.
bool idtablesready() {
  if (ACCESSIDS.built) return true;
  if (!OPENSTATE.dbattached) return false;
  Counts c = rawcounts(true);
  if (overlimits(c)) return false;
  idtables(c);
  return true;
}

}  // namespace accessif

extern "C" void DBMISC(int* isolved, int* nstrm, int* ncomp, int* nunit) try {
  if (isolved == nullptr || nstrm == nullptr || ncomp == nullptr || nunit == nullptr) return;
  const auto c = accessif::rawcounts(false);
  *isolved = c.solved;
  *nstrm = c.nstrm;
  *ncomp = c.ncomp;
  *nunit = c.nunit;
} catch (...) {
  accessif::exportfault("DBMISC");
}

extern "C" void PAMISC(int* ncomp, int* nstrm, int* nunit, int* istat) try {
  using namespace accessif;
  if (ncomp == nullptr || nstrm == nullptr || nunit == nullptr || istat == nullptr) return;
  auto c = rawcounts(true);
  auto& a = ACCESSIDS;
  if (!OPENSTATE.dbattached) {
    // No database: no counts, and no id for a request to find.
    a.ncomp = a.nstrm = a.nunit = 0;
    a.built = false;
    *ncomp = *nstrm = *nunit = 0;
    *istat = 1;
    return;
  }
  *istat = 0;
  if (c.solved == 0) {
    MSGSINK(" SOLUTION NOT REACHED ");
    *istat = 1;
  }
  if (overlimits(c)) {
    // Counts over the tables' limits are told (one line each) and answered
    // with status 2; the tables stay unbuilt, so that every request then
    // fails with the same lines.
    a.ncomp = a.nstrm = a.nunit = 0;
    a.built = false;
    *istat = 2;
  } else {
    idtables(c);
  }
  *ncomp = c.ncomp;
  *nstrm = c.nstrm;
  *nunit = c.nunit;
} catch (...) {
  accessif::exportfault("PAMISC");
}
