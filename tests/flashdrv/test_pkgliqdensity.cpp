// The liquid and vapour densities of a stream under the add-on package's
// set: the densities a package flash stored in the stream (sub-record kind
// 2), for one liquid and for two, and nothing stored reported as a
// failure; the stored vapour density, and one below 1e-7.
#include <gtest/gtest.h>

#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"
#include "propmethods/vapdensity.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "uflfixture.h"

namespace {

using ufltest::UflshTest;
constexpr double kR = 8.314471;

struct Dens {
  double rhohc = 0, rhol = 0, rhohw = 0, fdry = 0, ftot = 0, fl = 0;
  int32_t status = -1;
};
Dens liqdensity(int32_t stream) {
  Dens d;
  propmethods::LIQDENSITY(stream, d.rhohc, d.rhol, d.rhohw, d.fdry, d.ftot, d.fl, d.status);
  return d;
}

// The package's stored densities of liquid 1 and of the liquid.
void store(double x1, double rhos) {
  int32_t st = -1;
  simdb::SRSUBIO(0, 2, 1, st);
  ASSERT_EQ(st, 0);
  datamgr::set_dw(simdb::SRPOINTERS.k2[1], x1);
  datamgr::set_dw(simdb::SRPOINTERS.k2[2], rhos);
  simdb::SRSUBIO(2, 2, 1, st);
  ASSERT_EQ(st, 0);
}

TEST_F(UflshTest, LiquidDensityOfAPackageFlashIsTheStoredOne) {
  open(eostest::kC2Nc7);
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 3);  // the package's K-values
  const int32_t stream = simdb::ISRNO("FEED");
  simdb::SRSET(stream, 0);
  const double t = 300.0, p = 1000.0;
  flashdrv::setrv(1, t);
  flashdrv::setrv(2, p);
  flashdrv::setrv(25, 0.6);
  flashdrv::setrv(14, 0.0);

  // Nothing stored: no density, a failure.
  Dens none = liqdensity(stream);
  EXPECT_EQ(none.status, 4);
  EXPECT_FALSE(none.rhol > 0.0);

  // One liquid: the stored liquid density.
  simdb::SRSET(stream, 0);
  store(9.0, 12.0);
  const Dens one = liqdensity(stream);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.rhol, 12.0);
  EXPECT_EQ(one.rhohc, 12.0);
  EXPECT_EQ(one.fl, 0.6);
  EXPECT_EQ(one.ftot, 0.6);
  simdb::SRSET(stream, 0);
  EXPECT_NEAR(flashdrv::rv(10), p / (kR * t * 12.0), 1e-12);

  // Two liquids, 0.25 and 0.75 of the liquid: liquid 1 at its stored
  // density, liquid 2 at the liquid's; their blocks receive Z and density.
  int32_t st = -1;
  simdb::SRSUBIO(0, 3, 1, st);
  ASSERT_EQ(st, 0);
  propmethods::FLPHASEPTR();
  datamgr::set_dw(propmethods::phptr(propmethods::kPhFraction, 1), 0.25);
  datamgr::set_dw(propmethods::phptr(propmethods::kPhFraction, 2), 0.75);
  simdb::SRSUBIO(2, 3, 1, st);
  const Dens two = liqdensity(stream);
  EXPECT_EQ(two.status, 0);
  const double rhol = 1.0 / (0.25 / 9.0 + 0.75 / 12.0);
  EXPECT_NEAR(two.rhol, rhol, 1e-12 * rhol);
  simdb::SRSET(stream, 0);
  EXPECT_NEAR(flashdrv::rv(10), p / (kR * t * rhol), 1e-12);
  simdb::SRSUBIO(1, 3, 1, st);
  propmethods::FLPHASEPTR();
  EXPECT_EQ(datamgr::dw(propmethods::phptr(propmethods::kPhDensity, 1)), 9.0);
  EXPECT_EQ(datamgr::dw(propmethods::phptr(propmethods::kPhDensity, 2)), 12.0);
  EXPECT_NEAR(datamgr::dw(propmethods::phptr(propmethods::kPhAux, 1)), p / (kR * t * 9.0), 1e-12);
}

// The vapour density (value 1 of the sub-record) under the package's set
// is the stored one, the stream's compressibility factor P/(R T rho) from
// it, or 1.0 for a stored density below 1e-7; no water-free density. Runs
// after the liquid's test, which leaves the sub-record stored; its value 1
// is given back.
TEST_F(UflshTest, VapourDensityOfAPackageFlashIsTheStoredOne) {
  open(eostest::kC2Nc7);
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 3);
  const int32_t stream = simdb::ISRNO("FEED");
  const double t = 320.0, p = 800.0;
  double before = 0.0;
  struct Case {
    double stored, z;
  };
  const Case cases[] = {{0.4, p / (kR * t * 0.4)}, {5e-8, 1.0}};
  for (std::size_t k = 0; k <= std::size(cases); ++k) {
    simdb::SRSET(stream, 0);
    int32_t st = -1;
    simdb::SRSUBIO(1, 2, 1, st);
    if (st != 0) simdb::SRSUBIO(0, 2, 1, st);
    ASSERT_EQ(st, 0);
    if (k == 0) before = datamgr::dw(simdb::SRPOINTERS.k2[0]);
    datamgr::set_dw(simdb::SRPOINTERS.k2[0], k < std::size(cases) ? cases[k].stored : before);
    simdb::SRSUBIO(2, 2, 1, st);
    ASSERT_EQ(st, 0);
    if (k == std::size(cases)) break;
    SCOPED_TRACE(cases[k].stored);
    flashdrv::setrv(1, t);
    flashdrv::setrv(2, p);
    flashdrv::setrv(19, 0.7);
    flashdrv::setrv(9, -7.0);
    double rhod = 0.0, rhov = 0.0, dryvf = -1.0, vf = -1.0;
    int32_t status = -1;
    propmethods::VAPDENSITY(stream, rhod, rhov, dryvf, vf, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rhov, cases[k].stored);
    EXPECT_EQ(rhod, propmethods::kDensMissing);
    EXPECT_EQ(dryvf, 0.0);
    EXPECT_EQ(vf, 0.7);
    simdb::SRSET(stream, 0);
    EXPECT_NEAR(flashdrv::rv(9), cases[k].z, 1e-12 * cases[k].z);
  }
}

}  // namespace
