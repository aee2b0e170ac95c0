// The vapour-liquid-liquid flash on water, ethanol and benzene at 298.15 K
// (the published UNIQUAC set and the DIPPR vapour pressures of
// tests/isoflash/data/water_ethanol_benzene.md, an ideal vapour).
//
// BM_Flas3pThreePhase: the T-P flash with the specific algorithms (option
// 2) of a feed with three phases at 15.80 kPa, per flash, each from a
// stream without a stored split; counter
// over_flasht is its time over the general flash's (option 0) on a
// two-phase feed of the same set at 15.0 kPa. BM_Flas3oSolverShare/0: the
// least-squares stage from an estimate of that answer; solver_share is the
// share of its time outside the K-value calls, kcalc1_calls the K-value
// calls per stage call, kcalc1_us the time of one. BM_Flas3oSolverShare/1:
// the same on water, methane, propane, n-pentane and n-octane with a
// Peng-Robinson set whose liquid-liquid method is its vapour-liquid one
// (library constants and interaction parameters) at 300 K and 1000 kPa,
// where one K-value call costs what an equation of state costs. BM_NonlnCall: the bounded
// least-squares solver as that stage calls it (3 equations, 2 variables,
// checked analytic derivatives) on the answer's ratios; resjac_units is
// the time per call in units of one residual and Jacobian evaluation.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "benchdb.h"
#include "benchflash.h"
#include "isoflash/fl3phase.h"
#include "isoflash/flalgos.h"
#include "isoflash/tpflash.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "numerics/nonln.h"
#include "propmethods/methsets.h"
#include "simdb/runswitches.h"

namespace {

using Vec = std::vector<double>;
using Clock = std::chrono::steady_clock;
const double kT = 298.15;
const Vec kThree{0.30, 0.20, 0.50};
const char* const kPrKeys[5] = {"H2O", "C1", "C3", "NC5", "NC8"};

// A three-phase point of each set: the feed, T (K) and P (kPa).
struct Point {
  Vec feed;
  double t, p;
};
const Point kPoints[2] = {{kThree, kT, 15.80}, {{0.5, 0.2, 0.1, 0.1, 0.1}, 300.0, 1000.0}};

// The database of set `which` (0 UNIQUAC, 1 Peng-Robinson), written and
// opened when another is open or none, with its set selected.
bool open(int which = 0) {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  static int current = -1;
  if (current != which) {
    db.reset();
    current = which;
    const std::string vp = R"(, "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 250.0,
                             "tmax": 510.0)";
    if (which == 1) {
      db = std::make_unique<benchdb::OpenDatabase>("flas3o", R"({"name": "VLPR", "components": [)" +
                                                                  benchdb::components(kPrKeys) + R"(],
        "method_sets": [{"name": "PR-LLE", "codes": {"1": 102, "2": 102},
                         "method_data": [{"records": [1, 2], "eos": "PR"}]}],
        "correlations": [{"set": 1, "types": [1001], "library": true}]})");
    } else {
      db = std::make_unique<benchdb::OpenDatabase>("flas3p", R"({"name": "VLLE", "components": [
      {"id": "H2O", "tc": 647.3, "pc": 22048.321, "zc": 0.2294, "omega": 0.344, "mw": 18.015},
      {"id": "ETOH", "tc": 516.2, "pc": 6383.475, "zc": 0.2484, "omega": 0.635, "mw": 46.069},
      {"id": "BENZENE", "tc": 562.1, "pc": 4893.997, "zc": 0.2712, "omega": 0.212, "mw": 78.114}],
      "method_sets": [{"name": "UNIQUAC-VLLE", "codes": {"1": 403, "2": 403, "17": 107}, "options": {"1": 4, "2": 4},
        "method_data": [{"records": [1, 2], "activity": {"model": "UNIQUAC",
          "pairs": {"H2O/ETOH": [526.02, -318.06], "H2O/BENZENE": [309.64, 1325.1], "ETOH/BENZENE": [-91.532, 302.57]},
          "r": {"H2O": 0.92, "ETOH": 2.1055, "BENZENE": 3.1878}, "q": {"H2O": 1.40, "ETOH": 1.972, "BENZENE": 2.4}}}]}],
      "correlations": [{"type": 1001, "set": 1, "entries": [
        {"component": "H2O", "coefficients": [73.649, -7258.2, -7.3037, 4.1653e-06, 2])" + vp + R"(},
        {"component": "ETOH", "coefficients": [73.304, -7122.3, -7.1424, 2.8853e-06, 2])" + vp + R"(},
        {"component": "BENZENE", "coefficients": [83.107, -6486.2, -9.2194, 6.9844e-06, 2])" + vp + R"(}]}]})");
    }
    if (!db->ok()) return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  return db->ok();
}

// The flash arguments over vectors of their own, from the feed, critical
// temperatures of 600 K.
struct Flash : benchflash::FlashArgs {
  Flash(const Vec& feed, double p, double t = kT) : FlashArgs(feed, feed, feed, Vec(feed.size(), 600.0), t, p) {
    a.kxopt = 1;
    a.gtol = 1e-10;
  }
};

// Seconds per flash of the feed at p with the algorithm option.
double flashseconds(const Vec& feed, double p, int32_t option, int calls) {
  simdb::runswitch(41) = option;
  const auto t0 = Clock::now();
  for (int i = 0; i < calls; ++i) {
    // A cold start: no split of an earlier flash stored for the stream.
    kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
    Flash f(feed, p);
    isoflash::FLASTP(f.a);
    benchmark::DoNotOptimize(f.a.fvapor);
  }
  simdb::runswitch(41) = 0;
  return std::chrono::duration<double>(Clock::now() - t0).count() / calls;
}

void BM_Flas3pThreePhase(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double general = flashseconds(kThree, 15.0, 0, 200);
  double per = 0.0;
  for (auto _ : state) per = flashseconds(kThree, 15.80, 2, 20);
  state.counters["over_flasht"] = per / general;
  state.counters["flasht_us"] = general * 1e6;
}
BENCHMARK(BM_Flas3pThreePhase);

// The three-phase answer, as the T-P flash finds it.
struct Answer {
  Vec y, x1, x2;
  double ty, tx, tz;
};
Answer answer(const Point& q = kPoints[0]) {
  Flash f(q.feed, q.p, q.t);
  simdb::runswitch(41) = 2;
  isoflash::FLASTP(f.a);
  simdb::runswitch(41) = 0;
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const double liquid = 1.0 - f.a.fvapor;
  const auto n = static_cast<std::ptrdiff_t>(q.feed.size());
  return {f.y, Vec(r.x1.begin(), r.x1.begin() + n), Vec(r.x2.begin(), r.x2.begin() + n), f.a.fvapor,
          r.fracl1 * liquid, r.fracl2 * liquid};
}

double g_kseconds = 0.0;
int64_t g_kcalls = 0;
int32_t timedkcalc1(int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k, double t,
                    double p, int32_t option, std::span<int32_t> flags, int32_t kpass) {
  const auto t0 = Clock::now();
  const int32_t status = isoflash::FL3KCALC1(nc, y, x, k, t, p, option, flags, kpass);
  ++g_kcalls;
  g_kseconds += std::chrono::duration<double>(Clock::now() - t0).count();
  return status;
}

void BM_Flas3oSolverShare(benchmark::State& state) {
  const auto which = static_cast<int>(state.range(0));
  if (!open(which)) {
    state.SkipWithError("database not opened");
    return;
  }
  const Point& q = kPoints[which];
  const std::size_t n = q.feed.size();
  const Answer a = answer(q);
  if (!(a.ty > 0.0 && a.tx > 0.0 && a.tz > 0.0)) {
    state.SkipWithError("no three-phase answer");
    return;
  }
  isoflash::FL3K.kcalc1 = timedkcalc1;
  g_kseconds = 0.0;
  g_kcalls = 0;
  int64_t calls = 0;
  double total = 0.0;
  for (auto _ : state) {
    // The estimate: each phase a mixture of 0.7 of the answer and 0.3 of the feed.
    Vec y(n), x(n), z(n), kxy(n), kzy(n), p1(n), p2(n), k1(n), k2(n);
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = 0.7 * a.y[i] + 0.3 * q.feed[i];
      x[i] = 0.7 * a.x1[i] + 0.3 * q.feed[i];
      z[i] = 0.7 * a.x2[i] + 0.3 * q.feed[i];
    }
    std::vector<int32_t> flags(n, 1);
    double ty = a.ty + 0.05, tx = a.tx - 0.05, tz = a.tz;
    int32_t ierr = 0;
    const auto t0 = Clock::now();
    isoflash::FLAS3O({.nc = static_cast<int32_t>(n), .feed = q.feed, .y = y, .x = x, .z = z, .kxy = kxy,
                      .kzy = kzy, .thetay = ty, .thetax = tx, .thetaz = tz, .t = q.t, .p = q.p, .flags = flags,
                      .prev1 = p1, .prev2 = p2, .k1 = k1, .k2 = k2, .ierr = ierr});
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(ierr);
    ++calls;
  }
  isoflash::FL3K = isoflash::Fl3K{};
  state.counters["solver_share"] = 1.0 - g_kseconds / total;
  state.counters["kcalc1_calls"] = static_cast<double>(g_kcalls) / static_cast<double>(calls);
  state.counters["kcalc1_us"] = 1e6 * g_kseconds / static_cast<double>(g_kcalls);
}
BENCHMARK(BM_Flas3oSolverShare)->Arg(0)->Arg(1);

void BM_NonlnCall(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const Answer a = answer();
  Vec r2(3), r3(3);
  for (int i = 0; i < 3; ++i) {
    r2[i] = a.y[i] / a.x1[i];
    r3[i] = a.x2[i] / a.x1[i];
  }
  isoflash::FL3RESDATA = {kThree, r2, r3};
  kvalfug::vllectl(kvalfug::kVllNcres) = 3;
  kvalfug::vllectl(kvalfug::kVllItry) = 3;
  // One residual and Jacobian evaluation.
  constexpr int kEvals = 100000;
  std::array<double, 2> u{0.5, 0.5};
  std::array<double, 3> f{};
  std::array<double, 6> df{};
  auto t0 = Clock::now();
  for (int i = 0; i < kEvals; ++i) {
    int32_t flag = 2;
    isoflash::FL3RESJAC(flag, 3, 2, u, f, df);
    benchmark::DoNotOptimize(df.data());
  }
  const double eval = std::chrono::duration<double>(Clock::now() - t0).count() / kEvals;
  const std::array<double, 2> lo{1e-4, 1e-4}, hi{0.9999, 0.9999};
  int64_t calls = 0;
  t0 = Clock::now();
  for (auto _ : state) {
    std::array<double, 2> x{0.5, 0.5};
    std::array<int32_t, 6> iwork{};
    std::array<double, 42> work{};
    double ssq = 0.0;
    int32_t maxit = 50, ifail = 0;
    numerics::NONLN(3, 2, lo, hi, 3, isoflash::FL3RESJAC, 20, -1, 6, maxit, x, f, ssq, iwork, 6, work, 42, ifail);
    benchmark::DoNotOptimize(x.data());
    ++calls;
  }
  const double per = std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(calls);
  state.counters["resjac_units"] = per / eval;
}
BENCHMARK(BM_NonlnCall);

}  // namespace
