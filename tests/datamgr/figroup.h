// Test support for attached file groups: a fixture with its own temporary
// directory in which new groups are created, attached and inspected at the
// byte level, and the capture of a fatal report.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/msgstate.h"
#include "datamgr/textutil.h"
#include "dbbuild/groupfile.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/runswitches.h"
#include "stopreport.h"

namespace fitest {

using testsupport::Report;
using testsupport::stops;
using testsupport::trimmed;

using Words = std::vector<int32_t>;

// Words [from, from + n) of record (from 1) of a file of records of rs words,
// decoded little-endian; a short file reads as zeros.
inline Words file_words(const std::string& file, int64_t record, int rs, int from = 0, int n = -1) {
  if (n < 0) n = rs - from;
  std::ifstream in(file, std::ios::binary);
  in.seekg((record - 1) * rs * 4 + from * 4);
  std::vector<unsigned char> b(static_cast<std::size_t>(4 * n), 0);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  Words w(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < w.size(); ++i) {
    w[i] = static_cast<int32_t>(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | uint32_t{b[4 * i + 3]} << 24);
  }
  return w;
}

// Overwrites one word of a record, little-endian.
inline void patch_word(const std::string& file, int64_t record, int rs, int word, int32_t value) {
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp((record - 1) * rs * 4 + word * 4);
  const auto u = static_cast<uint32_t>(value);
  const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                     static_cast<char>(u >> 24)};
  io.write(b, 4);
}

// What an attach returned.
struct Attached {
  int32_t seq = 0;
  std::string file, levl, desc;
  int32_t iumlen = 0, iumpnt = 0;
};

class GroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_stop_action(platform::throw_on_stop);
    datamgr::FIINIT();
    std::string tmpl = (std::filesystem::temp_directory_path() / "figroup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
    std::filesystem::remove_all(dir);
    simdb::runswitch(simdb::kTimingLevelWord) = 0;
    platform::set_stop_action(nullptr);
  }

  std::string path(const std::string& stem) const { return (dir / stem).string(); }

  // A new group at path(stem) with the given record sizes of its files.
  void create(const std::string& stem, int32_t groupid, std::vector<int32_t> recsizes, int32_t readonly = 0,
              const std::string& desc = "TEST GROUP") {
    dbbuild::create_group({path(stem), groupid, std::move(recsizes), readonly, "NOVRAK", "5.11", desc});
  }

  // Attaches the group at path(stem); size code and access as FIATCH takes them.
  Attached attach(const std::string& stem, int32_t groupid, int32_t sizecode, int32_t irw) {
    Attached a;
    datamgr::FText<12> file, levl;
    datamgr::FText<100> desc;
    datamgr::FIATCH(groupid, a.seq, sizecode, irw, -1, path(stem), "SHORT", file.sp(), levl.sp(), desc.sp(),
                    a.iumlen, a.iumpnt);
    a.file = trimmed(file.sv());
    a.levl = trimmed(levl.sv());
    a.desc = trimmed(desc.sv());
    return a;
  }

  std::filesystem::path dir;
};

}  // namespace fitest
