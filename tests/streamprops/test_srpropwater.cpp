// The special-property step of the stream property evaluation skips a
// stream that is practically all water (0.9999 and more of water): the
// refinery with a water component, two liquids of one pseudo-component
// (1.5 wt % sulfur) in water, 99.98 % and 99.995 % water. The first gets its
// requested sulfur content, the second none (its sub-record of generic
// properties is never written).
#include <gtest/gtest.h>

#include <string>

#include "datamgr/workarray.h"
#include "refinery.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamprops/spropreq.h"
#include "streamprops/srprop.h"

namespace {

using refinery::json;

class SrpropWater : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    json d = refinery::description();
    d["components"].push_back({{"id", "WATER"}, {"library", "H2O"}});
    d["problem"]["th"]["int1"]["1"] = 5;  // the problem's water component
    // Every per-component column of the special properties gets a 0 for water.
    for (json& set : d["method_sets"])
      for (const char* list : {"special_properties", "user_properties"}) {
        if (!set.contains(list)) continue;
        for (json& prop : set[list])
          for (const char* col : {"values", "second"})
            if (prop.contains(col) && prop[col].size() == 4) prop[col].push_back(0.0);
      }
    for (const double water : {0.9998, 0.99995}) {
      const json x{{"P3", 1.0 - water}, {"WATER", water}};
      d["cases"][0]["streams"].push_back({{"id", water < 0.9999 ? "WET-9998" : "WET-99995"},
                                          {"method_set", 1},
                                          {"temperature", 300.0},
                                          {"pressure", 500.0},
                                          {"flow", 10.0},
                                          {"vapour_fraction", 0.0},
                                          {"liquid_fraction", 1.0},
                                          {"water_fraction", 0.0},
                                          {"solid_fraction", 0.0},
                                          {"composition", x},
                                          {"liquid", x}});
    }
    openbuilt(d.dump(), "wet");
  }
  void TearDown() override {
    streamprops::SPROPREQUEST = {};
    BuiltDbTest::TearDown();
  }
};

TEST_F(SrpropWater, PracticallyAllWaterGetsNoSpecialProperties) {
  auto& rq = streamprops::SPROPREQUEST;
  rq.ngeneric = 1;
  rq.generic[4] = 1;  // sulfur (5)
  for (const char* id : {"WET-9998", "WET-99995"}) {
    SCOPED_TRACE(id);
    const bool skipped = std::string(id) == "WET-99995";
    int32_t st = -1;
    streamprops::SRPROP(100000, simdb::ISRNO(id), 99, 0, st);
    ASSERT_EQ(st, 0);
    simdb::SRSUBIO(1, 31, 1, st);
    if (skipped) {
      EXPECT_NE(st, 0) << "no sub-record of generic properties";
    } else {
      ASSERT_EQ(st, 0);
      const double sulfur = datamgr::dw(simdb::SRPOINTERS.k11real1 + 5);
      EXPECT_GT(sulfur, 0.0);
      EXPECT_LT(sulfur, 1.5);
    }
  }
}

}  // namespace
