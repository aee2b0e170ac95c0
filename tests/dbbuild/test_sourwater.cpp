// The builder's sour-water method blocks: the cubic equation-of-state data
// of the problem's components in front of the sour-water data, so that a
// flash under a sour-water set finds the critical constants its fugacity
// route reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../flashdrv/uflfixture.h"
#include "../kvalfug/sourdb.h"
#include "../propmethods/builtdb.h"
#include "dbbuild/cubicdata.h"
#include "dbbuild/sourwater.h"
#include "kvalfug/swlayout.h"

namespace {

const std::string kDb = sourdb::rigorous_and_correlation();

dbbuild::DbDesc parsed() { return dbbuild::parse_description(kDb, builtdb::source("data/components.tsv")); }

// The block of either method starts with the Peng-Robinson data of all five
// components: form code 1, the equation's d1 and d2, the co-volumes 0.0777960739 R Tc/Pc (Peng and Robinson, Ind. Eng. Chem.
// Fundam. 15 (1976) 59), the critical temperatures; the words up to the
// sour-water data that the equation leaves free are 0.
TEST(SourWaterBlock, CubicDataOfTheComponentsBeforeTheSourWaterData) {
  const dbbuild::DbDesc desc = parsed();
  const int nc = static_cast<int>(desc.components.size());
  for (int method : {510, 503}) {
    const dbbuild::BlockSpec b = dbbuild::sourwater_method_data(method, desc.components, {2, 3, 4, 5});
    const std::vector<int32_t>& ints = b.integer[0];
    const std::vector<double>& r = b.real[0];
    ASSERT_GT(static_cast<int>(r.size()), kvalfug::swrealshift(nc)) << method;
    for (int i = 0; i < nc; ++i) EXPECT_EQ(ints[static_cast<std::size_t>(i)], 1) << method << " " << i;
    EXPECT_EQ(ints[static_cast<std::size_t>(nc)], method == 510 ? 4 : 3) << method;  // first sour-water word
    // The equation's denominator (v - d1 b)(v - d2 b) = v^2 + 2 b v - b^2.
    EXPECT_NEAR(r[0] + r[1], -2.0, 1e-14) << method;
    EXPECT_NEAR(r[0] * r[1], -1.0, 1e-14) << method;
    for (int i = 0; i < nc; ++i) {
      const dbbuild::ComponentDesc& c = desc.components[static_cast<std::size_t>(i)];
      const double b = 0.0777960739 * 8.314471 * c.tc / c.pc;
      EXPECT_NEAR(r[static_cast<std::size_t>(2 + nc + i)], b, 1e-9 * b) << method << " " << c.id;
      EXPECT_EQ(r[static_cast<std::size_t>(2 + 5 * nc + i)], c.tc) << method << " " << c.id;
    }
    // The pair data (8 kinds of nc(nc-1)/2 pairs) end nc words before the shift.
    const int end = 2 + 6 * nc + 8 * nc * (nc - 1) / 2;
    for (int k = end; k < kvalfug::swrealshift(nc); ++k) EXPECT_EQ(r[static_cast<std::size_t>(k)], 0.0) << k;
  }
}

// A component named for two species, or one without critical constants,
// cannot be written.
TEST(SourWaterBlock, RefusesWhatTheFugacityRouteCannotRead) {
  dbbuild::DbDesc desc = parsed();
  EXPECT_THROW(dbbuild::sourwater_method_data(510, desc.components, {2, 3, 3, 5}), std::invalid_argument);
  desc.components[0].tc = -1.5e35;
  EXPECT_THROW(dbbuild::sourwater_method_data(510, desc.components, {2, 3, 4, 5}), std::invalid_argument);
}

// The cubic front of the K-method block needs a component, and its layout
// is that of the sour-water and amine methods only; a single component has
// no pair, and its front is d1, d2, six words and one free word (the
// dispatcher's shift 8 NC(NC-1)/2 + 7 NC + 2 reals).
TEST(SourWaterBlock, CubicFrontOfTheSpecialLiquidMethods) {
  const dbbuild::DbDesc desc = parsed();
  EXPECT_THROW(dbbuild::special_liquid_front(511, {}), std::invalid_argument);
  EXPECT_THROW(dbbuild::special_liquid_front(102, desc.components), std::invalid_argument);
  const dbbuild::BlockSpec one = dbbuild::special_liquid_front(511, {desc.components[0]});
  ASSERT_EQ(one.integer.size(), 1u);
  ASSERT_EQ(one.real.size(), 1u);
  EXPECT_EQ(one.integer[0], std::vector<int32_t>{1});
  ASSERT_EQ(static_cast<int>(one.real[0].size()), kvalfug::swrealshift(1));
  EXPECT_EQ(one.real[0][7], desc.components[0].tc);
  EXPECT_EQ(one.real[0][8], 0.0);
}

// A T-P flash of a sour-water liquid (water, ammonia, carbon dioxide,
// hydrogen sulphide 0.9, 0.05, 0.03, 0.02; no methane) at 333.15 K and 200
// kPa under either set of the database the builder writes: status 0, finite
// positive K-values of the species, every component balanced, and the
// process goes on (a block without the cubic data used to end it).
TEST(SourWaterBlock, FlashOfASourLiquidUnderTheWrittenSets) {
  const std::filesystem::path dir = builtdb::temp_folder("swblock");
  const std::string db = builtdb::write(parsed(), (dir / "sour").string());
  builtdb::goes_on(db, [&] {
    const ufltest::Vec z{0.0, 0.9, 0.05, 0.03, 0.02};
    const ufltest::Vector f = ufltest::feed(1.0, 333.15, 200.0, z);
    bool ok = true;
    for (int32_t set : {1, 2}) {
      const ufltest::Products r = ufltest::flash(f, 1, set);
      const int32_t status = r.status;
      const auto& k = r.k;
      const auto &v = r.vap, &l = r.liq, &w = r.wat;
      std::fprintf(stderr, "set %d: status %d, K %g %g %g %g\n", set, status, k[1], k[2], k[3], k[4]);
      ok = ok && status == 0;
      for (std::size_t i = 1; i < 5; ++i) ok = ok && std::isfinite(k[i]) && k[i] > 0.0f;
      for (std::size_t i = 0; i < z.size(); ++i) {
        const float sum = v[10 + i] + l[10 + i] + w[10 + i];
        ok = ok && std::fabs(sum - f[10 + i]) <= 1e-5f * f[0];
      }
    }
    return ok;
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
