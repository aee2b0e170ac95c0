// The stream-vector flash in a run that opens databases of other component
// counts in turn and opens one again: every flash closes its balances
// (vapour + liquid + water = feed, component by component and in total)
// and answers in a database as it did the first time there. Each flash
// creates a temporary stream, whose main record is laid out for the open
// database's component count.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "simdb/probdims.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;
using ufltest::Products;
using ufltest::Vector;

// A feed of 3 kmol/h... of nc components in equal parts.
Vector equalparts(int32_t nc, double t, double p) {
  return ufltest::feed(3.0, t, p, Vec(static_cast<std::size_t>(nc), 1.0 / nc));
}

void expectbalances(const Vector& f, const Products& o, int32_t nc) {
  EXPECT_NEAR(o.vap[0] + o.liq[0] + o.wat[0], f[0], 1e-5 * f[0]);
  for (int32_t i = 0; i < nc; ++i) {
    const std::size_t k = static_cast<std::size_t>(10 + i);
    EXPECT_NEAR(o.vap[k] + o.liq[k] + o.wat[k], f[k], 1e-5 * f[0]) << "component " << i + 1;
  }
}

TEST_F(VflashTest, StreamVectorFlashAcrossDatabasesOfOtherComponentCounts) {
  const std::string c2nc7 = eostest::kC2Nc7.name;
  std::map<std::string, Products> first;
  for (const std::string& db : {c2nc7, std::string("GASPLANT"), c2nc7, std::string("GASPLANT")}) {
    SCOPED_TRACE(db);
    open(db);
    const int32_t nc = simdb::probdim(simdb::kPdComponents);
    ASSERT_EQ(nc, db == c2nc7 ? 2 : 13);
    // Two phases in either: ethane and heptane at 350 K and 1500 kPa, the
    // gas plant's components at 250 K and 3000 kPa.
    const Vector f = db == c2nc7 ? equalparts(nc, 350.0, 1500.0) : equalparts(nc, 250.0, 3000.0);
    const Products o = ufltest::flash(f, 1, 1);
    ASSERT_EQ(o.status, 0);
    EXPECT_GT(o.vap[0], 0.0f);
    EXPECT_GT(o.liq[0] + o.wat[0], 0.0f);
    expectbalances(f, o, nc);
    const auto [seen, isnew] = first.emplace(db, o);
    if (isnew) continue;
    EXPECT_EQ(o.vap, seen->second.vap);
    EXPECT_EQ(o.liq, seen->second.liq);
    EXPECT_EQ(o.wat, seen->second.wat);
    EXPECT_EQ(o.k, seen->second.k);
  }
}

}  // namespace
