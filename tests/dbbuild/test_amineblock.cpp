// The builder's amine method block: the cubic equation-of-state data of the
// problem's components in front of the amine data, where the K-value
// dispatcher's fugacity route reads them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../isoflash/gbcase.h"
#include "../kvalfug/aminedb.h"
#include "../propmethods/builtdb.h"
#include "dbbuild/dbdesc.h"
#include "isoflash/gbeos.h"
#include "propmethods/methsets.h"
#include "kvalfug/swlayout.h"

namespace {

// The four components of aminedb under its amine set.
std::string description() {
  return R"({"name": "AMINEB", "components": [)" + aminedb::kComponents + R"(],
  "method_sets": [)" + aminedb::kSet + R"(],
  "correlations": [{"set": 1, "types": [1001], "library": true}]})";
}

// The block starts with the Peng-Robinson data of the four components: form
// code 1, the equation's d1 and d2 (d1 + d2 = -2, d1 d2 = -1), the
// co-volumes 0.0777960739 R Tc/Pc (Peng and Robinson, Ind. Eng. Chem.
// Fundam. 15 (1976) 59) and the critical temperatures; the amine data
// begin at the dispatcher's shift with the component count.
TEST(AmineBlock, CubicDataOfTheComponentsBeforeTheAmineData) {
  const dbbuild::DbDesc d = dbbuild::parse_description(description(), builtdb::source("data/components.tsv"));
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

// The Peng-Robinson equation written out (gbtest::Textbook) for the
// components, k_ij = 0.
gbtest::Textbook peng_robinson(const std::vector<dbbuild::ComponentDesc>& c) {
  std::vector<double> tc, pc, w;
  for (const dbbuild::ComponentDesc& ci : c) {
    tc.push_back(ci.tc);
    pc.push_back(ci.pc);
    w.push_back(ci.omega);
  }
  const std::vector<std::vector<double>> kij(c.size(), std::vector<double>(c.size(), 0.0));
  return gbtest::Textbook(eostest::kPr, tc, pc, w, kij);
}

// The fugacity route of the written amine set evaluates its cubic data: ln
// phi of the liquid (water, carbon dioxide, hydrogen sulphide, amine 0.85,
// 0.05, 0.03, 0.07) at 320 K and 30 kPa equals the published equation's.
// It runs in a child process: a block without the data ended the process.
TEST(AmineBlock, CubicDataGiveThePublishedFugacities) {
  const dbbuild::DbDesc d = dbbuild::parse_description(description(), builtdb::source("data/components.tsv"));
  const std::filesystem::path dir = builtdb::temp_folder("amineblock");
  const std::string db = builtdb::write(d, (dir / "amine").string());
  const std::vector<double> x{0.85, 0.05, 0.03, 0.07};
  const double t = 320.0, p = 30.0;
  builtdb::goes_on(db, [&] {
    int32_t a = 0, b = 0, s = 0, e = 0, status = -1;
    propmethods::THSETSELECT(a, b, s, e, 1);
    std::vector<double> lnphi(4, 0.0), dlnphi(16, 0.0);
    double z = 0.0;
    isoflash::EOSPHASE(4, 0, 1, status, t, p, z, x, lnphi, dlnphi);
    std::vector<double> want;
    peng_robinson(d.components).lnphi(x, t, p, true, want);
    bool ok = status == 0;
    for (std::size_t i = 0; i < 4; ++i) {
      std::fprintf(stderr, "ln phi %zu: %.10g, equation %.10g\n", i, lnphi[i], want[i]);
      ok = ok && std::fabs(lnphi[i] - want[i]) <= 1e-6 * std::fabs(want[i]);
    }
    return ok;
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
