// The flash with free water as a third phase against the general flash on
// the sample gas plant's free-water Peng-Robinson set (well 1's feed at its
// inlet, its water raised or lowered), at a point of each of the regions
// vapour + hydrocarbon liquid (2, the water dissolved), vapour +
// hydrocarbon liquid + water (3) and hydrocarbon liquid + water (6).
//
// BM_Fls3w1OverFlasht/<region>: the T-P flash with the specific algorithms
// (option 2, which sends these feeds to the free-water flash) per flash,
// cold-started; over_flasht is its processor time over the general flash's (option
// 0) on the same point, kcalc_fls3w1 and kcalc_flasht the K-value calls per
// flash of each, kept_fls3w1 and kept_flasht those of them that kept the
// liquid side of the call before, failed the flashes that did not succeed.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "benchdb.h"
#include "benchflash.h"
#include "isoflash/flalgos.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcomp.h"
#include "simdb/runswitches.h"

namespace {

using Vec = std::vector<double>;

// The thread's processor time in seconds: the machine may be shared, so
// the ratios are taken on processor time rather than on the wall clock.
double cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Well 1 at the inlet: N2 CO2 H2S H2O C1 C2 C3 IC4 NC4 IC5 NC5 NC6 C7+.
const Vec kWell{0.01121442, 0.02368514, 0.00991928, 0.0108781,  0.77717615,
                0.07839054, 0.03672278, 0.01028614, 0.01260505, 0.00644022,
                0.00522858, 0.00611313, 0.01134046};
constexpr std::size_t kW = 3, kN = 13;

bool open() {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    db = std::make_unique<benchdb::OpenDatabase>("fls3w1",
                                                 benchdb::sample("gasplant"));
    if (!db->ok())
      return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  return db->ok();
}

struct Point {
  double zw, t, p; // water fraction, K, kPa
};
Point point(int64_t region) {
  if (region == 2)
    return {1e-5, 330.0, 2000.0};
  if (region == 6)
    return {0.2, 250.0, 40000.0};
  return {0.0108781, 303.57, 7432.0};
}

// The well's feed at the water fraction of q, and the components' critical
// temperatures.
Vec wellfeed(const Point &q) {
  Vec z(kN);
  for (std::size_t i = 0; i < kN; ++i)
    z[i] = i == kW ? q.zw : kWell[i] * (1.0 - q.zw) / (1.0 - kWell[kW]);
  return z;
}
Vec criticals() {
  Vec tc(kN);
  for (std::size_t i = 0; i < kN; ++i)
    tc[i] = propmethods::compconst(propmethods::kCompTc,
                                   static_cast<int32_t>(i + 1));
  return tc;
}

// The flash arguments over vectors of their own, with the step vectors.
struct Flash : benchflash::FlashArgs {
  Vec dx = Vec(kN), dxo = dx, dy = dx, dyo = dx;
  explicit Flash(const Point &q)
      : FlashArgs(wellfeed(q), wellfeed(q), wellfeed(q), criticals(), q.t,
                  q.p) {
    a.dx = dx;
    a.dxold = dxo;
    a.dy = dy;
    a.dyold = dyo;
    a.ieos = 1;
    a.kxopt = 1;
    a.gtol = 1e-10;
    a.zwater = q.zw;
  }
};

int64_t g_kcalls = 0, g_kept = 0;
void countedkcalc(int32_t ncv, int32_t nc, std::span<const double> y,
                  std::span<const double> x, std::span<double> k, double t,
                  double p, double &zv, double &zl, int32_t &phasesel,
                  int32_t kderiv, int32_t koption, int32_t &pkgstat,
                  int32_t arg14, int32_t &status) {
  g_kept += phasesel / 100 % 10 != 0 ? 1 : 0;
  kvalfug::KCALC(ncv, nc, y, x, k, t, p, zv, zl, phasesel, kderiv, koption,
                 pkgstat, arg14, status);
  ++g_kcalls;
}

struct Run {
  double seconds = 0.0, kcalls = 0.0, kept = 0.0;
  int64_t failed = 0;
};

// Seconds and K-value calls per flash of the point with the algorithm option.
Run flashes(const Point &q, int32_t option, int count) {
  simdb::runswitch(41) = option;
  isoflash::FLALGOS.kcalc = countedkcalc;
  g_kcalls = g_kept = 0;
  Run r;
  const double t0 = cpu();
  for (int i = 0; i < count; ++i) {
    Flash f(q);
    isoflash::FLASTP(f.a);
    r.failed += f.a.iffail != 0 ? 1 : 0;
    benchmark::DoNotOptimize(f.a.fvapor);
  }
  r.seconds = (cpu() - t0) / count;
  r.kcalls = static_cast<double>(g_kcalls) / count;
  r.kept = static_cast<double>(g_kept) / count;
  isoflash::FLALGOS = isoflash::FlAlgos{};
  simdb::runswitch(41) = 0;
  return r;
}

void BM_Fls3w1OverFlasht(benchmark::State &state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const Point q = point(state.range(0));
  const Run general = flashes(q, 0, 100);
  Run own;
  for (auto _ : state)
    own = flashes(q, 2, 20);
  state.counters["over_flasht"] = own.seconds / general.seconds;
  state.counters["flash_us"] = own.seconds * 1e6;
  state.counters["flasht_us"] = general.seconds * 1e6;
  state.counters["kcalc_fls3w1"] = own.kcalls;
  state.counters["kcalc_flasht"] = general.kcalls;
  state.counters["kept_fls3w1"] = own.kept;
  state.counters["kept_flasht"] = general.kept;
  state.counters["failed"] = static_cast<double>(own.failed + general.failed);
}
BENCHMARK(BM_Fls3w1OverFlasht)->Arg(2)->Arg(3)->Arg(6);

} // namespace
