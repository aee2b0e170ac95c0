// The fixed-fraction flash on a 10-component Peng-Robinson set (nitrogen,
// carbon dioxide, hydrogen sulfide, methane to n-hexane and n-octane, feed
// of the T-P flash benchmark): bubble and dew temperatures and pressures
// per stream-vector flash call (types 7, 5, 6, 4) started 20 K or 20 %
// away from the answer on the two-phase side, each beside a type-1 flash
// at the answer's state timed in the same loop (counter tp_ratio: the
// point's time over the T-P flash's) with the K-value calls per point
// (kcalc_calls; the caller's start skips the Wilson estimate); FLASHR
// called directly from the Wilson estimate (the fast route); and the
// general search forced, with its isothermal flashes per call.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "access/uomconvert.h"
#include "benchdb.h"
#include "flashdrv/flashr.h"
#include "flashdrv/uflsh.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcomp.h"
#include "simdb/runswitches.h"

namespace {

const char* const kKeys[10] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};
const std::vector<double> kZ{0.01, 0.02, 0.01, 0.40, 0.09, 0.08, 0.10, 0.10, 0.10, 0.09};

bool open() {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    db = std::make_unique<benchdb::OpenDatabase>(
        "flashr", R"({"name": "FR", "components": [)" + benchdb::components(kKeys) + R"(],
        "correlations": [{"set": 1, "types": [110], "library": true}],
        "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 102},
                         "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})");
    if (!db->ok()) return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  return db->ok();
}

using Vector = std::array<float, flashdrv::kVectorWords>;

double toset5(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 1, 5); }
double fromset5(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 5, 1); }

// A feed vector in unit set 5 from internal T (K) and P (kPa), rate 1.
Vector feed(double t, double p) {
  Vector v{};
  v[0] = static_cast<float>(toset5(1.0, 31));
  v[1] = static_cast<float>(toset5(t, 1));
  v[2] = static_cast<float>(toset5(p, 4));
  for (std::size_t i = 0; i < kZ.size(); ++i) v[10 + i] = static_cast<float>(v[0] * kZ[i]);
  return v;
}

struct Out {
  Vector v{}, l{}, w{};
  std::array<float, flashdrv::kVectorComps> k{};
  int32_t status = 0;
};

Out uflsh(const Vector& f, int32_t type) {
  Out o;
  flashdrv::uflshset(f.data(), o.v.data(), o.l.data(), o.w.data(), o.k.data(), type, o.status, 1);
  return o;
}

// One point: the type's answer from a first call, then repeated calls from
// 20 K (T) or 20 % (P) on the two-phase side, each followed by a T-P flash
// at the answer.
void BM_Point(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const auto type = static_cast<int32_t>(state.range(0));
  const bool dew = type == 4 || type == 5, bypressure = type == 4 || type == 6;
  const double t0 = 300.0, p0 = 2000.0;
  const Out first = uflsh(feed(t0, p0), type);
  if (first.status != 0) {
    state.SkipWithError("the point was not found");
    return;
  }
  const double t = fromset5(first.v[1], 1), p = fromset5(first.v[2], 4);
  const double side = dew ? 1.0 : -1.0;
  const Vector start = bypressure ? feed(t, p * (1.0 + 0.2 * side)) : feed(t - 20.0 * side, p);
  const Vector at = feed(t, p);
  double point = 0.0, tp = 0.0;
  int64_t calls = 0, kcalls = 0;
  for (auto _ : state) {
    const int32_t k0 = kvalfug::KCALLAREA.calls;
    const auto a = std::chrono::steady_clock::now();
    const Out o = uflsh(start, type);
    const auto b = std::chrono::steady_clock::now();
    kcalls += kvalfug::KCALLAREA.calls - k0;
    const Out q = uflsh(at, 1);
    const auto c = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(o.status + q.status);
    point += std::chrono::duration<double>(b - a).count();
    tp += std::chrono::duration<double>(c - b).count();
    ++calls;
  }
  state.counters["tp_ratio"] = point / tp;
  state.counters["kcalc_calls"] = static_cast<double>(kcalls) / static_cast<double>(calls);
  state.counters["point_us"] = 1e6 * point / static_cast<double>(calls);
}
BENCHMARK(BM_Point)->Arg(7)->Arg(5)->Arg(6)->Arg(4);

// FLASHR itself on the feed: bubble or dew (range 0: 0 bubble, 1 dew)
// temperature at 2000 kPa from the Wilson estimate; with range 1 set the
// general search is forced and gets the isothermal flash's arguments.
void BM_Flashr(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const bool dew = state.range(0) == 1, search = state.range(1) == 1;
  std::vector<double> tc(10), pc(10), om(10), k(10, 1.0), xs(10), ys(10), xk(10), vr{1.0}, lr{0.0};
  std::vector<int32_t> flags(10, 1);
  for (int32_t i = 1; i <= 10; ++i) {
    tc[static_cast<std::size_t>(i - 1)] = propmethods::compconst(propmethods::kCompTc, i);
    pc[static_cast<std::size_t>(i - 1)] = propmethods::compconst(propmethods::kCompPc, i);
    om[static_cast<std::size_t>(i - 1)] = propmethods::compconst(propmethods::kCompOmega, i);
  }
  simdb::runswitch(flashdrv::kForceSearchWord) = search ? 1 : 0;
  int64_t calls = 0, kcalls = 0, flashes = 0, failed = 0;
  for (auto _ : state) {
    std::vector<double> z = kZ, x(10), y(10);
    isoflash::TpFlashArgs proto;
    proto.ncomp = proto.nflash = 10;
    proto.flags = flags;
    proto.trate = 1.0;
    proto.xstor = xs;
    proto.ystor = ys;
    proto.xkstor = xk;
    proto.vaprec = vr;
    proto.liqrec = lr;
    proto.tc = tc;
    proto.ieos = 1;
    flashdrv::FlashRArgs r;
    r.ncl = r.ncv = 10;
    r.ieos = 1;
    r.itpfix = 1;
    r.ifixlw = 2;
    r.specopt = dew ? 104 : 103;
    r.z = z;
    r.x = x;
    r.y = y;
    r.k = k;
    r.t = 300.0;
    r.p = 2000.0;
    r.fvapor = dew ? 1.0 : 0.0;
    r.ftotlq = r.fliqhc = dew ? 0.0 : 1.0;
    r.tc = tc;
    r.pc = pc;
    r.omega = om;
    r.flash = &proto;
    const int32_t k0 = kvalfug::KCALLAREA.calls;
    flashdrv::FLASHR(r);
    kcalls += kvalfug::KCALLAREA.calls - k0;
    flashes += r.inner;
    failed += r.iffail != 0 ? 1 : 0;
    ++calls;
  }
  simdb::runswitch(flashdrv::kForceSearchWord) = 0;
  const auto per = [calls](int64_t n) { return static_cast<double>(n) / static_cast<double>(calls); };
  state.counters["kcalc_calls"] = per(kcalls);
  state.counters["tp_flashes"] = per(flashes);
  state.counters["failed"] = per(failed);
}
BENCHMARK(BM_Flashr)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

}  // namespace
