// Test support for the database open: databases written by the builder in
// the fixture's temporary directory, opened and closed as the open and
// close workers do, and the bytes of their files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../datamgr/figroup.h"
#include "datamgr/dmstartup.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "platform/journal.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace dbtest {

using Bytes = std::vector<char>;

inline Bytes file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DbTest : public fitest::GroupTest {
 protected:
  // Writes the database of the JSON description into the folder sub and
  // returns its path (the open adds ".nv").
  std::string build(const std::string& json, const std::string& sub = "db") {
    const std::string folder = (dir / sub).string();
    return dbbuild::write_database(dbbuild::parse_description(json), folder, options());
  }
  static dbbuild::BuildOptions options() {
    return {std::string(MEVLON_SOURCE_DIR) + "/data/uom", std::string(MEVLON_SOURCE_DIR) + "/data/novrk.err",
            std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"};
  }

  // The open worker's steps up to the current case.
  static void open(const std::string& db, int32_t mode = simdb::kDbUpdate) {
    datamgr::DMSTARTUP();
    simdb::DBRESET();
    const std::string folder = std::filesystem::path(db).parent_path().string();
    simdb::SUPOPEN(simdb::fileunit(simdb::kFuSupport), folder + "/novrk.sp", 0, 10);
    simdb::DBOPEN(simdb::fileunit(simdb::kFuDatabase), db + ".nv", 0, mode);
    simdb::DBBASECASE();
  }
  static void close() {
    simdb::DBCLOSE(3);
    simdb::SUPCLOSE(3);
  }

  // The three database files' bytes.
  static std::vector<Bytes> images(const std::string& db) {
    return {file_bytes(db + ".nv1"), file_bytes(db + ".nv2"), file_bytes(db + ".nv3")};
  }
  static bool journal_left(const std::string& db) {
    return std::filesystem::exists(platform::journal_name(db + ".nv1"));
  }
  // Closes every unit, as a stop that throws leaves them open.
  static void close_units() {
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
  }
};

}  // namespace dbtest
