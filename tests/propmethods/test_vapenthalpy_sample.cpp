// Vapour enthalpies of the streams of the sample gas plant
// (data/samples/gasplant.json) by its Peng-Robinson set: every stream with
// a vapour gets a finite enthalpy whose derivative is the central
// difference, and the enthalpy falls toward the ideal gas as the pressure
// goes to zero.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "builtdb.h"
#include "dbbuild/dbdesc.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcache.h"

namespace {

using builtdb::source;

TEST(VapEnthalpySample, StreamsOfTheGasPlantHaveVapourEnthalpies) {
  const std::filesystem::path dir = builtdb::temp_folder("vhs");
  const dbbuild::DbDesc desc =
      dbbuild::read_description(source("data/samples/gasplant.json"), source("data/components.tsv"));
  builtdb::open(builtdb::write(desc, (dir / "gasplant").string()));
  ASSERT_FALSE(HasFatalFailure());
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  int checked = 0;
  for (const dbbuild::Stream& s : desc.cases.at(0).streams) {
    double sum = 0.0;
    for (double v : s.vapour) sum += v;
    if (!(sum > 0.0) || !s.reals.contains(1) || !s.reals.contains(2)) continue;
    std::vector<double> y = s.vapour;
    auto call = [&](double t, double p, int32_t option, double& dh) {
      double h = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
      int32_t status = -1, partial = 0;
      propmethods::VAPENTHALPY(static_cast<int32_t>(y.size()), t, p, y, h, dh, hw, dhw, z, option, status,
                               partial, dep);
      EXPECT_EQ(status, 0);
      return h;
    };
    const double t = s.reals.at(1), p = s.reals.at(2);
    double dh = 0.0, unused = 0.0;
    const double h = call(t, p, 1, dh);
    ASSERT_TRUE(std::isfinite(h)) << s.id;
    const double fd = (call(t + 1e-3, p, 0, unused) - call(t - 1e-3, p, 0, unused)) / 2e-3;
    // The sample's correlations hold heat capacities that agree with their
    // enthalpies to a few parts in 1e5.
    EXPECT_NEAR(dh, fd, 1e-4 * std::fabs(fd)) << s.id;
    // The departure of a real gas is negative and vanishes with the pressure.
    const double hlow = call(t, 1e-4, 0, unused);
    EXPECT_LT(h, hlow) << s.id;
    ++checked;
  }
  EXPECT_GT(checked, 5);
  PACLOS();
  std::filesystem::remove_all(dir);
}

}  // namespace
