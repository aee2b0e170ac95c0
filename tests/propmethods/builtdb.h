// Test support for the routes that read a database: databases the builder
// writes into a temporary folder, opened through the exports with the work
// files beside them, and the sample gas plant written once for a suite.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace builtdb {

inline std::string source(const std::string& rel) { return std::string(MEVLON_SOURCE_DIR) + "/" + rel; }

// The unit tables, message file and support file the builder copies in.
inline dbbuild::BuildOptions options() {
  return {source("data/uom"), source("data/novrk.err"), std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"};
}

// A new folder under the temporary directory, named from prefix.
inline std::filesystem::path temp_folder(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder " + name);
  return name;
}

// Writes the database of a description into folder; its path (the open adds ".nv").
inline std::string write(const dbbuild::DbDesc& d, const std::string& folder) {
  return dbbuild::write_database(d, folder, options());
}
inline std::string write(const std::string& json, const std::string& folder) {
  return write(dbbuild::parse_description(json, source("data/components.tsv")), folder);
}

// Opens a written database through the exports; the open must succeed.
inline void open(const std::string& db) {
  const std::string work = (std::filesystem::path(db).parent_path() / "novrk").string();
  int iout = 0, ierr = -1;
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  ASSERT_EQ(ierr, 0);
}

// Runs check in a child process on the written database db, opened first
// and closed after: the test passes when check holds and the process went
// on to its end (where a stop of the run would have ended it).
template <class F>
void goes_on(const std::string& db, F&& check) {
  const auto child = [&] {
    open(db);
    const bool ok = check();
    PACLOS();
    if (ok) std::fprintf(stderr, "went on\n");
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "went on");
}

// A fixture with a temporary folder of its own; the database a test opens
// is closed and the folder removed after it.
class BuiltDbTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  bool opened = false;
  void SetUp() override { dir = temp_folder("bdb"); }
  void TearDown() override {
    if (opened) PACLOS();
    std::filesystem::remove_all(dir);
  }
  // Writes the database of a description into the folder sub and opens it.
  void openbuilt(const dbbuild::DbDesc& d, const std::string& sub) {
    const std::string db = write(d, (dir / sub).string());
    open(db);
    opened = !HasFatalFailure();
  }
  void openbuilt(const std::string& json, const std::string& sub) {
    openbuilt(dbbuild::parse_description(json, source("data/components.tsv")), sub);
  }
};

// The sample gas plant (data/samples/gasplant.json), written by the builder
// into a temporary folder once for the test suite and opened for each test.
class GasPlantTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new std::filesystem::path(temp_folder("gasplant"));
    desc = new dbbuild::DbDesc(
        dbbuild::read_description(source("data/samples/gasplant.json"), source("data/components.tsv")));
    db = new std::string(write(*desc, (*dir / "gasplant").string()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete desc;
    delete db;
    dir = nullptr;
    desc = nullptr;
    db = nullptr;
  }
  void SetUp() override { open(*db); }
  void TearDown() override { PACLOS(); }

  inline static std::filesystem::path* dir = nullptr;
  inline static dbbuild::DbDesc* desc = nullptr;
  inline static std::string* db = nullptr;
};

}  // namespace builtdb
