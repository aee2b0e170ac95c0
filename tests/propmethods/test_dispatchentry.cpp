// The state check at the entry of every phase-property dispatcher: a
// temperature or pressure that is not a finite number above 0, or an amount
// that is not finite, ends the run with message 1990020012 naming the
// dispatcher, on a built database whose stream carries the bad state for
// the stream densities; the enthalpy routes of the set, stored without its
// method data, end the run rather than read past them.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "builtdb.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "platform/stop.h"
#include "propmethods/liqdensity.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapdensity.h"
#include "propmethods/vapenthalpy.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace {

using namespace propmethods;

// Propane and pentane; one set that names the corresponding-states table
// method 217 for every phase property (stored without its method data), the
// ideal-gas enthalpies, one stream with both phases.
constexpr const char* kDesc = R"({
  "name": "ENTRY",
  "components": [{"id": "C3", "library": "C3"}, {"id": "NC5", "library": "NC5"}],
  "method_sets": [{"name": "CS", "incomplete": true,
                   "codes": {"1": 1, "6": 217, "7": 217, "8": 303, "9": 217, "10": 217, "11": 217}}],
  "correlations": [{"set": 1, "types": [110], "library": true}],
  "cases": [{"streams": [{"id": "S1", "temperature": 300.0, "pressure": 500.0, "flow": 1.0,
                          "vapour_fraction": 0.5, "liquid_fraction": 0.5, "water_fraction": 0.0,
                          "vapour": [0.7, 0.3], "liquid": [0.2, 0.8]}]}]
})";

class DispatcherEntry : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    openbuilt(std::string(kDesc), "entry");
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, 1);
    platform::set_stop_action(platform::throw_on_stop);
  }
  void TearDown() override {
    platform::set_stop_action(nullptr);
    BuiltDbTest::TearDown();
  }

  // The message of a call that must end the run; empty when it returned.
  static std::string stopped(const std::function<void()>& call) {
    datamgr::MSGSTATE.nlines = 0;
    try {
      call();
    } catch (const platform::RunStopped&) {
      std::string text;
      for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) text += std::string(datamgr::MSGSTATE.lines[i].sv());
      return text;
    }
    return {};
  }
};

TEST_F(DispatcherEntry, BadStateIsReportedByEveryDispatcher) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct State {
    const char* what;
    double t, p, x1;  // x1 the first amount of both phases
  };
  const State states[] = {
      {"T not a number", nan, 500.0, 0.5}, {"T of 0 K", 0.0, 500.0, 0.5},        {"T below 0", -20.0, 500.0, 0.5},
      {"T infinite", inf, 500.0, 0.5},     {"P not a number", 300.0, nan, 0.5},  {"P of 0", 300.0, 0.0, 0.5},
      {"P below 0", 300.0, -50.0, 0.5},    {"an amount not a number", 300.0, 500.0, nan},
      {"an amount infinite", 300.0, 500.0, inf},
  };
  for (const State& st : states) {
    const std::vector<double> x = {st.x1, 0.5};
    double t = st.t, a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, z = 1.0;
    int32_t status = 0, partial = 0;
    std::vector<double> hl(2);
    LiqEnthalpyOut lo;
    // The stream densities read T, P and the phase amounts from stream 1.
    auto streamstate = [&] {
      simdb::SRSETT(1);
      const simdb::SrCurrentSet& s = simdb::srcurrent(1);
      datamgr::set_dw(int64_t{s.real[0]} + 1, st.t);
      datamgr::set_dw(int64_t{s.real[0]} + 2, st.p);
      datamgr::set_dw(int64_t{s.real[2]} + 1, st.x1);
      datamgr::set_dw(int64_t{s.real[3]} + 1, st.x1);
    };
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"VAPENTHALPY", [&] { VAPENTHALPY(2, t, st.p, x, a, b, c, d, z, 1, status, partial, e); }},
        {"LIQENTHALPY", [&] { LIQENTHALPY(2, st.t, st.p, x, 1, partial, hl, lo); }},
        {"VAPENTROPY", [&] { VAPENTROPY(2, st.t, st.p, x, a, b, z, 0, 0, status); }},
        {"LIQENTROPY", [&] { LIQENTROPY(2, st.t, st.p, x, a, b, z, 0, 0, std::vector<int32_t>(2, 0), status); }},
        {"LIQMOLDENS", [&] { LIQMOLDENS(2, st.t, st.p, x, a, status); }},
        {"VAPDENSITY", [&] { streamstate(), VAPDENSITY(1, a, b, c, d, status); }},
        {"LIQDENSITY", [&] { streamstate(), LIQDENSITY(1, a, b, c, d, e, z, status); }},
    };
    for (const auto& [name, call] : calls) {
      const std::string text = stopped(call);
      EXPECT_NE(text.find(std::string(name) + " ASKED FOR AT T ="), std::string::npos) << st.what << ": " << text;
    }
  }
}

TEST_F(DispatcherEntry, EnthalpyOfATableMethodWithoutItsDataEndsTheRun) {
  const std::vector<double> x = {0.5, 0.5};
  double t = 300.0, a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, z = 1.0;
  int32_t status = 0, partial = 0;
  std::vector<double> hl(2);
  LiqEnthalpyOut lo;
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"VAPENTHALPY", [&] { VAPENTHALPY(2, t, 500.0, x, a, b, c, d, z, 1, status, partial, e); }},
      {"LIQENTHALPY", [&] { LIQENTHALPY(2, 300.0, 500.0, x, 1, partial, hl, lo); }},
  };
  for (const auto& [name, call] : calls) {
    const std::string text = stopped(call);
    EXPECT_NE(text.find("METHOD DATA TOO SHORT"), std::string::npos) << name << ": " << text;
  }
}

}  // namespace
