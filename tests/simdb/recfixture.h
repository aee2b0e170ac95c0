// Test support for the record dictionary: a database group in a temporary
// directory with one master block holding every named record, every record
// restored, saved or cleared in the order the open and the close use, and
// storage blocks laid out in core with a marker word.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../datamgr/figroup.h"
#include "datamgr/dmstartup.h"
#include "datamgr/fbindex.h"
#include "datamgr/fiattach.h"
#include "datamgr/masterblock.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/workarray.h"
#include "dbbuild/masterblock.h"
#include "emptyptr.h"
#include "simdb/reccase.h"
#include "simdb/reccomp.h"
#include "simdb/recglobals.h"
#include "simdb/recgom.h"
#include "simdb/recproblem.h"
#include "simdb/recsr.h"
#include "simdb/recth.h"
#include "simdb/recbp.h"
#include "simdb/recun.h"
#include "simdb/recvi.h"

namespace rectest {

using datamgr::BLOCKPTR;
constexpr int32_t U = 2111111111;

using testsupport::empty_pointer;

// A record's routines; clear is null for the records without a clear step.
struct Rec {
  const char* name;
  std::function<void(std::span<int32_t>, int32_t)> restore;
  std::function<void(std::span<int32_t>)> save;
  std::function<void()> clear;
};

inline std::span<int32_t> globalwords() {
  static std::vector<int32_t> words(100);
  return words;
}

// Every record, problem records in the order of the open, then the case
// records, then the support record.
inline std::vector<Rec> records() {
  using namespace simdb;
  const auto plain = [](void (*r)(std::span<int32_t>)) {
    return [r](std::span<int32_t> mb, int32_t) { r(mb); };
  };
  return {
      {"GOM", plain(GOMRESTORE), GOMSAVE, nullptr},
      {"TH", THRESTORE, THSAVE, THCLEAR},
      {"BP", BPRESTORE, BPSAVE, BPCLEAR},
      {"CO", CORESTORE, COSAVE, COCLEAR},
      {"NC", NCRESTORE, NCSAVE, NCCLEAR},
      {"PR", PRRESTORE, PRSAVE, PRCLEAR},
      {"RG", RGRESTORE, RGSAVE, nullptr},
      {"GCL", plain(GCLRESTORE), GCLSAVE, nullptr},
      {"GDB", plain(GDBRESTORE), GDBSAVE, nullptr},
      {"GDP", plain(GDPRESTORE), GDPSAVE, nullptr},
      {"GPR", plain(GPRRESTORE), GPRSAVE, nullptr},
      {"GSC", plain(GSCRESTORE), GSCSAVE, nullptr},
      {"GTI", plain(GTIRESTORE), GTISAVE, nullptr},
      {"GTO", plain(GTORESTORE), GTOSAVE, nullptr},
      {"GLOBAL", [](std::span<int32_t> mb, int32_t) { GLOBALRESTORE(mb, 100, globalwords()); },
       [](std::span<int32_t> mb) { GLOBALSAVE(mb, 100, globalwords()); }, nullptr},
      {"CS", CSRESTORE, CSSAVE, CSCLEAR},
      {"LP", LPRESTORE, LPSAVE, LPCLEAR},
      {"RW", RWRESTORE, RWSAVE, RWCLEAR},
      {"RX", RXRESTORE, RXSAVE, RXCLEAR},
      {"SQ", SQRESTORE, SQSAVE, SQCLEAR},
      {"SR", SRRESTORE, SRSAVE, SRCLEAR},
      {"UN", UNRESTORE, UNSAVE, UNCLEAR},
      {"VS", VSRESTORE, VSSAVE, VSCLEAR},
      {"VI", VIRESTORE, VISAVE, VICLEAR},
  };
}

// Lays out a block with INTEGER sectors and REAL sectors of the given
// counts, in a new core area, and sets word 1 of INTEGER sector 1 to marker.
inline int32_t lay_block(std::vector<int32_t> ints, std::vector<int32_t> reals, int32_t marker) {
  datamgr::SbLayout l;
  l.integer = {static_cast<int32_t>(ints.size()), ints, {}};
  l.real = {static_cast<int32_t>(reals.size()), reals, {}};
  int32_t length = 0, handle = U, status = -1;
  datamgr::SBMLTC(length, handle, false, status, l);
  EXPECT_EQ(status, 0);
  datamgr::iw(int64_t{datamgr::sbpos(datamgr::kSbInteger, 1)} + 1) = marker;
  return handle;
}

inline void plant(simdb::CoreBlock& b, std::vector<int32_t> ints, std::vector<int32_t> reals, int32_t marker) {
  b.handle = lay_block(std::move(ints), std::move(reals), marker);
  b.length = datamgr::iw(int64_t{b.handle} + 3);
}

// Word 1 of INTEGER sector 1 of the block in core, or 0 when none.
inline int32_t marker(const simdb::CoreBlock& b) {
  if (!simdb::incore(b)) return 0;
  datamgr::SBSETC(b.handle);
  return datamgr::iw(int64_t{datamgr::sbpos(datamgr::kSbInteger, 1)} + 1);
}

// Highest entry number of an open index.
inline int32_t highest(int32_t ctl) {
  int32_t h = 0, live = 0;
  datamgr::FBICNT(ctl, h, live);
  return h;
}

// Adds (or rewrites) the entry key with the data words given.
inline int32_t put_entry(int32_t ctl, std::string_view key, std::vector<int32_t> data) {
  data.resize(12, 0);
  int32_t entry = 0, status = -1;
  BLOCKPTR p = empty_pointer();
  datamgr::FBINAM(datamgr::kFbiPut, ctl, key, 0, entry, p, data, status);
  EXPECT_EQ(status, 0);
  return entry;
}

// The data words of entry key, or an empty vector when it does not exist.
inline std::vector<int32_t> get_entry(int32_t ctl, std::string_view key, BLOCKPTR* pointer = nullptr) {
  std::vector<int32_t> data(12, 0);
  int32_t entry = 0, status = -1;
  BLOCKPTR p = empty_pointer();
  datamgr::FBINAM(datamgr::kFbiGet, ctl, key, datamgr::kFbiMustExist, entry, p, data, status);
  if (pointer != nullptr) *pointer = p;
  if (status != 0) return {};
  return data;
}

// A call that must end the run, and the report it must end it with.
struct ReportCase {
  const char* name;
  std::function<void()> call;
  std::string message, routine, usercall;
  std::vector<std::string> entries;
};

inline void expect_report(const ReportCase& c) {
  SCOPED_TRACE(c.name);
  const fitest::Report r = fitest::stops(c.call);
  ASSERT_TRUE(r.stopped);
  EXPECT_EQ(r.message, c.message);
  EXPECT_EQ(r.routine, c.routine);
  EXPECT_EQ(r.usercall, c.usercall);
  EXPECT_EQ(r.entries, c.entries);
}

class RecTest : public fitest::GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    open_new("DB.nv");
  }

  // A new database with an empty master block, attached for writing.
  void open_new(const std::string& stem) {
    datamgr::DMSTARTUP();
    create(stem, 21, {125, 250, 500});
    seq = attach(stem, 21, 1, 20).seq;
    mb.assign(500, 0);
    mbp = dbbuild::create_master_block(seq, 45, mb);
    current = stem;
  }

  // Writes the master block, detaches the database and attaches it again
  // after a fresh start-up, as a new open would.
  void reopen() {
    dbbuild::store_master_block(seq, mb, mbp);
    datamgr::FIDTCH(seq, 3);
    datamgr::DMSTARTUP();
    const auto a = attach(current, 21, 1, 20);
    seq = a.seq;
    mbp = dbbuild::master_block_pointer(a.iumlen, a.iumpnt);
    int32_t status = -1;
    mb.assign(500, 0);
    datamgr::SBRDA(mb, mbp, status);
    ASSERT_EQ(status, 0);
  }

  void restore_all(int32_t option = 0) {
    for (const Rec& r : records()) r.restore(mb, option);
  }
  // In the order of the close: the case records first.
  void save_all() {
    const auto all = records();
    for (const Rec& r : all) {
      if (is_case(r)) r.save(mb);
    }
    for (const Rec& r : all) {
      if (!is_case(r)) r.save(mb);
    }
  }
  void clear_all() {
    for (const Rec& r : records()) {
      if (r.clear) r.clear();
    }
  }
  static bool is_case(const Rec& r) {
    for (const char* n : {"CS", "LP", "RW", "RX", "SQ", "SR", "UN", "VS"}) {
      if (std::string_view(r.name) == n) return true;
    }
    return false;
  }

  int32_t seq = 0;
  std::vector<int32_t> mb;
  BLOCKPTR mbp{};
  std::string current;
};

}  // namespace rectest
