// The check flash of the specified-variable flash: an adiabatic flash of
// a feed that already has its enthalpy at its temperature meets it with
// the first isothermal flash, which is a fresh flash at the converged T
// and P; that flash is the check, taken back, not made a second time.
#include <gtest/gtest.h>

#include "uflfixture.h"

namespace {

using namespace ufltest;

TEST_F(UflshTest, AnAdiabaticFlashMetAtItsStartFlashesOnceAndKeepsTheIsothermalResult) {
  open(eostest::kCo2C3);
  const Vec z{0.5, 0.5};
  constexpr double kRate = 3.0;
  // Two phases, and vapour alone.
  for (const auto& [t, p] : {std::pair{260.0, 1000.0}, std::pair{330.0, 1000.0}}) {
    SCOPED_TRACE(std::to_string(t) + " K");
    const Products iso = flash(feed(kRate, t, p, z), 1, 1);
    ASSERT_EQ(iso.status, 0);
    const double hflow = fromset5((static_cast<double>(iso.vap[3]) + iso.liq[3] + iso.wat[3]) / 1000.0, 26);
    const Products adia = flash(feed(kRate, t, p, z, hflow), 3, 1);
    ASSERT_EQ(adia.status, 0);
    EXPECT_EQ(adia.inner, 1);
    // The products are those of the isothermal flash at the same T and P.
    EXPECT_FLOAT_EQ(fromset5(adia.vap[1], 1), t);
    for (std::size_t i : {0, 3, 10, 11}) {
      EXPECT_NEAR(adia.vap[i], iso.vap[i], 1e-6 * (std::fabs(iso.vap[i]) + iso.vap[0])) << "vapour word " << i;
      EXPECT_NEAR(adia.liq[i], iso.liq[i], 1e-6 * (std::fabs(iso.liq[i]) + iso.vap[0])) << "liquid word " << i;
    }
  }
}

}  // namespace
