// Cost of ln phi of a 10-component natural-gas-like vapour per call for the
// pair-parameter (110), corresponding-states pair-rule (204), virial (210),
// Hayden-O'Connell (115) and dimerisation (123) methods, on method data the
// builder writes from the published tables; values only and with the
// temperature derivatives.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/pairvirialdata.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/pairmethod.h"
#include "propmethods/virialpc.h"
#include "simdb/flashtol.h"

namespace {

// Times five ln phi kernels directly, each on the same 10-component vapour at one temperature and
// pressure, with no database opened. data_of turns a method code into the flat array of reals the
// builder would store for that method. Each benchmark cuts the array into the blocks its kernel
// expects, allocates outputs and work areas, and then loops over the kernel call alone. The
// dimerisation case instead fills its constants by hand.
constexpr int kN = 10;
const std::vector<std::string> kKeys = {"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5"};
// Mole fractions in the order of kKeys, summing to 1; a change to one list must be carried into
// the other, and the sizes below follow kN.
const std::vector<double> kY = {0.02, 0.03, 0.01, 0.70, 0.10, 0.06, 0.03, 0.02, 0.02, 0.01};
constexpr double kT = 300.0, kP = 3000.0;

// Builds a one-set description in memory, parses it against the source tree's component table, and
// returns the first real record by value. The set's own code 101 is only a carrier: the requested
// code sits in the method block, and the kernels are called directly. An empty result throws from
// at(0).
std::vector<double> data_of(int code) {
  std::string comps, keys;
  for (const std::string& k : kKeys) {
    comps += std::string(comps.empty() ? "" : ", ") + R"({"id": ")" + k + R"(", "library": ")" + k + "\"}";
    keys += std::string(keys.empty() ? "" : ", ") + "\"" + k + "\"";
  }
  const dbbuild::DbDesc d = dbbuild::parse_description(R"({"components": [)" + comps +
                                                           R"(], "method_sets": [{"name": "M", "codes": {"1": 101},
          "method_data": [{"records": [1], "method": {"code": )" +
                                                           std::to_string(code) + R"(, "keys": [)" + keys + "]}}]}]}",
                                                       std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv");
  return dbbuild::pairvirial_method_data(d.methodsets[0].data[0].method, d.components, d.methodsdir).real.at(0);
}

void BM_Bwrs(benchmark::State& state) {
  const std::vector<double> r = data_of(110);
  // The spans look into r, so r must outlive the loop. With kN = 10 the cuts are nb = 45 unlike
  // pairs at offset 0, then three blocks of m = 110 at 45, 155 and 265, which needs at least 375
  // reals.
  const std::span<const double> all(r);
  const std::size_t nb = kN * (kN - 1) / 2, m = 11 * kN;
  const propmethods::PairData data{all.first(nb), all.subspan(nb, m), all.subspan(nb + m, m),
                                   all.subspan(nb + 2 * m, m)};
  std::vector<double> lnphi(kN), dl(kN);
  const std::vector<int32_t> flags(kN, 1);
  propmethods::PairOut out;
  out.lnphi = lnphi;
  // The derivative buffer is attached for both arguments, so the two timings differ only in the
  // flag passed to the kernel.
  out.dlnphidt = dl;
  for (auto _ : state) {
    propmethods::PAIRMETHOD(kY, kN, 1, 1, static_cast<int32_t>(state.range(0)), flags, kT, kP, data, out);
    benchmark::DoNotOptimize(lnphi.data());
  }
}
BENCHMARK(BM_Bwrs)->Arg(0)->Arg(1);

void BM_CorrespondingStates(benchmark::State& state) {
  // Run once before the loop, so its cost stays out of the timing.
  simdb::FLASHTOLINIT();
  const std::vector<double> r = data_of(204);
  const std::span<const double> all(r);
  std::array<double, 2> z{};
  std::vector<double> lnphi(kN), dl(kN);
  propmethods::CsMixOut out;
  out.z = z;
  out.lnphi = lnphi;
  out.dlnphidt = dl;
  int32_t status = 0;
  for (auto _ : state) {
    propmethods::CSMIXMETHOD(kN, 6, 0, static_cast<int32_t>(state.range(0)), 1, 1, status, kP, kT, kY,
                             {all.first(24), all.subspan(24, 40), all.subspan(64, 50), all.subspan(114)}, 204, out);
    benchmark::DoNotOptimize(lnphi.data());
  }
}
BENCHMARK(BM_CorrespondingStates)->Arg(0)->Arg(1);

void BM_Virial(benchmark::State& state) {
  const std::vector<double> r = data_of(210);
  const std::span<const double> s(r);
  const propmethods::VirialData d{s.subspan(0, kN),      s.subspan(kN, kN),     s.subspan(2 * kN, kN),
                                  s.subspan(3 * kN, kN), s.subspan(4 * kN, kN), s.subspan(5 * kN, kN)};
  // 55 = 10 * 11 / 2, the pairs with the diagonal included, unlike the 45 unlike pairs of BM_Bwrs.
  std::vector<double> lnphi(kN), dl(kN), b(55), db(55), d2b(55);
  double z = 0, dz = 0;
  for (auto _ : state) {
    propmethods::VIRIALFV(d, kY, kN, kP, kT, lnphi, dl, z, dz, b, db, d2b);
    benchmark::DoNotOptimize(lnphi.data());
  }
}
BENCHMARK(BM_Virial);

void BM_HaydenOConnell(benchmark::State& state) {
  const std::vector<double> r = data_of(115);
  std::vector<double> lnphi(kN), dl(kN), parea(7 * 55 + kN), work(7 * 55 + 6 * kN);
  kvalfug::VirHocOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dl;
  for (auto _ : state) {
    kvalfug::TMVIRHOC(r, static_cast<int32_t>(state.range(0)), 9, kN, kP, kT, kY, out, parea, work);
    benchmark::DoNotOptimize(lnphi.data());
  }
}
// Here 1 asks for values only and 2 adds the temperature derivatives, where the benchmarks above
// use 0 and 1.
BENCHMARK(BM_HaydenOConnell)->Arg(1)->Arg(2);

void BM_Dimerisation(benchmark::State& state) {
  // Illustrative constants: every component self-dimerises weakly (log10 K(1/kPa) = -9 + 1500/T), cross
  // pairs from the pure ones: the general Newton solution.
  std::vector<double> a(55, 0.0), b(55, 0.0);
  // Writes only the diagonal of a triangle packed by rows: p goes 0, 10, 19, 27 and so on to 54,
  // the last of the 55 places. Cross pairs keep 0. At 300 K each diagonal entry gives log10 K = -9
  // + 1500/300 = -4.
  for (int i = 1, p = 0; i <= kN; ++i) {
    a[static_cast<std::size_t>(p)] = -9.0;
    b[static_cast<std::size_t>(p)] = 1500.0;
    p += kN - i + 1;
  }
  std::vector<double> lnphi(kN), dl(kN), w(55 + 4 * kN + kN * kN);
  std::vector<int32_t> iw(2 * kN);
  kvalfug::DimerOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dl;
  for (auto _ : state) {
    kvalfug::TMDIMER(kT, kP, 2, kN, kY, iw, w, a, b, static_cast<int32_t>(state.range(0)), out);
    benchmark::DoNotOptimize(lnphi.data());
  }
}
BENCHMARK(BM_Dimerisation)->Arg(1)->Arg(2);

}  // namespace
