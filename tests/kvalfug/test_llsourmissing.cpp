// The sour-water method as the liquid-liquid K method with a stored block
// that holds no sour-water data, or a slot count outside 4 to 20: the
// two-liquid distribution fails the evaluation with one line, the flash
// with it, and the run goes on (the data were read unchecked and the
// process ended at the export with no report).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../flashdrv/uflfixture.h"
#include "../propmethods/builtdb.h"
#include "access/msgsink.h"
#include "dbbuild/sourwater.h"
#include "kvalfug/swlayout.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"

namespace {

std::vector<std::string> lines;
void keep(std::string_view line) { lines.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1)); }

// Methane, the four sour species (positions 2 to 5) and n-octane, whose
// water and octane liquids split; one set per case, each with
// Peng-Robinson for the vapour-liquid K-values and method 510 for the
// liquid-liquid ones.
constexpr int kSets = 3;
const std::string kDb = R"({"name": "LLSOUR", "components": [
    {"id": "METHANE", "library": "C1"}, {"id": "WATER", "library": "H2O"},
    {"id": "AMMONIA", "mw": 17.031, "tc": 405.6, "pc": 11277.47, "omega": 0.25},
    {"id": "CO2", "library": "CO2"}, {"id": "H2S", "library": "H2S"}, {"id": "NC8", "library": "NC8"}],
  "method_sets": [)" + [] {
  std::string sets;
  for (int s = 1; s <= kSets; ++s) {
    sets += std::string(s > 1 ? ", " : "") + R"({"name": "SET)" + std::to_string(s) +
            R"(", "codes": {"1": 102, "2": 510},
       "method_data": [{"records": [1], "eos": "PR"}, {"records": [2], "block": {}}]})";
  }
  return sets;
}() + "]}";

// The builder's method 510 block with its slot count word set to ns; ns 0
// keeps only the equation-of-state data in front of the sour-water data.
dbbuild::BlockDesc block(const dbbuild::DbDesc& desc, int32_t ns) {
  const int nc = static_cast<int>(desc.components.size());
  const dbbuild::BlockSpec built = dbbuild::sourwater_method_data(510, desc.components, {2, 3, 4, 5});
  std::vector<int32_t> ints = built.integer[0];
  std::vector<double> reals = built.real[0];
  ints[static_cast<std::size_t>(kvalfug::swintshift(nc))] = ns;
  if (ns == 0) {
    ints.resize(static_cast<std::size_t>(kvalfug::swintshift(nc)) + 1);
    reals.resize(static_cast<std::size_t>(kvalfug::swrealshift(nc)));
  }
  dbbuild::BlockDesc b;
  b.integer.count = b.real.count = 1;
  for (std::size_t j = 0; j < ints.size(); ++j) b.integer.values[1][static_cast<int>(j) + 1] = ints[j];
  for (std::size_t j = 0; j < reals.size(); ++j) b.real.values[1][static_cast<int>(j) + 1] = reals[j];
  return b;
}

TEST(LiquidLiquidSourWater, ABlockWithoutItsDataFailsTheFlashWithOneLine) {
  dbbuild::DbDesc desc = dbbuild::parse_description(kDb, builtdb::source("data/components.tsv"));
  const std::array<int32_t, kSets> counts{0, 3, 21};
  for (int s = 0; s < kSets; ++s) desc.methodsets[static_cast<std::size_t>(s)].data[1].block = block(desc, counts[s]);
  const std::filesystem::path dir = builtdb::temp_folder("llsour");
  const std::string db = builtdb::write(desc, (dir / "llsour").string());
  builtdb::goes_on(db, [&] {
    accessif::set_msgsink_observer(keep);
    bool ok = true;
    for (int32_t set = 1; set <= kSets; ++set) {
      int32_t a = 0, b = 0, c = 0, d = 0;
      propmethods::THSETSELECT(a, b, c, d, set);
      // A T-P flash of a feed of water and n-octane with some gas at
      // 300 K and 500 kPa, which splits into a vapour and two liquids.
      ufltest::Vector feed = ufltest::feed(1.0, 300.0, 500.0, {0.05, 0.45, 0.05, 0.05, 0.05, 0.35}), vap{}, liq{},
                      wat{}, k{};
      const int type = 1;
      int status = -1;
      lines.clear();
      UFLSH(feed.data(), vap.data(), liq.data(), wat.data(), k.data(), &type, &status);
      const std::string line =
          "METHOD SET " + std::to_string(set) + ": NO SOUR-WATER DATA FOR THE LIQUID-LIQUID METHOD 510";
      const bool told = lines == std::vector<std::string>{line};
      std::fprintf(stderr, "set %d (slot count %d): status %d, %zu line(s)%s%s\n", set, counts[set - 1], status,
                   lines.size(), lines.empty() ? "" : ": ", lines.empty() ? "" : lines[0].c_str());
      ok = ok && status == 1 && told;
    }
    accessif::set_msgsink_observer(nullptr);
    return ok;
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
