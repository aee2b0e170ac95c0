// The dry and wet liquid volume flows of the property export for a
// composition with free water, on the gas plant in a database whose own
// unit sets 5 to 7 are English: the stream vector carries one lbmol/h
// (0.45359237 kmol/h, NIST SP 811) in set 5; the volume routine gives the
// wet flow N / rho_wet and the dry flow f_dry N / rho_dry as standard
// liquid volume rates in set 5 (bbl/d: 0.158987294928 m3 a day), which
// the export hands back as volumes from set 5 to set 1 (ft3: 0.3048^3
// m3). The densities come from the liquid density routine, called here on
// a stream of the liquid: the hydrocarbon liquid with the free water w of
// the export's flash (its fraction of the feed).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "englishsets.h"
#include "flashdrv/flstream.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/srslot.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

class VpropsEnglish : public builtdb::BuiltDbTest {};
class VpropsUnitSet : public builtdb::BuiltDbTest {};

TEST_F(VpropsEnglish, LiquidVolumesWithFreeWater) {
  const std::string db = dbbuild::write_database(dbbuild::parse_description(gasplant().dump(),
                                                                            builtdb::source("data/components.tsv")),
                                                 (dir / "gp").string(), englishsets::options(dir / "uom"));
  builtdb::open(db);
  opened = true;
  // A wet hydrocarbon liquid at 300 K and 1000 kPa (13 components, water 4th).
  const Vec z{0.0, 0.01, 0.0, 0.3, 0.02, 0.03, 0.05, 0.04, 0.05, 0.06, 0.08, 0.16, 0.2};
  const double t = 300.0, p = 1000.0;
  VfIn in;
  in.id = "WELL-01";
  in.t = t;
  in.p = p;
  in.z = z;
  const Vf flash = vflash(in);
  ASSERT_EQ(flash.ierr, 0);
  const double w = flash.f[2];
  ASSERT_GT(w, 0.0);
  ASSERT_GT(flash.f[1], 0.0);
  const Vp o = vprops("WELL-01", t, p, z, 2);
  ASSERT_TRUE(o.ierr == 0 || o.ierr == -13) << o.ierr;

  // The liquid as the volume routine sees it: T and P through the vector's
  // single-precision words in set 5, the water-free liquid composition.
  const double t1 = ufltest::fromset5(static_cast<float>(ufltest::toset5(t, 1)), 1);
  const double p1 = ufltest::fromset5(static_cast<float>(ufltest::toset5(p, 4)), 4);
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  ASSERT_EQ(fw, 4);
  int32_t stream = 0, st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  ASSERT_EQ(st, 0);
  using flashdrv::Comp;
  for (int32_t i = 1; i <= 13; ++i) {
    const double zi = z[static_cast<std::size_t>(i - 1)];
    flashdrv::setcv(Comp::Z, i, zi);
    flashdrv::setcv(Comp::Y, i, 0.0);
    flashdrv::setcv(Comp::X, i, (i == fw ? zi - w : zi) / (1.0 - w));
  }
  const double n = 0.45359237;
  flashdrv::setrv(1, t1);
  flashdrv::setrv(2, p1);
  flashdrv::setrv(11, n);
  flashdrv::setrv(14, w);
  flashdrv::setrv(19, 0.0);
  flashdrv::setrv(25, 1.0 - w);
  double rhohc = 0.0, rhol = 0.0, rhohw = 0.0, fdry = 0.0, ftot = 0.0, fl = 0.0;
  propmethods::LIQDENSITY(stream, rhohc, rhol, rhohw, fdry, ftot, fl, st);
  simdb::SRKILL(stream);
  ASSERT_EQ(st, 0);
  ASSERT_GT(rhol, 0.0);
  ASSERT_GT(rhohc, 0.0);
  const double bbld = 0.158987294928 / 24.0, ft3 = 0.3048 * 0.3048 * 0.3048;
  const double wet = n / rhol / bbld * ft3, dry = fdry * n / rhohc / bbld * ft3;
  EXPECT_NEAR(o.props[8], wet, 1e-6 * wet);
  EXPECT_NEAR(o.props[7], dry, 1e-6 * dry);
  EXPECT_LT(o.props[7], o.props[8]);
}

// Each phase's volume flows leave in the volume class of that phase (the
// vapour's fluid volume, the liquid's volume): in a database whose set 5
// holds the volumes in barrels and the fluid volumes in cubic feet, the
// export hands them back as m3 by each unit's factor (NIST SP 811: 1 bbl =
// 0.158987294928 m3, 1 ft3 = 0.3048^3 m3) times what it hands back where
// set 5 keeps both in m3. There the light gas at 400 K and 100 kPa, one
// kmol/h in set 5, comes within 1 % of the ideal gas's N R T / P.
TEST_F(VpropsUnitSet, VolumeFlowsInTheUnitsOfTheirPhase) {
  const dbbuild::DbDesc desc =
      dbbuild::parse_description(gasplant().dump(), builtdb::source("data/components.tsv"));
  const std::string inm3 = dbbuild::write_database(desc, (dir / "m3").string(), builtdb::options());
  const auto bblft3 = [](int cls, std::string* set) {
    if (cls == 16) set[4] = "13";  // bbl
    if (cls == 17) set[4] = "11";  // ft3
  };
  const std::string mixed =
      dbbuild::write_database(desc, (dir / "mixed").string(), englishsets::options(dir / "uom", bblft3));
  struct Case {
    int phase;
    double t, p;
    Vec z;
    double factor;
  };
  const double ft3 = 0.3048 * 0.3048 * 0.3048;
  const Case cases[] = {
      {1, 400.0, 100.0, {0.01, 0.01, 0.0, 0.0, 0.9, 0.05, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ft3},
      {2, 300.0, 1000.0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.2, 0.2, 0.3, 0.3}, 0.158987294928},
  };
  std::array<Vp, 2> m3;
  builtdb::open(inm3);
  opened = true;
  for (std::size_t i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    m3[i] = vprops("WELL-01", c.t, c.p, c.z, c.phase);
    ASSERT_TRUE(m3[i].ierr == 0 || m3[i].ierr == -13) << m3[i].ierr;
    ASSERT_GT(m3[i].props[8], 0.0);
  }
  const double ideal = 8.314462618 * 400.0 / 100.0;  // CODATA 2018 R
  EXPECT_NEAR(m3[0].props[8], ideal, 0.01 * ideal);
  PACLOS();
  opened = false;
  builtdb::open(mixed);
  opened = true;
  for (std::size_t i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.phase);
    const Vp o = vprops("WELL-01", c.t, c.p, c.z, c.phase);
    ASSERT_TRUE(o.ierr == 0 || o.ierr == -13) << o.ierr;
    for (const int k : {7, 8}) EXPECT_NEAR(o.props[k], c.factor * m3[i].props[k], 1e-7 * m3[i].props[k]) << k;
  }
}

}  // namespace
