// Method sets that name methods whose stored data the database lacks: the
// builder refuses to write them unless the description marks them
// incomplete; written so, every flash and property request on them answers
// its failure status with one message line naming what is missing, the
// process goes on (a stop would throw here), and the next request on a
// complete set is served.
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "access/msgsink.h"
#include "flashdrv/strmvecprop.h"
#include "platform/stop.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

// The lines the message sink received.
std::vector<std::string> sunk;
void sink(std::string_view line) { sunk.emplace_back(line); }

// A broken copy of the ethane/n-heptane Peng-Robinson set (set 1 of the
// stream-vector flash database), and what a request on it misses.
struct Broken {
  const char* name;
  void (*apply)(json&);
  const char* missing;  // in the message line
  const char* refusal;  // in the builder's refusal
};
const Broken kBroken[] = {
    {"NO-K-DATA", [](json& s) { s["method_data"][0]["records"] = {6, 7, 9, 10, 11}; },
     "NO METHOD DATA FOR THE EQUATION-OF-STATE METHOD 102", "at position 1 needs method data"},
    {"NO-LLE-DATA", [](json& s) { s["codes"]["2"] = 102; }, "NO METHOD DATA FOR THE LIQUID-LIQUID METHOD 102",
     "at position 2 needs method data"},
    {"IDEAL-NO-VP", [](json& s) { s["codes"]["1"] = 1; }, "NO CORRELATION DATA OF TYPE 1001",
     "needs correlations of type 1001"},
    {"NO-KCORR", [](json& s) { s["set_options"] = {{"20", 1}}; }, "NO CORRELATION DATA OF TYPE 1902",
     "needs correlations of type 1902"},
    {"NO-LLCORR",
     [](json& s) {
       s["set_options"] = {{"21", 1}};
       s["codes"]["2"] = 102;
       s["method_data"][0]["records"] = {1, 2, 6, 7, 9, 10, 11};
     },
     "NO CORRELATION DATA OF TYPE 1907", "needs correlations of type 1907"},
};
constexpr int32_t kFirstBroken = 4;  // sets 1 to 3 are those of dbdescription

// Sets whose flash is served but one property of a phase is not: the
// vapour density by the equation of state without its record, the liquid
// density correlation (code 1) without its data.
const Broken kPropertyBroken[] = {
    {"NO-VD-DATA", [](json& s) { s["method_data"][0]["records"] = {1, 6, 7, 10, 11}; },
     "NO METHOD DATA FOR THE EQUATION-OF-STATE METHOD 102", "at position 9 needs method data"},
    {"NO-LD-CORR", [](json& s) { s["codes"]["8"] = 1; }, "NO CORRELATION DATA OF TYPE 1231",
     "needs correlations of type 1231"},
};

json brokenset(const Broken& b, bool incomplete) {
  json s = dbdescription(eostest::kC2Nc7)["method_sets"][0];
  s["name"] = b.name;
  b.apply(s);
  if (incomplete) s["incomplete"] = true;
  return s;
}

class MissingData : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    json d = dbdescription(eostest::kC2Nc7);
    for (const Broken& b : kBroken) d["method_sets"].push_back(brokenset(b, true));
    for (const Broken& b : kPropertyBroken) d["method_sets"].push_back(brokenset(b, true));
    openbuilt(d.dump(), "missing");
    platform::set_stop_action(platform::throw_on_stop);
    accessif::set_msgsink_observer(sink);
    sunk.clear();
  }
  void TearDown() override {
    accessif::set_msgsink_observer(nullptr);
    platform::set_stop_action(nullptr);
    builtdb::BuiltDbTest::TearDown();
  }
};

// One line was received, naming what is missing.
void expectline(const std::string& missing) {
  ASSERT_EQ(sunk.size(), 1u);
  EXPECT_NE(sunk[0].find(missing), std::string::npos) << sunk[0];
  sunk.clear();
}

TEST_F(MissingData, FlashesOnSetsWithoutTheirDataFailAndTheRunGoesOn) {
  const Vector f = feed(2.0, 350.0, 2000.0, {0.5, 0.5}, -20000.0);
  for (std::size_t k = 0; k < std::size(kBroken); ++k) {
    const auto set = static_cast<int32_t>(kFirstBroken + k);
    for (int32_t type : {1, 3, 7}) {
      SCOPED_TRACE(std::string(kBroken[k].name) + " type " + std::to_string(type));
      Products o;
      ASSERT_NO_THROW(o = flash(f, type, set));
      EXPECT_EQ(o.status, flashdrv::kUflFailed);
      expectline(kBroken[k].missing);
      // The next request, on the complete set, is served.
      ASSERT_NO_THROW(o = flash(f, type, 1));
      EXPECT_EQ(o.status, flashdrv::kUflOk);
      EXPECT_TRUE(sunk.empty());
      sunk.clear();
    }
  }
}

TEST_F(MissingData, PropertiesWithoutTheirDataAreMissing) {
  const Vector f = feed(2.0, 350.0, 2000.0, {0.5, 0.5});
  for (std::size_t k = 0; k < std::size(kPropertyBroken); ++k) {
    SCOPED_TRACE(kPropertyBroken[k].name);
    const auto set = static_cast<int32_t>(kFirstBroken + std::size(kBroken) + k);
    Products o;
    ASSERT_NO_THROW(o = flash(f, 1, set));
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    sunk.clear();
    // The phase's compressibility factor comes from its density.
    const int32_t phase = k == 0 ? 1 : 2;
    float z = -1.0f, dz = 0.0f;
    int32_t status = -1;
    ASSERT_NO_THROW(flashdrv::STRMVECPROP(3, phase, (phase == 1 ? o.vap : o.liq).data(), z, dz, status));
    EXPECT_EQ(status, flashdrv::kSvpDensity);
    expectline(kPropertyBroken[k].missing);
  }
}

// The builder refuses each set unless it is marked incomplete.
TEST(MissingDataBuilder, SetsWithoutTheDataTheirMethodsNeedAreRefused) {
  auto refused = [](const Broken& b) {
    json d = dbdescription(eostest::kC2Nc7);
    d["method_sets"].push_back(brokenset(b, false));
    try {
      dbbuild::parse_description(d.dump(), builtdb::source("data/components.tsv"));
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  const std::span<const Broken> lists[] = {kBroken, kPropertyBroken};
  for (const std::span<const Broken> list : lists)
    for (const Broken& b : list) {
      const std::string why = refused(b);
      EXPECT_NE(why.find(b.refusal), std::string::npos) << b.name << ": " << why;
    }
  // The complete sets of the description are written.
  EXPECT_NO_THROW(dbbuild::parse_description(dbdescription(eostest::kC2Nc7).dump(),
                                             builtdb::source("data/components.tsv")));
}

}  // namespace
