// The stream-vector flash UFLSH on the 10-component Peng-Robinson set of
// the K-value benchmark (nitrogen, carbon dioxide, hydrogen sulfide,
// methane to n-hexane and n-octane; the equation's enthalpies and
// entropies over the library's ideal-gas heat capacities), at a two-phase state (300 K, 3000 kPa) and a vapour state
// (450 K, 1000 kPa).
//
// BM_UflshTp: one type 1 flash per iteration. Counters, each from the best
// of five timed runs: flastp_ns the time
// of one T-P flash of the same feed called directly (as the flash driver
// calls it, a cold start), overhead the share of the UFLSH call beyond it
// (the stream slot, the conversions, the phase enthalpies and the
// unpacking), kcalc_units the UFLSH time in units of one K-value call of
// the set, kcalc_ns that unit.
// allocations and flastp_allocations: the heap allocations of one UFLSH
// call and of one such T-P flash, after the first.
// BM_UflshPh and BM_UflshPs: the enthalpy (type 3) and entropy (type 9)
// flashes solving T at the same state, from the enthalpy and entropy of
// the type 1 result; over_tp their time over the type 1 flash, inner the
// isothermal flashes each makes.
// BM_UflshPhNearPure and BM_UflshPsNearPure: the enthalpy and entropy
// flashes of pure propane and of propane with 0.1 % of ethane inside their
// latent-heat jump; inner as above. BM_FracflNearPure: the vapour-fraction
// search between their bubble and dew points (below).
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "access/uomconvert.h"
#include "benchalloc.h"
#include "benchdb.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "flashdrv/fracfl.h"
#include "flashdrv/specentropy.h"
#include "flashdrv/uflsh.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcomp.h"
#include "simdb/srslot.h"

namespace {

const char* const kKeys[10] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};
const std::vector<double> kZ{0.01, 0.02, 0.01, 0.40, 0.09, 0.08, 0.10, 0.10, 0.10, 0.09};

struct State {
  double t, p;
};
const State kStates[2] = {{300.0, 3000.0}, {450.0, 1000.0}};

bool open() {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    db = std::make_unique<benchdb::OpenDatabase>(
        "uflsh", R"({"name": "UF", "components": [)" + benchdb::components(kKeys) + R"(],
        "method_sets": [{"name": "PR", "codes": {"1": 102, "6": 102, "7": 102, "9": 102, "10": 102, "11": 102},
                         "options": {"1": 2, "10": 3, "11": 3},
                         "method_data": [{"records": [1, 6, 7, 9, 10, 11], "eos": "PR", "kij": "library"}]}],
        "correlations": [{"set": 1, "types": [110], "library": true}],
        "cases": [{"streams": [{"id": "FEED", "temperature": 300.0, "pressure": 1000.0, "flow": 1.0,
                                "composition": {"C1": 1.0}}]}]})");
    if (!db->ok()) return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  return db->ok();
}

using Vector = std::vector<float>;
double set5(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 1, 5); }

// The feed vector of 1 kmol/h... of kZ at a state.
Vector feed(const State& s) {
  Vector v(flashdrv::kVectorWords, 0.0f);
  v[0] = static_cast<float>(set5(1.0, 31));
  v[1] = static_cast<float>(set5(s.t, 1));
  v[2] = static_cast<float>(set5(s.p, 4));
  for (std::size_t i = 0; i < kZ.size(); ++i) v[10 + i] = static_cast<float>(v[0] * kZ[i]);
  return v;
}

struct Out {
  Vector vap = Vector(flashdrv::kVectorWords), liq = vap, wat = vap;
  std::vector<float> k = std::vector<float>(flashdrv::kVectorComps);
  int32_t status = -1, inner = 0;
};
void uflsh(const Vector& f, int32_t type, Out& o) {
  flashdrv::uflshset(f.data(), o.vap.data(), o.liq.data(), o.wat.data(), o.k.data(), type, o.status, 1, &o.inner);
}

// Seconds per call of f after a warm-up: the best of five runs of the
// calls, the run least disturbed by other work on the machine; allocs
// (when given) receives the heap allocations of one call after the warm-up.
template <typename F>
double seconds(F f, int calls, int64_t* allocs = nullptr) {
  for (int i = 0; i < calls / 10 + 1; ++i) f();
  if (allocs != nullptr) {
    const int64_t before = benchalloc::count();
    f();
    *allocs = benchalloc::count() - before;
  }
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls);
  }
  return best;
}

// One plain K-value call of the set (the unit of the counters).
double kcalcseconds() {
  std::vector<double> k(10);
  return seconds(
      [&] {
        double zv = 0.0, zl = 0.0;
        int32_t phasesel = 12, pkgstat = 0, status = 0;
        kvalfug::KCALC(10, 10, kZ, kZ, k, 300.0, 3000.0, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
        benchmark::DoNotOptimize(k.data());
      },
      2000);
}

// One T-P flash of the feed as the flash driver makes it; allocs the heap
// allocations of one.
double flastpseconds(const State& s, int64_t& allocs) {
  std::vector<double> z = kZ, x = kZ, y = kZ, k(10), xs(10), ys(10), dx(10), dxo(10), dy(10), dyo(10), xk(10),
                      tc(10), vr{1.0}, lr{0.0};
  std::vector<int32_t> flags(10, 1);
  for (int32_t i = 1; i <= 10; ++i) tc[static_cast<std::size_t>(i - 1)] = propmethods::compconst(propmethods::kCompTc, i);
  return seconds(
      [&] {
        isoflash::TpFlashArgs a;
        a.ncomp = a.nflash = 10;
        a.flags = flags;
        a.kxopt = 1;
        a.itpfix = 1;
        a.trate = 1.0;
        x = y = z;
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
        a.t = s.t;
        a.p = s.p;
        a.gtol = 1e-5;
        a.steps = {30.0, 0.0};
        a.vaprec = vr;
        a.liqrec = lr;
        a.tc = tc;
        isoflash::FLASTP(a);
        benchmark::DoNotOptimize(a.fvapor);
      },
      200, &allocs);
}

void BM_UflshTp(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const State& s = kStates[state.range(0)];
  const Vector f = feed(s);
  Out o;
  uflsh(f, 1, o);
  if (o.status != 0) {
    state.SkipWithError("flash failed");
    return;
  }
  for (auto _ : state) {
    uflsh(f, 1, o);
    benchmark::DoNotOptimize(o.vap.data());
  }
  // The ratios from best runs of each, taken one after the other.
  int64_t allocs = 0, flastpallocs = 0;
  const double per = seconds([&] { uflsh(f, 1, o); }, 100, &allocs);
  const double flastp = flastpseconds(s, flastpallocs), kcalc = kcalcseconds();
  state.counters["allocations"] = static_cast<double>(allocs);
  state.counters["flastp_allocations"] = static_cast<double>(flastpallocs);
  state.counters["flastp_ns"] = flastp * 1e9;
  state.counters["overhead"] = per / flastp - 1.0;
  state.counters["kcalc_units"] = per / kcalc;
  state.counters["kcalc_ns"] = kcalc * 1e9;
  state.counters["vapour_fraction"] = o.vap[0] / f[0];
}
BENCHMARK(BM_UflshTp)->Arg(0)->Arg(1);

// The enthalpy (type 3) or entropy (type 9) flash at a state, against type 1.
void specified(benchmark::State& state, int32_t type) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const State& s = kStates[state.range(0)];
  Vector f = feed(s);
  Out o;
  const double tp = seconds([&] { uflsh(f, 1, o); }, 50);
  f[3] = o.vap[3] + o.liq[3] + o.wat[3];
  // The entropy of the type 1 result: the case's stream flashed alike.
  const int32_t stream = simdb::ISRNO("FEED");
  simdb::SRSET(stream, 0);
  flashdrv::iwd(20) = 1;
  flashdrv::setrv(11, 1.0);
  for (int32_t i = 1; i <= 10; ++i) flashdrv::setcv(flashdrv::Comp::Z, i, kZ[static_cast<std::size_t>(i - 1)]);
  int32_t status = 0;
  flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, s.t, s.p, status);
  simdb::SRSET(stream, 0);
  flashdrv::FLENTROPY(status);
  const float entropy = static_cast<float>(set5(flashdrv::rv(13), 29)) * f[0];
  const auto call = [&] {
    flashdrv::SPECENTROPY = entropy;
    uflsh(f, type, o);
  };
  call();
  if (o.status != 0) {
    state.SkipWithError("flash failed");
    return;
  }
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(o.vap.data());
  }
  state.counters["over_tp"] = seconds(call, 50) / tp;
  state.counters["inner"] = o.inner;
  state.counters["t_error_K"] = accessif::UOMCONVERT(o.vap[1], 1, 5, 1) - s.t;
}
void BM_UflshPh(benchmark::State& state) { specified(state, 3); }
void BM_UflshPs(benchmark::State& state) { specified(state, 9); }
BENCHMARK(BM_UflshPh)->Arg(0)->Arg(1);
BENCHMARK(BM_UflshPs)->Arg(0)->Arg(1);

// The enthalpy flash (type 3) at 500 kPa of pure propane (argument 0) and
// of propane with 0.1 % of ethane (1), whose bubble and dew points lie
// 0.08 K apart, at the middle of the jump of the enthalpy between them; the
// entropy flash (type 9) at the entropy of the state of vapour fraction 0.5.
// Propane at 500 kPa with 0.1 % of ethane (argument 1) or none (0), and
// its bubble and dew points; false (the case skipped) where the database
// does not open or a point fails.
bool nearpureband(benchmark::State& state, Vector& f, Out& bubble, Out& dew) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return false;
  }
  const double ethane = state.range(0) == 0 ? 0.0 : 1e-3;
  f = feed({270.0, 500.0});
  std::fill(f.begin() + 10, f.begin() + 20, 0.0f);
  f[14] = static_cast<float>(f[0] * ethane);
  f[15] = static_cast<float>(f[0] * (1.0 - ethane));
  uflsh(f, 7, bubble);
  uflsh(f, 5, dew);
  if (bubble.status != 0 || dew.status != 0) {
    state.SkipWithError("saturation points failed");
    return false;
  }
  return true;
}

void nearpure(benchmark::State& state, int32_t type) {
  Vector f{};
  Out bubble, dew, o;
  if (!nearpureband(state, f, bubble, dew)) return;
  f[3] = 0.5f * (bubble.vap[3] + bubble.liq[3] + dew.vap[3] + dew.liq[3]);
  if (type == 9) {
    // The case's stream of the same composition at vapour fraction 0.5.
    const int32_t stream = simdb::ISRNO("FEED");
    simdb::SRSET(stream, 0);
    flashdrv::iwd(20) = 1;
    flashdrv::setrv(11, 1.0);
    for (int32_t i = 1; i <= 10; ++i) flashdrv::setcv(flashdrv::Comp::Z, i, f[static_cast<std::size_t>(9 + i)] / f[0]);
    int32_t status = 0;
    flashdrv::CFLASH(stream, 1, 7, 0, 0.5, 0, 0, 230.0, 500.0, status);
    simdb::SRSET(stream, 0);
    if (status == 0) flashdrv::FLENTROPY(status);
    if (status != 0) {
      state.SkipWithError("entropy of the state failed");
      return;
    }
    flashdrv::SPECENTROPY = static_cast<float>(set5(flashdrv::rv(13), 29)) * f[0];
  }
  const float entropy = flashdrv::SPECENTROPY;
  const auto call = [&] {
    flashdrv::SPECENTROPY = entropy;
    uflsh(f, type, o);
  };
  call();
  if (o.status != 0) {
    state.SkipWithError("flash failed");
    return;
  }
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(o.vap.data());
  }
  state.counters["inner"] = o.inner;
  state.counters["vapour_fraction"] = o.vap[0] / f[0];
}
void BM_UflshPhNearPure(benchmark::State& state) { nearpure(state, 3); }
void BM_UflshPsNearPure(benchmark::State& state) { nearpure(state, 9); }
BENCHMARK(BM_UflshPhNearPure)->Arg(0)->Arg(1);
BENCHMARK(BM_UflshPsNearPure)->Arg(0)->Arg(1);

// The vapour-fraction search of VFLASH type 12 (Fracfl) for a fraction of
// 0.5 to 1e-6 between the bubble and dew points of propane with 0.1 % of
// ethane at 500 kPa (argument 1; 0: pure propane); trials the adiabatic
// flashes it makes.
void BM_FracflNearPure(benchmark::State& state) {
  Vector f{};
  Out bubble, dew, o;
  if (!nearpureband(state, f, bubble, dew)) return;
  const double hlow = (static_cast<double>(bubble.vap[3]) + bubble.liq[3] + bubble.wat[3]) * 1.0e6;
  const double hhigh = (static_cast<double>(dew.vap[3]) + dew.liq[3] + dew.wat[3]) * 1.0e6;
  int32_t status = 0, trials = 0;
  const auto call = [&] {
    Vector g = f;
    flashdrv::Fracfl(0, 0.5, 50, 1e-6, hlow, hhigh, true, g.data(), o.vap.data(), o.liq.data(), o.wat.data(),
                     o.k.data(), status, &trials);
  };
  call();
  if (status != 0) {
    state.SkipWithError("search failed");
    return;
  }
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(o.vap.data());
  }
  state.counters["trials"] = trials;
  state.counters["vapour_fraction"] = o.vap[0] / f[0];
}
BENCHMARK(BM_FracflNearPure)->Arg(0)->Arg(1);

}  // namespace
