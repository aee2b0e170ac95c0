// Petroleum properties of streams.
//   BM_Spetvp: SPETVP of a 10-component hydrocarbon liquid at 100 F by a
//     Peng-Robinson set, per call, with its KCALC calls per call reported
//     (goal: at most 8 from the Wilson start).
//   BM_StmtbpBuild / BM_StmtbpD86: STMTBP of a 50-component assay, the TBP
//     build alone (kind 1) and the D86 curve (kind 2, method 2) per call
//     (goal: kind 2 at most 3 x the build; no allocation beyond its one
//     integer area).
//   BM_Sperv2 / BM_Flastp: SPERV2 ("D4953") of n-pentane with isopentane
//     per call, with its flashes per call reported, against one FLASTP of
//     the same sample at 100 F, the unit of its cost.
#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "benchdb.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"
#include "streamprops/rvpsim.h"
#include "streamprops/spetvp.h"
#include "streamprops/stmtbp.h"

namespace {

// Measures the cost of stream property routines, partly in time and partly in calls to the
// routines beneath them. The vapour pressure cases build and open a small database for each run of
// the benchmark, select its first method set, and loop over one routine. Work per call is the
// growth of a library-wide counter divided by the iterations, so the counter has to be read after
// the setup and before the loop. The distillation curve cases need no database and run on an assay
// made up in memory.
const char* const kKeys[10] = {"C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6", "NC8", "CO2", "N2"};

// Opens the described database for the life of the object and selects set 1 only if the opening
// succeeded. Callers must test db.ok() before they use any property routine.
struct Db {
  benchdb::OpenDatabase db;
  Db(const char* tag, const std::string& description) : db(tag, description) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (db.ok()) propmethods::THSETSELECT(a, b, c, d, 1);
  }
};

void BM_Spetvp(benchmark::State& state) {
  const Db db("tvp", R"({"name": "TVP", "components": [)" + benchdb::components(kKeys) + R"(],
      "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 2},
                       "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})");
  if (!db.db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  // In the order of kKeys, with the two light gases last; the fractions sum to 1.
  const std::vector<double> z{0.01, 0.04, 0.06, 0.09, 0.12, 0.15, 0.23, 0.295, 0.004, 0.001};
  std::vector<double> y(z.size()), k(z.size());
  int32_t ier = 0;
  double tvp = 0.0;
  // The counter is global and is never reset here, so only its difference over the loop is
  // meaningful.
  const int32_t before = kvalfug::KCALLAREA.calls;
  int64_t calls = 0;
  for (auto _ : state) {
    streamprops::SPETVP(0, 1, 10, streamprops::kRvpT100, z, y, k, ier, tvp);
    benchmark::DoNotOptimize(tvp);
    ++calls;
  }
  // ier holds the outcome of the last call only.
  if (ier != 0) state.SkipWithError("SPETVP did not converge");
  state.counters["kcalc_per_call"] = static_cast<double>(kvalfug::KCALLAREA.calls - before) / static_cast<double>(calls);
  state.counters["tvp_kpa"] = tvp;
}
BENCHMARK(BM_Spetvp);

// A 50-component assay: boiling points from 300 to 790 K, gravities and
// weights rising with them, a bell-shaped distribution.
struct Assay {
  std::vector<double> mw, nbp, sg, z, endv, midv;
  std::vector<int32_t> order;
  std::array<double, 21> curve{}, saved{};
  Assay() {
    for (int i = 0; i < 50; ++i) {
      nbp.push_back(300.0 + 10.0 * i);
      mw.push_back(70.0 + 8.0 * i);
      sg.push_back(0.63 + 0.006 * i);
      // This is 8 - (i - 25)^2 / 100: 1.75 at i = 0, the peak of 8 at i = 25, and 2.24 at i = 49.
      // The amounts stay positive but are not normalised to 1.
      z.push_back(1.0 + (i - 25.0) * (25.0 - i) / 100.0 + 7.0);
    }
    endv.assign(50, 0.0);
    midv.assign(50, 0.0);
    order.resize(50);
    // The order holds component numbers counted from 1, so it runs from 1 to 50, not from 0 to 49.
    std::iota(order.begin(), order.end(), 1);
  }
  // Hands the object's own arrays to STMTBP and returns its status. The same arrays serve every
  // call, so a later call finds whatever the one before left in them.
  int32_t run(int32_t kind) {
    streamprops::StmTbp a{.iflag = 0, .jflag = kind, .nc = 50, .order = order, .mw = mw, .nbp = nbp, .sg = sg,
                          .z = z, .endvol = endv, .midvol = midv, .curve = curve, .saved = saved};
    streamprops::STMTBP(a);
    return a.status;
  }
};

// Shared body of the two curve benchmarks; the assay is made once, outside the timing, and only
// the kind differs between them.
void stmtbp(benchmark::State& state, int32_t kind) {
  Assay a;
  int32_t status = 0;
  for (auto _ : state) {
    status = a.run(kind);
    benchmark::DoNotOptimize(a.curve.data());
  }
  if (status != 0) state.SkipWithError("no curve");
}
void BM_StmtbpBuild(benchmark::State& state) { stmtbp(state, 1); }
void BM_StmtbpD86(benchmark::State& state) { stmtbp(state, 2); }
BENCHMARK(BM_StmtbpBuild);
BENCHMARK(BM_StmtbpD86);

// Three components in the order NC5, IC5, AIR, where AIR borrows nitrogen's library data under a
// component number of its own. The vectors of both benchmarks below must keep this order.
std::string rvpdb() {
  return R"({"name": "RVP", "components": [{"id": "NC5", "library": "NC5"}, {"id": "IC5", "library": "IC5"},
      {"id": "AIR", "library": "N2", "number": 16020010}],
      "correlations": [{"type": 1001, "set": 1, "entries": [
        {"component": "NC5", "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 200, "tmax": 460,
         "coefficients": [78.741, -5420.3, -8.8253, 9.6171e-06, 2]},
        {"component": "IC5", "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 200, "tmax": 460,
         "coefficients": [71.308, -4976.0, -7.7169, 8.7271e-06, 2]},
        {"component": "AIR", "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 200, "tmax": 460,
         "coefficients": [58.282, -1084.1, -8.3144, 0.044127, 1]}]}],
      "method_sets": [{"name": "PR", "codes": {"1": 102, "8": 303, "9": 1},
        "method_data": [{"records": [1], "eos": "PR"},
                        {"records": [8], "liquid_density": {"method": 303, "library": ["NC5", "IC5", "N2"]}}]}],
      "cases": [{"streams": [{"id": "FEED", "temperature": 300.0, "pressure": 200.0, "flow": 1.0,
                              "composition": {"NC5": 0.5, "IC5": 0.5}}]}]})";
}
// AIR is present in the set but has no share in the sample.
const std::vector<double> kSample{0.5, 0.5, 0.0};

void BM_Sperv2(benchmark::State& state) {
  const Db db("rvp", rvpdb());
  if (!db.db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  std::vector<double> y(3), k(3);
  int32_t ier = 0;
  double tvp = 0.0, rvp = 0.0;
  // SPERV2 takes the true vapour pressure as an input, so it is found first. The flash counter is
  // read only afterwards, which keeps any flashes made here out of flashes_per_call.
  streamprops::SPETVP(1, 1, 3, streamprops::kRvpT100, kSample, y, k, ier, tvp);
  const int32_t before = isoflash::nnflst();
  int64_t calls = 0;
  for (auto _ : state) {
    // Cleared before each call so that a code left by SPETVP or by an earlier pass is not carried
    // into SPERV2.
    ier = 0;
    streamprops::SPERV2(5, 1, 1, 3, kSample, tvp, ier, rvp);
    benchmark::DoNotOptimize(rvp);
    ++calls;
  }
  if (ier != 0) state.SkipWithError("SPERV2 failed");
  state.counters["flashes_per_call"] = static_cast<double>(isoflash::nnflst() - before) / static_cast<double>(calls);
  state.counters["rvp_psi"] = rvp;
}
BENCHMARK(BM_Sperv2);

void BM_Flastp(benchmark::State& state) {
  const Db db("rvpflash", rvpdb());
  if (!db.db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  // Critical temperatures in K in the database's order, with nitrogen's 126.2 standing for AIR.
  std::vector<double> x(3), y(3), k(3), xs(3), ys(3), dx(3), dxo(3), dy(3), dyo(3), xk(3), tc{469.7, 460.39, 126.2},
      vr{1.0}, lr{0.0};
  std::vector<int32_t> flags(3, 1);
  int32_t iffail = 0;
  for (auto _ : state) {
    // The argument block is made anew on each pass, so its scalars start from their defaults,
    // while the vectors it refers to are reused. Filling it is part of the measured time, though
    // small beside a flash.
    isoflash::TpFlashArgs f;
    f.ncomp = f.nflash = 3;
    f.flags = flags;
    f.kxopt = 1;
    f.trate = 1.0;
    f.z = kSample;
    f.x = x;
    f.y = y;
    f.k = k;
    f.xstor = xs;
    f.ystor = ys;
    f.dx = dx;
    f.dxold = dxo;
    f.dy = dy;
    f.dyold = dyo;
    f.xkstor = xk;
    f.t = streamprops::kRvpT100;
    f.p = 110.0;
    f.gtol = 1e-5;
    f.steps = {30.0, 0.0};
    f.vaprec = vr;
    f.liqrec = lr;
    f.tc = tc;
    isoflash::FLASTP(f);
    iffail = f.iffail;
    benchmark::DoNotOptimize(f.fvapor);
  }
  // Code 3 and negative codes are accepted as results; any other positive code marks the run as
  // failed. Only the last pass is examined.
  if (iffail > 0 && iffail != 3) state.SkipWithError("flash failed");
}
BENCHMARK(BM_Flastp);

}  // namespace
