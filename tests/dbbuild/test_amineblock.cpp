// The builder's amine method block: the cubic equation-of-state data of the
// problem's components in front of the amine data, where the K-value
// dispatcher's fugacity route reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../propmethods/builtdb.h"
#include "dbbuild/dbdesc.h"
#include "kvalfug/swlayout.h"

namespace {

// Water, carbon dioxide, hydrogen sulphide and an amine (n-octane's
// constants stand in its slot).
std::string description(const char* amine_library) {
  return std::string(R"({"name": "AMINEB", "components": [
    {"id": "WATER", "library": "H2O"}, {"id": "CO2", "library": "CO2"}, {"id": "H2S", "library": "H2S"},
    {"id": "AMINE", "library": ")") + amine_library + R"("}],
  "method_sets": [{"name": "AMINE", "codes": {"1": 511},
    "method_data": [{"records": [1], "amine": {"water": "WATER", "co2": "CO2", "h2s": "H2S",
      "amines": [{"id": "AMINE", "form": 0, "ka": [-21.874, 0, 0, 0, 0], "kb": [-3.5, 0, 0, 0, 0]}]}}]}],
  "correlations": [{"set": 1, "types": [1001], "library": true}]})";
}

// The block starts with the Peng-Robinson data of the four components: form
// code 1, the equation's d1 and d2 (d1 + d2 = -2, d1 d2 = -1), the
// co-volumes 0.0777960739 R Tc/Pc (Peng and Robinson, Ind. Eng. Chem.
// Fundam. 15 (1976) 59) and the critical temperatures; the amine data
// begin at the dispatcher's shift with the component count.
TEST(AmineBlock, CubicDataOfTheComponentsBeforeTheAmineData) {
  const dbbuild::DbDesc d = dbbuild::parse_description(description("NC8"), builtdb::source("data/components.tsv"));
  const int nc = static_cast<int>(d.components.size());
  ASSERT_EQ(nc, 4);
  const dbbuild::BlockDesc& b = d.methodsets.at(0).data.at(0).block;
  const auto& ints = b.integer.values.at(1);
  const auto& r = b.real.values.at(1);
  for (int i = 1; i <= nc; ++i) EXPECT_EQ(ints.at(i), 1) << i;
  EXPECT_EQ(ints.at(kvalfug::swintshift(nc) + 1), nc);
  EXPECT_NEAR(r.at(1) + r.at(2), -2.0, 1e-14);
  EXPECT_NEAR(r.at(1) * r.at(2), -1.0, 1e-14);
  for (int i = 0; i < nc; ++i) {
    const dbbuild::ComponentDesc& c = d.components[static_cast<std::size_t>(i)];
    const double covolume = 0.0777960739 * 8.314471 * c.tc / c.pc;
    EXPECT_NEAR(r.at(3 + nc + i), covolume, 1e-9 * covolume) << c.id;
    EXPECT_EQ(r.at(3 + 5 * nc + i), c.tc) << c.id;
  }
}

}  // namespace
