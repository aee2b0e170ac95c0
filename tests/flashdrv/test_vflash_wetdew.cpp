// Dew points of the gas plant's wet gases, asked of VFLASH (types 4, dew
// pressure, and 5, dew temperature) from a missing start, from the
// stream's own value and from another. These gases are saturated with
// water or close to it: their first liquid is free water, and the search's
// residual at the held fractions (the hydrocarbon balance) is flat and
// within its tolerance on both sides of the water dew point. The search
// then answered the first point where it met that tolerance, inside the
// region of free water, and its answer depended on the start (LTS-VAP's
// dew pressure at 267.459 K: 4,786, 4,500 or 4,741 kPa).
//
// Each answer is checked by the T-P flashes of VFLASH beside it: some
// liquid (free water or hydrocarbon liquid) on the dew side, none on the
// other. The steps are wide enough for the water to exceed the flash's
// smallest reported phase fraction (5e-7 of the feed): these gases hold
// 8.8e-5 and 6.0e-4 water. Independently of the library, the gas's water
// partial pressure there is that of water's vapour pressure (Wagner and
// Pruss), within what the gas's non-ideality moves it by (10 %).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "tangentpoint.h"
#include "vflfixture.h"
#include "watersat.h"

namespace {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;

constexpr double kMissing = -1.5e35;
constexpr std::size_t kWater = 3;  // H2O among the gas plant's components

class WetDewTest : public vfltest::VflashTest {};

TEST_F(WetDewTest, WaterDewPointFromAnyStart) {
  open("GASPLANT");
  struct Row {
    const char* id;
    int type;
  };
  const Row rows[] = {{"LTS-VAP", 4},    {"SEP-VAP", 4},     {"JT-OUT", 4},    {"GG-HOT-OUT", 4},
                      {"LTS-VAP", 5},    {"SEP-VAP", 5},     {"GG-HOT-OUT", 5}, {"GG-COLD-OUT", 5},
                      {"SALES-GAS", 5},  {"COMP-ISEN", 5},   {"SPARE-LINE", 5}};
  for (const Row& row : rows) {
    const vfltest::GasStream s = vfltest::gasstream(row.id);
    const bool temp = row.type == 5;
    // From a missing start, the stream's own value, and 40 K below it or
    // half its pressure.
    const double own = temp ? s.t : s.p, other = temp ? s.t - 40.0 : 0.5 * s.p;
    std::vector<double> found;
    for (const double start : {kMissing, own, other}) {
      SCOPED_TRACE(std::string(row.id) + " type " + std::to_string(row.type) + " from " + std::to_string(start));
      VfIn in;
      in.id = row.id;
      in.type = row.type;
      in.t = temp ? start : s.t;
      in.p = temp ? s.p : start;
      in.z = s.z;
      const Vf o = vfltest::vflash(in);
      ASSERT_EQ(o.ierr, 0);
      EXPECT_EQ(o.f[0], 1.0);
      const double ratio = s.z[kWater] * o.p / testsupport::watersatwp(o.t);
      EXPECT_NEAR(ratio, 1.0, 0.1) << "T " << o.t << " P " << o.p;
      for (const double side : {-1.0, 1.0}) {
        VfIn tp = in;
        tp.type = 1;
        tp.t = temp ? o.t - side * 0.5 : o.t;
        tp.p = temp ? o.p : o.p * (1.0 + side * 0.03);
        const Vf f = vfltest::vflash(tp);
        ASSERT_EQ(f.ierr, 0);
        if (side < 0.0) {
          EXPECT_EQ(f.f[0], 1.0) << "liquid outside the dew point at T " << tp.t << " P " << tp.p;
        } else {
          EXPECT_LT(f.f[0], 1.0) << "no liquid inside the dew point at T " << tp.t << " P " << tp.p;
        }
      }
      found.push_back(temp ? o.t : o.p);
    }
    for (const double v : found) EXPECT_NEAR(v, found.front(), 1e-4 * v) << row.id << " type " << row.type;
  }
}

// Dew and bubble pressures of two gases with a trace of water (5.8e-12),
// searched from a missing start between their dew and bubble pressures:
// the search ended on K-values of the feed itself, was rejected there, and
// bracketed from there went for the bubble pressure's side; from the
// stream's own pressure and from half or twice it the dew pressure was
// found. The bubble pressure, bracketed, was searched from beside it with
// the usual first step of 5 % and ended inside the two-phase region; it
// was found from half the stream's pressure only. Each answer is a point
// of the published equation (the gas plant's Peng-Robinson set, written
// out in gasplantpr.h): the feed phase has an incipient phase, water left
// out, of equal fugacities (1e-4 in ln f) that is not the feed itself;
// VFLASH's own T-P flash gives a second phase 1 % on one side (above a
// dew pressure, below a bubble pressure) and none 1 % on the other.
TEST_F(WetDewTest, SaturationPressureOfAGasWithATraceOfWaterFromAnyStart) {
  open("GASPLANT");
  const cubicpoint::Cubic eos = gasplantpr::cubic();
  struct Row {
    const char* id;
    int type;
  };
  for (const Row row : {Row{"DEETH-OVHD", 4}, Row{"FUEL-ISEN", 4}, Row{"FUEL-ISEN", 6}}) {
    const vfltest::GasStream s = vfltest::gasstream(row.id);
    const bool dew = row.type == 4;
    std::vector<double> found;
    for (const double start : {kMissing, s.p, 0.5 * s.p, 2.0 * s.p}) {
      SCOPED_TRACE(std::string(row.id) + " type " + std::to_string(row.type) + " from " + std::to_string(start));
      VfIn in;
      in.id = row.id;
      in.type = row.type;
      in.t = s.t;
      in.p = start;
      in.z = s.z;
      const Vf o = vfltest::vflash(in);
      ASSERT_EQ(o.ierr, 0);
      const tangentpoint::Stationary at =
          tangentpoint::stationary(eos, dew ? o.c[0] : o.c[1], o.t, o.p, dew, kWater);
      EXPECT_LE(std::fabs(std::log(at.sum)), 1e-4) << "P " << o.p;
      EXPECT_GT(at.spread, 0.1) << "P " << o.p;
      for (const double side : {-1.0, 1.0}) {
        VfIn tp = in;
        tp.type = 1;
        tp.p = o.p * (1.0 + side * 0.01);
        const Vf f = vfltest::vflash(tp);
        ASSERT_EQ(f.ierr, 0);
        const bool two = f.f[0] > 0.0 && f.f[1] > 0.0;
        EXPECT_EQ(two, dew == (side > 0.0)) << "phases at " << tp.p << " beside " << o.p;
      }
      found.push_back(o.p);
    }
    for (const double p : found) EXPECT_NEAR(p, found.front(), 1e-4 * p) << row.id;
  }
}

}  // namespace
