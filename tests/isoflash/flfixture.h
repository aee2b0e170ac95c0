// Test support for the T-P flash and the general flash: a database the
// builder writes once per program with one method set per route (plain
// Peng-Robinson, with free water, with a liquid-liquid method equal to or
// different from the vapour-liquid one, ideal K with a liquid-liquid
// method, the polymer option texts, a polymer method), opened for each
// test; the flash arguments over vectors of their own; algorithms that
// record their calls in place of the library's; the debug unit read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "datamgr/msgstate.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/flalgos.h"
#include "isoflash/flwork.h"
#include "isoflash/tpflash.h"
#include "mevlon511.h"
#include "platform/units.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"
#include "simdb/runswitches.h"

namespace fltest {

using isoflash::FLALGOS;
using isoflash::TpFlashArgs;

// Method sets of the database, by number.
enum Set : int32_t { kPr = 1, kPrWater, kPrLle, kPrLle124, kIdealLle, kPolysyh, kNopolysyh, kHsc, kIdeal };

// Components: C1, NC5, water, NC8; water is component 3.
inline constexpr int32_t kWater = 3;

inline std::string description() {
  const std::string pr = R"("method_data": [{"records": [1, 2], "eos": "PR"}])";
  const auto set = [&](const std::string& name, const std::string& codes, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "codes": )" + codes + ", " + extra + pr + "}";
  };
  return R"({"name": "FL", "components": [{"id": "C1", "library": "C1"}, {"id": "NC5", "library": "NC5"},
             {"id": "WATER", "library": "H2O"}, {"id": "NC8", "library": "NC8"}],
             "method_sets": [)" +
         set("PR", R"({"1": 102})") + ", " +
         set("PR-FW", R"({"1": 102})", R"("options": {"1": 100000}, "set_options": {"1": 3}, )") + ", " +
         set("PR-LLE", R"({"1": 102, "2": 102})") + ", " + set("PR-LLE124", R"({"1": 102, "2": 124})") + ", " +
         set("IDEAL-LLE", R"({"1": 1, "2": 102})", R"("incomplete": true, )") + ", " + set("POLYSYH", R"({"1": 102})") + ", " +
         set("NOPOLYSYH", R"({"1": 125})") + ", " + set("HSC", R"({"1": 125})") + ", " +
         set("IDEAL", R"({"1": 1})", R"("incomplete": true, )") + R"(],
             "cases": [{"streams": [{"id": "FEED", "temperature": 300.0, "pressure": 1000.0, "flow": 1.0,
                                     "composition": {"C1": 0.1, "NC5": 0.2, "WATER": 0.3, "NC8": 0.4}}]}]})";
}

// The flash arguments over vectors of their own.
struct Flash {
  std::vector<double> z, x, y, k, xs, ys, dx, dxo, dy, dyo, xk, tc, vr{0.0}, lr{0.0};
  std::vector<int32_t> flags;
  TpFlashArgs a;
  explicit Flash(std::vector<double> feed, double t = 300.0, double p = 1000.0) : z(std::move(feed)) {
    const std::size_t n = z.size();
    for (auto* v : {&x, &y, &k, &xs, &ys, &dx, &dxo, &dy, &dyo, &xk}) v->assign(n, 0.0);
    tc.assign(n, 500.0);
    flags.assign(n, 1);
    a.unit = 61;
    a.msgunit = 62;
    a.ncomp = a.nflash = static_cast<int32_t>(n);
    a.flags = flags;
    a.z = z;
    a.x = x;
    a.y = y;
    a.k = k;
    a.xstor = xs;
    a.ystor = ys;
    a.dx = dx;
    a.dxold = dxo;
    a.dy = dy;
    a.dyold = dyo;
    a.xkstor = xk;
    a.t = t;
    a.p = p;
    a.trate = 1.0;
    a.steps = {30.0, 0.0};
    a.vaprec = vr;
    a.liqrec = lr;
    a.tc = tc;
  }
  Flash(const Flash&) = delete;
};

// What the recording algorithms saw and what they answer.
struct Spy {
  std::vector<std::string> calls;
  std::map<std::string, int32_t> iffail;                     // the IFFAIL each answers (0 unless given)
  std::function<void(TpFlashArgs&, const std::string&)> act;  // what each also does, when given
  int32_t answer(TpFlashArgs& a, const std::string& name) {
    calls.push_back(name);
    a.iffail = iffail.count(name) ? iffail[name] : 0;
    if (act) act(a, name);
    return a.iffail;
  }
};
inline Spy SPY;

// Puts recording routines in place of the algorithms; flasht false keeps
// the library's general flash (its K/R scheme is recorded instead).
inline void spyon(bool flasht) {
  FLALGOS = isoflash::FlAlgos{};
  if (flasht) FLALGOS.flasht = [](TpFlashArgs& a) { SPY.answer(a, "FLASHT"); };
  FLALGOS.krscheme = [](TpFlashArgs& a) { SPY.answer(a, "KR"); };
  FLALGOS.flashn = [](TpFlashArgs& a, int32_t) { SPY.answer(a, "FLASHN"); };
  FLALGOS.flashc = [](TpFlashArgs& a, int32_t) { SPY.answer(a, "FLASHC"); };
  FLALGOS.fls3w1 = [](TpFlashArgs& a, int32_t) { SPY.answer(a, "FLS3W1"); };
  FLALGOS.flas3p = [](TpFlashArgs& a, int32_t) { SPY.answer(a, "FLAS3P"); };
  FLALGOS.flasgb = [](TpFlashArgs& a, int32_t) { SPY.answer(a, "FLASGB"); };
  FLALGOS.exitcheck = [](const TpFlashArgs&) { return false; };  // the recorded answers are no equation's
  FLALGOS.flashp = [](TpFlashArgs& a, std::span<double> s) {
    SPY.answer(a, "FLASHP");
    EXPECT_EQ(s.size(), 4 * static_cast<std::size_t>(a.nflash));  // four vectors of the component count
  };
  FLALGOS.flllstart = [](TpFlashArgs& a, const isoflash::FlLlStartCall&) { SPY.answer(a, "FLLLSTART"); };
  FLALGOS.flsdif = [](const isoflash::FlsDifCall& c) { SPY.calls.push_back("FLSDIF" + std::to_string(c.pass)); };
  FLALGOS.edlfls = [](TpFlashArgs& a, int32_t& status) { status = SPY.answer(a, "EDLFLS"); };
}

// A fixture: the database open with a set selected, the flash cells as an
// open leaves them, the debug unit open on a file, the algorithms recorded.
class FlashTest : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("flastp");
    db = builtdb::write(description(), dir.string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

  std::filesystem::path trace;
  void SetUp() override {
    builtdb::open(db);
    select(kPr);
    SPY = Spy{};
    spyon(true);
    trace = dir / ("unit" + std::to_string(::getpid()));
    ASSERT_EQ(platform::open_sequential(61, trace.string(), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
  }
  void TearDown() override {
    FLALGOS = isoflash::FlAlgos{};
    platform::close_unit(61, false);
    for (int k = 1; k <= 100; ++k) simdb::runswitch(k) = 0;
    PACLOS();
  }
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
  }
  // The lines written to the debug unit so far.
  std::vector<std::string> lines() {
    platform::close_unit(61, true);
    std::ifstream in(trace);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    int error = 0;
    platform::create_empty(trace.string(), error);
    platform::open_sequential(61, trace.string(), platform::FileStatus::Unknown, platform::FileForm::Formatted,
                              false);
    return out;
  }
  static int count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

}  // namespace fltest
