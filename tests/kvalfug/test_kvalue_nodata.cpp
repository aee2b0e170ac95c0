// K-value requests whose set calls for a correlation the database does not
// hold (propane and n-butane with their vapour pressures only): the
// per-component K correlation, the liquid densities of the Poynting
// correction and of the segment activity model, the liquid-liquid K
// correlation; and the vapour pressures of an activity-coefficient method.
// Each evaluation answers its failure status instead of ending the run, and
// the next request in the process is served.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "access/msgsink.h"
#include "actcase.h"
#include "kcallcase.h"
#include "kvalfug/kcalc.h"
#include "platform/stop.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

constexpr int32_t kNotAvailable = 11;
constexpr int32_t kLleFailed = 2;

enum Set { kSetKCorrel = 1, kSetPoynting, kSetSegment, kSetLleCorrel, kSetPr };

// The sets are written although they lack data their methods need.
json incomplete(json set) {
  set["incomplete"] = true;
  return set;
}

json description() {
  const json pr = json::array({json{{"records", {1}}, {"eos", "PR"}}});
  auto prset = [&](const char* name, const json& setopts) {
    return json{{"name", name}, {"incomplete", true}, {"codes", {{"1", 102}}}, {"set_options", setopts},
                {"method_data", pr}};
  };
  const json wil{{"model", "WILSON"}, {"volumes", {{"C3", 0.076}, {"NC4", 0.1}}}};
  Vec seg(16, 0.0);
  seg[12] = 1.0;  // segment factors
  seg[13] = 1.3;
  const json segset{
      {"name", "SEG"},
      {"incomplete", true},
      {"codes", {{"1", 409}, {"17", 107}}},
      {"options", {{"1", 4}}},
      {"method_data",
       json::array({json{{"records", {1}},
                         {"block", {{"integer", json::array({std::vector<int>(8, 0)})}, {"real", json::array({seg})}}}}})}};
  return json{{"name", "NOCORR"},
              {"components", json::array({json{{"id", "C3"}, {"library", "C3"}}, json{{"id", "NC4"}, {"library", "NC4"}}})},
              {"method_sets", json::array({prset("PR-KCORR", json{{"20", 1}}),
                                           incomplete(acttest::actset("POY1", 404, wil, json{{"8", 1}, {"9", 1}}, 107)),
                                           segset,
                                           prset("PR-LLCORR", json{{"21", 1}}), prset("PR", json::object())})},
              {"correlations", json::array({json{{"set", 1}, {"types", {1001}}, {"library", true}}})}};
}

class KValueNoData : public kvtest::KEntryTest {
 protected:
  void SetUp() override {
    kvtest::KEntryTest::SetUp();
    open(description(), "nocorr");
    platform::set_stop_action(platform::throw_on_stop);
  }
};

const Vec kX{0.4, 0.6}, kY{0.7, 0.3};
constexpr double kT = 300.0, kP = 500.0;

// The rigorous K-values of each set: the sets that call for missing data
// fail with status 11, the plain set after them is served.
TEST_F(KValueNoData, KValueEvaluationFailsWithoutItsCorrelation) {
  struct Case {
    Set set;
    int32_t status;
  };
  for (const Case& c : {Case{kSetKCorrel, kNotAvailable}, Case{kSetPoynting, kNotAvailable},
                        Case{kSetSegment, kNotAvailable}, Case{kSetPr, 0}}) {
    SCOPED_TRACE(c.set);
    select(c.set);
    kvtest::Call k;
    ASSERT_NO_THROW(k.run(kY, kX, kT, kP));
    EXPECT_EQ(k.status, c.status);
    if (c.status != 0) continue;
    for (double v : k.k) EXPECT_TRUE(std::isfinite(v) && v > 0.0) << v;
  }
}

// The liquid-liquid distribution by the correlation: after the fugacity
// route (set option 21) or alone (mode 4) it fails with status 2 and sets
// nothing; the plain set's fugacity route after it is served.
TEST_F(KValueNoData, LiquidLiquidCorrelationFailsWithoutItsData) {
  struct Case {
    Set set;
    int32_t mode, status;
  };
  for (const Case& c : {Case{kSetLleCorrel, 0, kLleFailed}, Case{kSetPr, 4, kLleFailed}, Case{kSetPr, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.set << " mode " << c.mode);
    select(c.set);
    std::vector<int32_t> flags{1, 1};
    Vec x1{0.9, 0.1}, x2{0.1, 0.9}, kll(2, -1.0), phi1(2, -1.0), phi2(2, -1.0);
    double z1 = 0.0, z2 = 0.0;
    int32_t status = -1;
    ASSERT_NO_THROW(kvalfug::KCLLE(flags, c.mode, 2, 2, kP, kT, x1, x2, kY, kll, phi1, phi2, z1, z2, 0, status));
    EXPECT_EQ(status, c.status);
    for (std::size_t i = 0; i < 2; ++i) {
      if (c.status != 0) {
        EXPECT_EQ(kll[i], -1.0);
      } else {
        // phi2 / phi1 of the two liquids' fugacity coefficients.
        EXPECT_NEAR(kll[i], phi2[i] / phi1[i], 1e-12 * kll[i]);
      }
    }
  }
}

// The lines the message sink received.
std::vector<std::string> sunk;
void sink(std::string_view line) { sunk.emplace_back(line); }

// An activity-coefficient set in a database without vapour pressures: the
// rigorous K-values fail with status 11 and a message line names the
// missing data, and the estimate of the same set (the Wilson equation in
// place of PS/P) is served after it.
TEST_F(KValueNoData, ActivityKValuesFailWithoutVapourPressures) {
  PACLOS();
  opened = false;
  json d = acttest::description();
  d["correlations"] = json::array();
  for (json& set : d["method_sets"]) set["incomplete"] = true;
  open(d, "novp");
  select(1);  // Wilson
  for (int32_t koption : {1, 0}) {
    SCOPED_TRACE(koption);
    kvtest::Call k;
    k.koption = koption;
    k.status = 0;  // in/out: the estimate route leaves it as it is
    sunk.clear();
    accessif::set_msgsink_observer(sink);
    ASSERT_NO_THROW(k.run(kY, kX, kT, kP));
    accessif::set_msgsink_observer(nullptr);
    EXPECT_EQ(k.status, koption == 1 ? kNotAvailable : 0);
    if (koption == 1) {
      ASSERT_FALSE(sunk.empty());
      EXPECT_NE(sunk[0].find("NO CORRELATION DATA OF TYPE 1001"), std::string::npos) << sunk[0];
      continue;
    }
    EXPECT_TRUE(sunk.empty());
    for (std::size_t i = 0; i < 2; ++i) {
      const double w = acttest::kPc[i] / kP * std::exp(5.37 * (1 + acttest::kW[i]) * (1 - acttest::kTc[i] / kT));
      EXPECT_NEAR(k.k[i], w, 1e-12 * w) << i;
    }
  }
}

}  // namespace
