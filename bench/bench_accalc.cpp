// Cost of the activity coefficients of a 10-component liquid by the NRTL and
// UNIQUAC models on the model argument list: ln gamma with temperature
// derivatives, and with the composition derivatives as well, at a cached
// temperature (mode 2) and with the pair parameters recomputed on every
// call (mode 1); and of ln(f/x) by the liquid fugacity route through the
// activity driver (model, vapour pressures, method data copied from core) on
// a built database of the same size.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/tmnrtl.h"
#include "kvalfug/uniquac.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;

struct Liquid {
  std::vector<double> x, rdata, cache, work, lng, dlngt, diag, dlngx;
  std::vector<int32_t> idata;
  kvalfug::ActModel model(int ktderv) {
    kvalfug::ActModel m;
    m.x = x;
    m.t = 330.0;
    m.p = 101.325;
    m.nc = kN;
    m.ktderv = ktderv;
    m.rdata = rdata;
    m.idata = idata;
    m.cache = cache;
    m.work = work;
    m.lng = lng;
    m.dlngt = dlngt;
    m.diag = diag;
    m.dlngx = dlngx;
    return m;
  }
};

// Pair energies spread over -150..450 K, a polar-to-apolar set of sizes.
Liquid liquid(int rlen, int cache_mode) {
  Liquid l;
  const int n2 = kN * kN;
  l.x.resize(kN);
  for (int i = 0; i < kN; ++i) l.x[i] = (1.0 + i) / (kN * (kN + 1) / 2.0);
  l.rdata.assign(rlen, 0.0);
  l.cache.assign(4 * n2 + 1, 0.0);
  l.work.assign(4 * kN, 0.0);
  l.lng.assign(kN, 0.0);
  l.dlngt.assign(kN, 0.0);
  l.diag.assign(kN, 0.0);
  l.dlngx.assign(n2, 0.0);
  l.idata.assign(8 + n2, 0);
  l.idata[4] = cache_mode;
  return l;
}
double pair(int i, int j) { return i == j ? 0.0 : -150.0 + 600.0 * std::fmod(0.37 * (3 * i + 7 * j), 1.0); }

void BM_Nrtl(benchmark::State& state) {
  const int n2 = kN * kN;
  Liquid l = liquid(5 * n2, static_cast<int>(state.range(1)));
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) {
      l.rdata[n2 + j * kN + i] = i == j ? 0.0 : 0.3;
      l.rdata[3 * n2 + j * kN + i] = pair(i, j);
    }
  l.idata[1] = 1;
  const int ktderv = static_cast<int>(state.range(0));
  for (auto _ : state) {
    kvalfug::ActModel m = l.model(ktderv);
    kvalfug::NKNRTL(m);
    benchmark::DoNotOptimize(l.lng.data());
  }
}

void BM_Uniquac(benchmark::State& state) {
  const int n2 = kN * kN;
  Liquid l = liquid(2 * n2 + 3 * kN, static_cast<int>(state.range(1)));
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) l.rdata[j * kN + i] = pair(i, j);
  for (int i = 0; i < kN; ++i) {
    l.rdata[2 * n2 + i] = l.rdata[2 * n2 + kN + i] = 1.4 + 0.3 * i;
    l.rdata[2 * n2 + 2 * kN + i] = 0.92 + 0.45 * i;
  }
  l.idata[1] = 3;
  const int ktderv = static_cast<int>(state.range(0));
  for (auto _ : state) {
    kvalfug::ActModel m = l.model(ktderv);
    kvalfug::NKUNIQ(m);
    benchmark::DoNotOptimize(l.lng.data());
  }
}

// The database: ten components of the component file with their vapour
// pressures, an NRTL set and a UNIQUAC set with the pair energies above.
class Database {
 public:
  Database() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-accalc-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    const char* keys[kN] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "NC5", "NC6"};
    std::string comps, npairs, upairs, r, q;
    for (int i = 0; i < kN; ++i) {
      const std::string k = keys[i], sep = i == 0 ? "" : ", ";
      comps += sep + R"({"id": ")" + k + R"(", "library": ")" + k + R"("})";
      r += sep + "\"" + k + "\": " + std::to_string(0.92 + 0.45 * i);
      q += sep + "\"" + k + "\": " + std::to_string(1.4 + 0.3 * i);
      for (int j = i + 1; j < kN; ++j) {
        const std::string pr = std::string(npairs.empty() ? "" : ", ") + "\"" + k + "/" + keys[j] + "\": [";
        npairs += pr + std::to_string(pair(i, j)) + ", " + std::to_string(pair(j, i)) + ", 0.3]";
        upairs += pr + std::to_string(pair(i, j)) + ", " + std::to_string(pair(j, i)) + "]";
      }
    }
    auto set = [](const std::string& name, int code, const std::string& act) {
      return R"({"name": ")" + name + R"(", "codes": {"1": )" + std::to_string(code) + R"(, "17": 107},
                 "options": {"1": 4}, "method_data": [{"records": [1], "activity": )" +
             act + "}]}";
    };
    const std::string json =
        R"({"name": "ACT", "components": [)" + comps + R"(], "method_sets": [)" +
        set("NRTL", 401, R"({"model": "NRTL", "pairs": {)" + npairs + "}}") + ", " +
        set("UNIQUAC", 403,
            R"({"model": "UNIQUAC", "pairs": {)" + upairs + R"(}, "r": {)" + r + R"(}, "q": {)" + q + "}}") +
        R"(], "correlations": [{"set": 1, "types": [1001], "library": true}]})";
    const std::string db =
        dbbuild::write_database(dbbuild::parse_description(json, src + "/data/components.tsv"), dir_,
                                {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
    const std::string work = dir_ + "/novrk";
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    ok_ = ierr == 0;
  }
  ~Database() {
    if (ok_) PACLOS();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

// Arguments: method set (1 NRTL, 2 UNIQUAC), KOPT (0 values; 1 with temperature derivatives; 101 and the
// composition derivatives).
void BM_Flcalc(benchmark::State& state) {
  static Database db;
  if (!db.ok()) {
    state.SkipWithError("no database");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, static_cast<int32_t>(state.range(0)));
  std::vector<double> x(kN), lnphi(kN);
  for (int i = 0; i < kN; ++i) x[i] = (1.0 + i) / (kN * (kN + 1) / 2.0);
  const std::vector<int32_t> flags(kN, 1);
  const int32_t kopt = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    double z = 0.0;
    int32_t status = 0, numder = 0;
    kvalfug::FLCALC(kN, x, lnphi, 330.0, 101.325, z, kopt, flags, 0, status, numder);
    benchmark::DoNotOptimize(lnphi.data());
  }
}

}  // namespace

BENCHMARK(BM_Flcalc)->Args({1, 0})->Args({1, 1})->Args({1, 101})->Args({2, 0})->Args({2, 1})->Args({2, 101});
// Arguments: KTDERV (1: temperature derivatives; 101: and composition), cache mode.
BENCHMARK(BM_Nrtl)->Args({1, 2})->Args({101, 2})->Args({1, 1})->Args({101, 1});
BENCHMARK(BM_Uniquac)->Args({1, 2})->Args({101, 2})->Args({1, 1})->Args({101, 1});
BENCHMARK_MAIN();
