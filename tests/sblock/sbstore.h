// Helpers of the storage-block I/O tests: blocks laid out in core and stored
// in a new file group (a database of three files with records of 125, 250
// and 500 words) attached for writing in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/workarray.h"
#include "dbbuild/groupfile.h"
#include "emptyptr.h"
#include "platform/units.h"
#include "sbtest.h"

namespace sbtest {

using testsupport::empty_pointer;

// Lays out a block in a new core area and returns its handle.
inline int32_t lay_out(const datamgr::SbLayout& l) {
  int32_t length = 0, handle = datamgr::kSbUnset, status = -1;
  datamgr::SBMLTC(length, handle, false, status, l);
  EXPECT_EQ(status, 0);
  return handle;
}

// Writes the block in core at handle as a new stored block.
inline datamgr::BLOCKPTR store(int32_t handle) {
  datamgr::BLOCKPTR p = empty_pointer();
  int32_t status = -1;
  datamgr::SBWTC(handle, p, status);
  EXPECT_EQ(status, 1);
  return p;
}

// The first n words of the block in core at handle.
inline std::vector<int32_t> core_words(int32_t handle, int32_t n) {
  return {&datamgr::iw(int64_t{handle} + 1), &datamgr::iw(int64_t{handle} + 1) + n};
}

// The first n words of the stored block at key.
inline std::vector<int32_t> disk_words(int32_t key, int32_t n) {
  std::vector<int32_t> w(static_cast<std::size_t>(n));
  datamgr::FILEIO(1, w, n, n, key);
  return w;
}

using Extent = std::pair<int32_t, int32_t>;  // (records, key)

// The disk extent of the block a pointer names.
inline Extent extent(const datamgr::BLOCKPTR& p) {
  for (int32_t s = 1; s <= datamgr::FITABLES.nfiles; ++s) {
    const datamgr::FileSlot& f = datamgr::fislot(s);
    if (f.status > 0 && f.filecode == p(8) / datamgr::kKeyFactor) return {datamgr::nrecords(p(4), f.recsize), p(8)};
  }
  return {0, p(8)};
}

// The extents freed since the group was attached (appended to the map after
// its nine file slots), in the order they were freed.
inline std::vector<Extent> freed() {
  std::vector<Extent> e;
  for (int i = datamgr::kMapFileSlots + 1; i <= datamgr::mapcount(); ++i) e.emplace_back(datamgr::maplen(i), datamgr::mapkey(i));
  return e;
}

class SbDiskTest : public SbTest {
 protected:
  void SetUp() override {
    SbTest::SetUp();
    datamgr::FIINIT();
    std::string tmpl = (std::filesystem::temp_directory_path() / "sblock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    dbbuild::create_group({name(), 21, {125, 250, 500}, 0, "NOVRAK", "5.11", "STORAGE BLOCKS"});
    seq = attach(20);
  }
  void TearDown() override {
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
    std::filesystem::remove_all(dir);
    SbTest::TearDown();
  }

  std::string name() const { return (dir / "SB.nv").string(); }
  // Attaches the group (irw 20 for writing, 10 for reading) and returns its group slot.
  int32_t attach(int32_t irw) const {
    int32_t s = 0, len = 0, key = 0;
    datamgr::FText<12> file, levl, desc;
    datamgr::FIATCH(21, s, 1, irw, -1, name(), "SB", file.sp(), levl.sp(), desc.sp(), len, key);
    return s;
  }

  std::filesystem::path dir;
  int32_t seq = 0;
};

}  // namespace sbtest
