// The reaction term of a specification: looked up once by its ids (the
// number kept in the term), the quantities of its selectors, and the
// messages of a reaction not found and of a set that holds nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "datamgr/msgstate.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"
#include "specfixture.h"
#include "streamprops/speceval.h"

namespace {

using namespace spectest;

// A kind-8 term: reaction id, set id, selector and component number.
Term reaction(const std::string& rx, const std::string& set, int32_t selector, int32_t comp = 0) {
  Term t = kind(8);
  std::array<int32_t, 3> w{};
  datamgr::PACKCH(rx, w);
  for (int k = 0; k < 3; ++k) t.more[35 + k] = w[k];
  datamgr::PACKCH(set, w);
  for (int k = 0; k < 3; ++k) t.more[38 + k] = w[k];
  t.more[25] = selector;
  t.more[9] = comp;
  return t;
}

struct RxCase {
  const char* name;
  Term term;
  double value;  // -1.5e35: no value
  const char* message;
};
const std::vector<RxCase>& cases() {
  static const std::vector<RxCase> c = {
      {"real 29 of sector 1", reaction("RX-1", "RSET", 1), 2.5, ""},
      {"real 8 of sector 1", reaction("RX-1", "RSET", 2), 1.25, ""},
      {"entry of the component in sector 3", reaction("RX-1", "RSET", 4, 5), 0.75, ""},
      {"real 3 of sector 4", reaction("RX-1", "RSET", 9), -4.0, ""},
      {"a component outside the lists", reaction("RX-1", "RSET", 4, 99), -1.5e35, ""},
      {"a selector outside the table", reaction("RX-1", "RSET", 20), -1.5e35, ""},
      {"a reaction no set holds", reaction("RX-9", "RSET", 1), -1.5e35, "1050000162"},
      {"a set that holds nothing", reaction("RX-2", "EMPTY", 1), -1.5e35, "1050000163"},
  };
  return c;
}

void reactions(dbbuild::DbDesc& d) {
  auto& c = d.cases[0];
  for (const char* id : {"RSET", "EMPTY"}) {
    dbbuild::EntityDesc s;
    s.entity.id = id;
    s.record.integer.count = 2;
    s.record.integer.values[1][21] = std::string(id) == "RSET" ? 1 : 0;
    s.record.integer.values[2][1] = 0;
    c.reactionsets.push_back(s);
  }
  for (const auto& [id, set] : {std::pair{"RX-1", "RSET"}, std::pair{"RX-2", "EMPTY"}}) {
    dbbuild::ReactionDesc r;
    r.reaction.id = id;
    r.reaction.set = set;
    r.record.integer.count = 9;
    for (int s = 1; s <= 9; ++s) r.record.integer.values[s][1] = 0;
    r.record.real.count = 13;
    for (int s = 1; s <= 13; ++s)
      for (int k = 1; k <= 40; ++k) r.record.real.values[s][k] = 0.0;
    r.record.real.values[1][29] = 2.5;
    r.record.real.values[1][8] = 1.25;
    r.record.real.values[3][5] = 0.75;
    r.record.real.values[4][3] = -4.0;
    c.reactions.push_back(r);
  }
}

class SpecRxn : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const RxCase& c : cases()) {
      Item it;
      it.type = 2;
      it.t1 = c.term;
      items.push_back(it);
    }
    build(items, reactions);
  }
};

TEST_F(SpecRxn, Quantities) {
  for (std::size_t k = 0; k < cases().size(); ++k) {
    const RxCase& c = cases()[k];
    SCOPED_TRACE(c.name);
    const int32_t item = static_cast<int32_t>(k + 1);
    for (int pass = 1; pass <= 2; ++pass) {
      datamgr::MSGSTATE.msgkey.set("");
      double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
      int32_t notmet = 9;
      streamprops::SPECEVAL(item, 0, spvalu, spcalc, error, sptol, notmet);
      EXPECT_EQ(spcalc, c.value);
      EXPECT_EQ(notmet, c.value < -1e35 ? -1 : 1);
      // The message on every evaluation; the evaluated item is current again.
      EXPECT_EQ(std::string(datamgr::MSGSTATE.msgkey.sv().substr(0, 10)).find(c.message), 0u);
      EXPECT_EQ(simdb::VSCURRENT.number, item);
      // A reaction found is kept in word 7 and not looked up again.
      const int32_t found = datamgr::iw(int64_t{simdb::VSCURRENT.intpos[1]} + 7);
      if (*c.message == 0) {
        EXPECT_GT(found, 0);
      }
    }
  }
}

}  // namespace
