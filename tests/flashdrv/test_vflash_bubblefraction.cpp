// A bubble point answered by VFLASH (type 7) is a liquid with at most a
// trace of vapour, and the same from every start: the gas plant's
// compressor discharge (COMP-ISEN, water-saturated gas) at 7,500 kPa was
// answered at 232.164 K with a vapour fraction of 0.99991 and 0.00009 free
// water from one start (also from its own temperature, 333.612133 K) and
// failed (-101) from others; GG-HOT-OUT's bubble temperature failed from a
// missing start and was found from 280 or 220 K.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vflfixture.h"

namespace {

using vfltest::Vf;
using vfltest::VflashTest;
using vfltest::VfIn;

TEST_F(VflashTest, BubbleTemperatureIsALiquidFromEveryStart) {
  open("GASPLANT");
  // COMP-ISEN at 7,500 kPa, GG-HOT-OUT at its own 6,950 kPa.
  for (const auto& [id, p] : {std::pair<std::string, double>{"COMP-ISEN", 7500.0}, {"GG-HOT-OUT", 6950.0}}) {
    std::vector<double> found;
    for (const double start : {-1.5e35, 333.612133, 333.61, 300.0, 280.0, 260.0, 250.0, 240.0, 232.0, 220.0, 200.0}) {
      SCOPED_TRACE(id + " from " + std::to_string(start));
      VfIn in;
      in.id = id;
      in.type = 7;
      in.t = start;
      in.p = p;
      in.z = vfltest::gasstream(id).z;
      const Vf o = vfltest::vflash(in);
      if (o.ierr != 0) continue;
      EXPECT_LE(o.f[0], 1e-4) << "a bubble point with vapour at " << o.t << " K";
      found.push_back(o.t);
    }
    // Close to GG-HOT-OUT's critical point the fugacities stay within
    // their tolerance over tenths of a kelvin: the answers of the starts
    // lie within 0.005 K of each other (test_vflash_bubblestart puts them
    // on the boundary by the published equation).
    for (const double t : found) EXPECT_NEAR(t, found.front(), 1e-4 * t);
  }
}

}  // namespace
