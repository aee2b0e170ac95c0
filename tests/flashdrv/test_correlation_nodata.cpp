// Stream-vector requests on sets that call for correlations the database
// does not hold: the per-component K correlation (set option 20) fails the
// T-P flash, the liquid-density correlation (liquid density code 1) leaves
// the flash as it is and fails the liquid's compressibility factor; the
// process goes on to the next request.
#include <gtest/gtest.h>

#include <vector>

#include "flashdrv/strmvecprop.h"
#include "platform/stop.h"
#include "propmethods/methsets.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

enum Set { kSetKCorrel = 4, kSetLiqDensCorrel, kSetLiqDensPr };

// The ethane-heptane database of the stream-vector flash tests with three
// more copies of its Peng-Robinson set: one whose options call for the K
// correlation, one whose liquid density is the correlation, and one whose
// liquid density is the equation of state.
class CorrelationNoData : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    eostest::json d = dbdescription(eostest::kC2Nc7);
    eostest::json k = d["method_sets"][0];
    k["name"] = "PR-KCORR";
    k["incomplete"] = true;  // written without the data its options call for
    k["set_options"] = {{"20", 1}};
    d["method_sets"].push_back(k);
    eostest::json l = d["method_sets"][0];
    l["name"] = "PR-LDCORR";
    l["incomplete"] = true;
    l["codes"]["8"] = 1;
    d["method_sets"].push_back(l);
    l["name"] = "PR-LDPR";
    l.erase("incomplete");
    l["codes"]["8"] = 102;
    l["method_data"][0]["records"] = {1, 6, 7, 8, 9, 10, 11};
    d["method_sets"].push_back(l);
    openbuilt(d.dump(), "nocorr");
    platform::set_stop_action(platform::throw_on_stop);
  }
  void TearDown() override {
    platform::set_stop_action(nullptr);
    builtdb::BuiltDbTest::TearDown();
  }
};

// The reference flash of the binary under Peng-Robinson with a two-phase
// result.
Ref twophase() {
  for (const Ref& r : cubicref::flashes())
    if (r.system == eostest::kC2Nc7.name && r.eos == "PR" && r.state == "2PH") return r;
  ADD_FAILURE() << "no two-phase reference row";
  return {};
}

// The liquid product's compressibility factor by the set the flash loaded.
int32_t liquid_z(const Products& o, float& z) {
  float derivative = 0.0f;
  int32_t status = -1;
  flashdrv::STRMVECPROP(3, 2, o.liq.data(), z, derivative, status);
  return status;
}

TEST_F(CorrelationNoData, FlashAndLiquidDensityWithoutTheirCorrelations) {
  const Ref r = twophase();
  const Vector f = feed(2.0, r.t, r.p, r.z);
  struct Case {
    Set set;
    int32_t flash, density;  // flash status; status of the liquid's Z (flash served)
  };
  for (const Case& c : {Case{kSetKCorrel, flashdrv::kUflFailed, 0}, Case{kSetLiqDensCorrel, flashdrv::kUflOk,
                                                                         flashdrv::kSvpDensity},
                        Case{kSetLiqDensPr, flashdrv::kUflOk, 0}}) {
    SCOPED_TRACE(c.set);
    Products o;
    ASSERT_NO_THROW(o = flash(f, 1, c.set));
    EXPECT_EQ(o.status, c.flash);
    if (c.flash != flashdrv::kUflOk) continue;
    // The split of the reference flash.
    EXPECT_NEAR(fromset5(o.vap[0], 31) / fromset5(f[0], 31), r.beta, 1e-4);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(o.liq[10 + i] / o.liq[0], r.x[i], 1e-4) << i;
    float z = 0.0f;
    EXPECT_EQ(liquid_z(o, z), c.density);
    if (c.density == 0) {
      EXPECT_GT(z, 0.0f);
    }
  }
}

}  // namespace
