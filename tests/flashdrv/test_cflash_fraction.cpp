// Fraction specifications of the flash driver on the CO2-C3 stream of the
// reference binary (0.5, 0.5): the temperature at which the stream has the
// vapour fraction (VFRA, one fixed-fraction flash) or the hydrocarbon-liquid
// fraction (HCFR, fraction iterations) of a reference two-phase flash at
// the same pressure is that flash's temperature
// (tests/kvalfug/data/cubic_tp_flash.csv).
#include <gtest/gtest.h>

#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

TEST_F(UflshTest, FractionSpecificationsMeetTheReferenceFlashes) {
  open(eostest::kCo2C3);
  const int32_t stream = simdb::ISRNO("FEED");
  ASSERT_GT(stream, 0);
  int rows = 0;
  for (const Ref& r : cubicref::flashes()) {
    if (r.system != "CO2-C3" || r.state != "2PH" || r.z[0] != 0.5) continue;
    ++rows;
    for (int32_t spec : {7, 6}) {
      SCOPED_TRACE(r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p) + " spec " +
                   std::to_string(spec));
      simdb::SRSET(stream, 0);
      flashdrv::setrv(1, r.t + 15.0);
      flashdrv::setrv(2, r.p);
      flashdrv::iwd(20) = r.eos == "PR" ? 1 : 2;
      const double value = spec == 7 ? r.beta : 1.0 - r.beta;
      int32_t status = -1;
      flashdrv::CFLASH(stream, 1, spec, 0, value, 0, 0, -1.0, -1.0, status);
      ASSERT_EQ(status, flashdrv::kCflOk);
      simdb::SRSET(stream, 0);
      // The fixed fraction is met to the 1 % tolerance of the specification;
      // T to what that fraction moves it.
      EXPECT_NEAR(flashdrv::rv(19), r.beta, 0.01 * (spec == 7 ? r.beta : 1.0 - r.beta));
      EXPECT_NEAR(flashdrv::rv(1), r.t, spec == 7 ? 1e-3 : 1.0);
      EXPECT_EQ(flashdrv::iwd(8), flashdrv::kPhaseStateFlashed);
    }
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
