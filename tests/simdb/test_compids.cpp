// Component ids and list positions on a built database with two component
// lists, and the method-code test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbbuild/entities.h"
#include "recfixture.h"
#include "simdb/compids.h"

namespace {

using namespace rectest;
using namespace simdb;

// The lists go through the file before a test reads them: they are written, saved, and restored
// after a fresh attach, so the lookups see what a new open would see.
class CompIdTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    restore_all();
    // ETHANE is in both lists; WATER's id entry is not valid (status 1); a
    // component numbered with the missing marker is never found.
    const std::vector<dbbuild::Component> list1{
        {"METHANE", 101}, {"ETHANE", 102}, {"PROPANE", 103}, {"WATER", 104, 1}};
    const std::vector<dbbuild::Component> list2{{"ETHANE", 102}, {"CO2", 201}, {"NOTHING", kIntMissing}};
    dbbuild::write_component_lists(list1, list2);
    // Saving must come before reopen, which stores the master block and then reads it back into a
    // zeroed buffer. The second restore is needed because reopen only brings back the master
    // block, not the records.
    save_all();
    reopen();
    restore_all();
  }
};

TEST_F(CompIdTest, IdsByListPosition) {
  struct Case {
    int32_t list, position;
    std::string id;
  };
  // List 2 has three components, so position 4 is one above its length. Lists 0 and 3 do not
  // exist, and they too give an empty id rather than a stop.
  for (const Case& c : std::vector<Case>{{1, 1, "METHANE"},
                                         {1, 3, "PROPANE"},
                                         {1, 4, ""},  // status 1
                                         {1, 0, ""},
                                         {1, 5, ""},  // one above the length
                                         {2, 1, "ETHANE"},
                                         {2, 2, "CO2"},
                                         {2, 4, ""},
                                         {3, 1, ""},
                                         {0, 1, ""}}) {
    SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.position));
    const datamgr::FText<16> id = COMPID(c.list, c.position);
    EXPECT_EQ(id, c.id);
  }
  EXPECT_EQ(COMPIDL1(1), "METHANE");
  EXPECT_EQ(COMPIDL1(4), "");
  EXPECT_EQ(COMPIDL1(0), "");
  EXPECT_EQ(COMPIDL1(99), "");
  EXPECT_EQ(COMPIDL2(2), "CO2");
  // The missing marker hides a component only from the search by number; by position its id is
  // still found.
  EXPECT_EQ(COMPIDL2(3), "NOTHING");
}

TEST_F(CompIdTest, ListPositionOfANumber) {
  struct Case {
    int32_t number, list, position;
  };
  // WATER is found at position 4 although its id reads as empty, so this search does not depend on
  // a valid id entry.
  for (const Case& c : std::vector<Case>{{101, 1, 1},
                                         {102, 1, 2},  // in both lists: list 1
                                         {104, 1, 4},
                                         {201, 2, 2},
                                         {999, 0, 0},
                                         {kIntMissing, 0, 0}}) {
    SCOPED_TRACE(c.number);
    // Starting at -1 shows that a failed search sets both results to 0 itself instead of leaving
    // them untouched.
    int32_t list = -1, position = -1;
    COMPLISTPOS(c.number, list, position);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(position, c.position);
  }
}

TEST(IsMeth600, Codes) {
  // True is -1 here, not 1. The codes test the edges of two ranges, 601 to 660 and 705 to 706,
  // with their outer neighbours 600, 661, 704 and 707 giving 0.
  for (int32_t code : {601, 630, 660, 705, 706}) EXPECT_EQ(ISMETH600(code), -1) << code;
  for (int32_t code : {0, 600, 661, 704, 707, -601}) EXPECT_EQ(ISMETH600(code), 0) << code;
}

}  // namespace
