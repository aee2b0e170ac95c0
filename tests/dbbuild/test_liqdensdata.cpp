// The liquid-density method blocks of the builder: their per-component
// vectors in order and the refusals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "dbbuild/liqdensdata.h"

namespace {

using dbbuild::ComponentDesc;
using dbbuild::liqdens_method_data;

// Components shared by both tests. The expected vectors repeat these constants exactly and are
// compared without tolerance, so a value changed here must change there too.
std::vector<ComponentDesc> two() {
  ComponentDesc a, b;
  a.id = "PROPANE";
  a.tc = 369.83, a.pc = 4248.0, a.vc = 0.2, a.zc = 0.276;
  b.id = "PENTANE";
  b.tc = 469.7, b.pc = 3370.0, b.vc = 0.311, b.zc = 0.268;
  return {a, b};
}

TEST(LiquidDensityData, BlocksHoldTheVectorsOfEachMethod) {
  const auto c = two();
  // V* and omega_SRK of propane and n-pentane: Hankinson and Thomson (1979).
  EXPECT_EQ(liqdens_method_data(303, {"C3", "NC5"}, c).real.at(0),
            (std::vector<double>{0.1532, 0.2522, 0.2001, 0.3113, 369.83, 469.7}));
  // Values are grouped by property, then by component: both zc, both tc, both pc. No vc is
  // written.
  EXPECT_EQ(liqdens_method_data(302, {"C3", "NC5"}, c).real.at(0),
            (std::vector<double>{0.276, 0.268, 369.83, 469.7, 4248.0, 3370.0}));
  // The six values of 302 followed by both vc, 0.2 and 0.311.
  EXPECT_EQ(liqdens_method_data(305, {"C3", "NC5"}, c).real.at(0),
            (std::vector<double>{0.276, 0.268, 369.83, 469.7, 4248.0, 3370.0, 0.2, 0.311}));
}

TEST(LiquidDensityData, RefusesWhatItCannotWrite) {
  auto c = two();
  // Keys and components are the ones accepted above, so the code 301 itself is refused.
  EXPECT_THROW(liqdens_method_data(301, {"C3", "NC5"}, c), std::invalid_argument);
  // One key for two components.
  EXPECT_THROW(liqdens_method_data(303, {"C3"}, c), std::invalid_argument);
  EXPECT_THROW(liqdens_method_data(303, {"C3", "MEA"}, c), std::invalid_argument);  // no V* published
  // One missing vc is enough to refuse 305, which writes it, while 302 still accepts the same
  // components.
  c[1].vc = dbbuild::kDescRealMissing;
  EXPECT_THROW(liqdens_method_data(305, {"C3", "NC5"}, c), std::invalid_argument);
  EXPECT_NO_THROW(liqdens_method_data(302, {"C3", "NC5"}, c));
}

}  // namespace
