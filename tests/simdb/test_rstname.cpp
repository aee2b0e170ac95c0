// Restart-file names of method sets, and the restart entries, which hand
// the name to the package's empty entry: no file touched, no message.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "access/openstate.h"
#include "addons/pkgentries.h"
#include "datamgr/dmstartup.h"
#include "datamgr/filenames.h"
#include "datamgr/msgstate.h"
#include "simdb/rstname.h"

namespace {

// Each rule of the name: the database's directory, its name cut to 8
// characters, "s" and the set number in two digits (a leading "0" below
// 10), all its digits from 100 on.
TEST(RestartName, Rules) {
  struct Case {
    std::string dbfull;
    int32_t set;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"C:\\DATA\\CASE1.nv", 12, "C:\\DATA\\CASE1.s12"},             // two digits
      {"C:\\DATA\\CASE1.nv", 7, "C:\\DATA\\CASE1.s07"},              // a leading 0 below 10
      {"C:\\DATA\\CASE1.nv", 0, "C:\\DATA\\CASE1.s00"},
      {"C:\\DATA\\LONGCASENAME.nv", 3, "C:\\DATA\\LONGCASE.s03"},    // the name cut to 8
      {"/home/plant/ABCDEFGH.nv", 99, "/home/plant/ABCDEFGH.s99"},   // 8 characters kept whole
      {"/home/plant/GASPLANT.nv", 100, "/home/plant/GASPLANT.s100"},  // every set a name of its own
      {"/home/plant/GASPLANT.nv", 101, "/home/plant/GASPLANT.s101"},
      {"CASE.nv", 1, "CASE.s01"},                                    // no directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbfull + " set " + std::to_string(c.set));
    datamgr::DMSTARTUP();
    EXPECT_EQ(simdb::RSTNAME(c.dbfull, c.set), c.want);
  }
}

// A directory or name the database's full name lacks comes from the file
// defaults, which the open sets to the database's own.
TEST(RestartName, MissingPartsFromTheFileDefaults) {
  datamgr::DMSTARTUP();
  datamgr::FIDFLT("/data/", "PLANT", ".nv");
  EXPECT_EQ(simdb::RSTNAME("CASE.nv", 4), "/data/CASE.s04");
  datamgr::DMSTARTUP();
}

// The entries build the name of the open database's set and hand it on;
// the package's empty entry touches no file and leaves no message.
TEST(RestartName, EntriesTouchNothing) {
  std::string name = (std::filesystem::temp_directory_path() / "mvsXXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr);
  const std::filesystem::path dir = name;
  datamgr::DMSTARTUP();
  auto& open = accessif::OPENSTATE;
  open.dbfull = (dir / "PLANT.nv").string();
  const auto& m = datamgr::MSGSTATE;
  const int32_t issued = m.mcount + m.wcount + m.ecount + m.acount;
  for (int32_t set : {1, 2, 12}) {
    simdb::RSTWRITE(set);
    simdb::RSTREAD(set);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_EQ(m.mcount + m.wcount + m.ecount + m.acount, issued);
  open = accessif::OpenState{};
  std::filesystem::remove_all(dir);
}

// The package's message query answers no message, its two texts blank.
TEST(RestartName, PackageMessageQueryIsEmpty) {
  std::string code(6, 'C'), text(256, 'T');
  int32_t count = 7, fifth = 7;
  addons::PKGMSGNEXT(0, code, text, count, fifth);
  EXPECT_EQ(code, std::string(6, ' '));
  EXPECT_EQ(text, std::string(256, ' '));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fifth, 0);
}

}  // namespace
