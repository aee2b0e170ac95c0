// An adiabatic flash from an all-vapour state whose start is 100 K too
// cold: CO2/propane 0.5/0.5 at 1000 kPa, the enthalpy of the vapour at
// 430 K asked for from 330 K. The first trial is the isothermal flash at
// 330 K: one phase, short of the enthalpy, so a single-phase solution is
// expected and the temperature moves without flashes, first by the fixed
// single-phase step of 30 K towards the target (the second trial's enthalpy
// is the vapour's at 360 K), then by extrapolation; the answer is checked
// by one isothermal flash. Two inner flashes in all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/runswitches.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

TEST_F(UflshTest, AdiabaticFlashOfAVapourStartedTooCold) {
  open(eostest::kCo2C3);
  const Vec z{0.5, 0.5};
  constexpr double kRate = 3.0, kP = 1000.0, kT = 430.0;
  // The molar enthalpy (kJ/kmol) of the vapour at t by an isothermal flash.
  const auto enthalpy = [&](double t) {
    const Products iso = flash(feed(kRate, t, kP, z), 1, 1);
    EXPECT_EQ(iso.status, 0);
    EXPECT_EQ(iso.liq[0], 0.0f) << t;
    return fromset5(static_cast<double>(iso.vap[3]) / 1000.0, 26) / kRate;
  };
  const double target = enthalpy(kT), h330 = enthalpy(kT - 100.0), h360 = enthalpy(kT - 70.0);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("cold" + std::to_string(::getpid()));
  ASSERT_EQ(platform::open_sequential(61, file.string(), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  const int32_t report = simdb::fileunit(simdb::kFuReport);
  simdb::fileunit(simdb::kFuReport) = 61;
  simdb::runswitch(28) = 2;  // the specified-variable flash's trace
  const Products adia = flash(feed(kRate, kT - 100.0, kP, z, target * kRate), 3, 1);
  simdb::runswitch(28) = 0;
  simdb::fileunit(simdb::kFuReport) = report;
  platform::close_unit(61, true);
  std::ifstream in(file);
  std::vector<double> spcal;
  for (std::string l; std::getline(in, l);)
    if (const auto at = l.find("SPCAL="); l.rfind(" FLASHG TRIAL=", 0) == 0 && at != std::string::npos)
      spcal.push_back(std::stod(l.substr(at + 6)));
  in.close();
  std::filesystem::remove(file);
  ASSERT_EQ(adia.status, 0);
  EXPECT_NEAR(fromset5(adia.vap[1], 1), kT, 0.01);
  EXPECT_EQ(adia.inner, 2);
  ASSERT_GE(spcal.size(), 3u);
  EXPECT_NEAR(spcal[0], h330, 1e-5 * std::fabs(h330));
  EXPECT_NEAR(spcal[1], h360, 1e-5 * std::fabs(h360));
}

}  // namespace
