// The derived properties of a stream are evaluated with the stream's own
// method set; the set loaded before stays loaded, so that the exported
// flash, which flashes with the loaded set, answers as before.
#include <gtest/gtest.h>

#include <string>

#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/srslot.h"
#include "streamprops/srprop.h"
#include "vflfixture.h"

namespace {

using ufltest::Products;
using ufltest::Vector;

class SrpropSet : public builtdb::BuiltDbTest {};

TEST_F(SrpropSet, PropertiesOfAStreamOfAnotherSetLeaveTheLoadedSet) {
  // The CO2/propane database with a vapour stream of each cubic set.
  eostest::json d = vfltest::binary(eostest::kCo2C3);
  for (eostest::json& s : d["cases"][0]["streams"]) {
    if (!s.contains("method_set")) continue;
    s["vapour_fraction"] = 1.0;
    s["liquid_fraction"] = 0.0;
    s["water_fraction"] = 0.0;
    s["vapour"] = {0.5, 0.5};
  }
  openbuilt(d.dump(), "srp");
  const Vector f = ufltest::feed(2.0, 260.0, 1000.0, {0.5, 0.5});  // two phases by either set
  const Products one = ufltest::flash(f, 1, 1), two = ufltest::flash(f, 1, 2);
  ASSERT_NE(one.vap[0], two.vap[0]);
  const int32_t stream = simdb::ISRNO("FEEDSRK");
  ASSERT_GT(stream, 0);
  for (int32_t request : {11, 111111111}) {
    SCOPED_TRACE(request);
    int32_t a = 0, b = 0, c = 0, e = 0;
    propmethods::THSETSELECT(a, b, c, e, 1);
    int32_t status = -1;
    streamprops::SRPROP(request, stream, 99, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(propmethods::THSETHEAD.loadedset, 1);
    Products o;
    const int type = 1;
    UFLSH(f.data(), o.vap.data(), o.liq.data(), o.wat.data(), o.k.data(), &type, &o.status);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.vap, one.vap);
    EXPECT_EQ(o.liq, one.liq);
  }
}

}  // namespace
