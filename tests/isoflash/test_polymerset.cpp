// The polymer test of the loaded method set by its name ("POLYSYH" on,
// "NOPOLYSYH" off) and methods, across selections of other sets, another
// database whose set of the same number has another name, and a reopen:
// the name the set's load read serves only that set of that database.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flfixture.h"
#include "isoflash/flset.h"

namespace {

using namespace fltest;

class PolymerSet : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string polysyh, plain;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("polymerset");
    polysyh = builtdb::write(description(), (dir / "polysyh").string());
    // The same database with set 6 filed under another name.
    std::string d = description();
    const std::string from = R"("POLYSYH")";
    d.replace(d.find(from), from.size(), R"("PLAIN")");
    plain = builtdb::write(d, (dir / "plain").string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  static bool polymer(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    return isoflash::flpolymerset();
  }
};

TEST_F(PolymerSet, FollowsTheLoadedSetOfTheOpenDatabase) {
  struct Step {
    const std::string* db;  // opened before the step when not null
    int32_t set;
    bool polymer;
  };
  const Step steps[] = {
      {&polysyh, kPolysyh, true},  {nullptr, kPr, false},       {nullptr, kPolysyh, true},
      {nullptr, kNopolysyh, false},  // a polymer method, but the name says no
      {nullptr, kHsc, true},         // a polymer method
      {&plain, kPolysyh, false},     // set 6 of the other database: its name is not POLYSYH
      {&polysyh, kPolysyh, true},    // reopened
      {nullptr, kPolysyh, true},     // selected again without a load
  };
  bool open = false;
  for (const Step& s : steps) {
    if (s.db != nullptr) {
      if (open) PACLOS();
      builtdb::open(*s.db);
      open = true;
    }
    EXPECT_EQ(polymer(s.set), s.polymer) << "set " << s.set << (s.db == &plain ? " of the other database" : "");
  }
  PACLOS();
}

}  // namespace
