// A sour-water speciation that cannot settle. At every pass the carbamate
// constant is multiplied by exp(-s1 - 0.4), s1 being water's per-volume
// value less the volume average of the liquid. A carbamate ion whose stored
// per-volume value is -1e5 lifts s1 by about 180 once carbamate makes a few
// per cent of the liquid; at the next pass the constant has fallen by
// e^-180, no carbamate forms, s1 is 0 again and the constant returns. The
// passes alternate between these two liquids and never settle.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../flashdrv/uflfixture.h"
#include "../propmethods/builtdb.h"
#include "sourdb.h"
#include "datamgr/msgstate.h"
#include "dbbuild/sourwater.h"
#include "flashdrv/uflsh.h"
#include "kvalfug/sourwater.h"
#include "kvalfug/swlayout.h"

namespace {

kvalfug::SwData unsettled() {
  kvalfug::SwData d = dbbuild::sourwater_data();
  d.u[7] = -1e5;  // NH2COO-
  return d;
}

// Two sets of method 510: set 1 with the data above in a block the test
// writes, set 2 with the stored data in the builder's block.
const std::string kDb = sourdb::description(R"([
    {"name": "UNSETTLED", "codes": {"1": 510}, "method_data": [{"records": [1], "block": {}}]}, )" +
                                            sourdb::sourset("STORED", 510) + "]");

// The builder's method 510 block for the components of desc (species at
// positions 2 to 5) with the sour-water data d in place of the stored ones.
dbbuild::BlockDesc sourblock(const dbbuild::DbDesc& desc, const kvalfug::SwData& d) {
  const int nc = static_cast<int>(desc.components.size());
  const dbbuild::BlockSpec built = dbbuild::sourwater_method_data(510, desc.components, {2, 3, 4, 5});
  std::vector<int32_t> ints(built.integer[0].begin(), built.integer[0].begin() + kvalfug::swintshift(nc)), si;
  std::vector<double> reals(built.real[0].begin(), built.real[0].begin() + kvalfug::swrealshift(nc)), sr;
  kvalfug::swdatawrite(d, std::vector<int32_t>{2, 3, 4, 5}, std::vector<int32_t>{1, 2, 3, 4}, si, sr);
  ints.insert(ints.end(), si.begin(), si.end());
  reals.insert(reals.end(), sr.begin(), sr.end());
  dbbuild::BlockDesc b;
  b.integer.count = b.real.count = 1;
  for (std::size_t j = 0; j < ints.size(); ++j) b.integer.values[1][static_cast<int>(j) + 1] = ints[j];
  for (std::size_t j = 0; j < reals.size(); ++j) b.real.values[1][static_cast<int>(j) + 1] = reals[j];
  return b;
}

// K-values of the four species (positions 1 to 4) of liquid x at 333.15 K
// and 200 kPa; the status.
int32_t kvalues(const kvalfug::SwData& d, const std::array<double, 4>& x, std::array<double, 4>& k) {
  const std::array<double, 4> y{0.2, 0.3, 0.3, 0.2};
  const std::array<int32_t, 4> order{1, 2, 3, 4};
  std::array<double, 4> dk{};
  k.fill(-1.0);
  return kvalfug::SWKVAL(d, 333.15, 200.0, x, y, 4, 0, order, order, k, dk, 1);
}

// The products of a T-P flash of a water-rich sour feed with method set
// `set`.
struct Products {
  std::array<float, flashdrv::kVectorWords> v{}, l{}, w{};
  std::array<float, flashdrv::kVectorComps> k{};
  int32_t status = -1;
  bool operator==(const Products&) const = default;
};
Products flash(int32_t set) {
  const ufltest::Products r = ufltest::flash(ufltest::feed(1.0, 333.15, 200.0, {0.1, 0.72, 0.09, 0.06, 0.03}), 1, set);
  return {r.vap, r.liq, r.wat, r.k, r.status};
}

// The speciation gives up after its 100th pass: the K-value evaluation
// fails with status 1, writes no K-value and issues one message
// (1990111203, naming EQPH), and the flash that asks for those K-values
// fails. The process goes on (the limit used to end it) and evaluates and
// flashes with the stored data as before.
TEST(SourWaterUnsettled, SpeciationFailsTheEvaluationAndTheFlashAndTheRunGoesOn) {
  dbbuild::DbDesc desc = dbbuild::parse_description(kDb, builtdb::source("data/components.tsv"));
  desc.methodsets[0].data[0].block = sourblock(desc, unsettled());
  const std::filesystem::path dir = builtdb::temp_folder("swunsettled");
  const std::string db = builtdb::write(desc, (dir / "sour").string());
  // Opened with its message file: the lines carry their texts.
  builtdb::goes_on(db, [&] {
    const auto& msg = datamgr::MSGSTATE;
    const std::array<double, 4> x{0.9, 0.05, 0.03, 0.02};
    std::array<double, 4> k{}, next{};
    int32_t errors = msg.ecount;
    const int32_t status = kvalues(unsettled(), x, k);
    const int32_t passes = kvalfug::EQPHSTATE.count, issued = msg.ecount - errors;
    std::string text;
    for (int i = 0; i < msg.nlines; ++i) text.append(" ").append(msg.lines[i].sv());
    const int32_t again = kvalues(dbbuild::sourwater_data(), x, next);

    const Products before = flash(2);
    errors = msg.ecount;
    const Products failed = flash(1);
    const int32_t flasherrors = msg.ecount - errors;
    const Products after = flash(2);
    std::fprintf(stderr, "evaluation: status %d after %d passes, %d message(s):%s\n", status, passes, issued,
                 text.c_str());
    std::fprintf(stderr, "stored data: status %d, K %g; flashes: status %d, %d (%d error(s)), %d\n", again, next[1],
                 before.status, failed.status, flasherrors, after.status);
    const bool ok = status == 1 && passes == 100 && issued == 1 && k == std::array<double, 4>{-1.0, -1.0, -1.0, -1.0} &&
                    text.find("SPECIATION DID NOT CONVERGE IN 100 ITERATIONS") != std::string::npos &&
                    text.find("EQPH") != std::string::npos && again == 0 && next[1] > 0.0 && before.status == 0 &&
                    failed.status == 1 && flasherrors == 1 && failed.k == Products{}.k && after == before;
    return ok;
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
