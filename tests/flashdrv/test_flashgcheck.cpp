// The check flash of the specified-variable flash: an adiabatic flash of
// a feed that already has its enthalpy at its temperature meets it with
// the first isothermal flash, which is a fresh flash at the converged T
// and P; that flash is the check, taken back, not made a second time.
// One that started from a stored result is not a fresh flash: the check
// is made.
#include <gtest/gtest.h>

#include "datamgr/coremem.h"
#include "flashdrv/cflashctl.h"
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

TEST_F(UflshTest, AFlashFromTheStoredResultIsNotTakenAsTheCheck) {
  // The client's save words: the result of a flash at 250 K stored, then
  // the save switch at 2, so that the adiabatic flash's first isothermal
  // flash at 260 K starts from the stored two-phase state and its K-values
  // (no K-value evaluation of its own). Met at its start, the adiabatic
  // flash still checks the state by a fresh isothermal flash.
  open(eostest::kCo2C3);
  const Vec z{0.5, 0.5};
  constexpr double kRate = 3.0, kT = 260.0, kP = 1000.0;
  const Products iso = flash(feed(kRate, kT, kP, z), 1, 1);
  ASSERT_EQ(iso.status, 0);
  const double hflow = fromset5((static_cast<double>(iso.vap[3]) + iso.liq[3] + iso.wat[3]) / 1000.0, 26);
  int32_t area = datamgr::ICMGTR(20, 0);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = area;
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 1;
  const Products stored = flash(feed(kRate, 250.0, kP, z), 1, 1);
  ASSERT_EQ(stored.status, 0);
  ASSERT_GT(stored.liq[0], 0.0f);  // two phases stored
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  const Products adia = flash(feed(kRate, kT, kP, z, hflow), 3, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = 0;
  datamgr::CMFRER(area);
  ASSERT_EQ(adia.status, 0);
  EXPECT_EQ(adia.inner, 2);
  for (std::size_t i : {0, 3, 10, 11}) {
    EXPECT_NEAR(adia.vap[i], iso.vap[i], 1e-5 * (std::fabs(iso.vap[i]) + iso.vap[0])) << "vapour word " << i;
    EXPECT_NEAR(adia.liq[i], iso.liq[i], 1e-5 * (std::fabs(iso.liq[i]) + iso.vap[0])) << "liquid word " << i;
  }
}

}  // namespace
