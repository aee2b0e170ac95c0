// The re-flash and property exports on the sample gas plant with its
// entropy options cleared: its vapour then takes the correlation route,
// whose ideal-gas entropy correlations the sample does not store, so the
// vapour entropy is not available. The exports answer the entropy's failure status, leave the
// entropies 0 and fill every other result; an entropy-specified flash fails
// at once.
#include <gtest/gtest.h>

#include <cmath>

#include "vflfixture.h"

namespace {

using namespace vfltest;

// A wet well fluid (N2, CO2, H2S, H2O, C1 .. C7+) at 30 C and 7 MPa: vapour,
// hydrocarbon liquid and free water.
const Vec kWell{0.0112, 0.0237, 0.0099, 0.05, 0.7772, 0.0784, 0.0367, 0.0103, 0.0126, 0.0064, 0.0052, 0.0061, 0.0113};

TEST_F(VflashTest, VflashWithoutEntropiesFillsTheOtherResults) {
  open("GASPLANT-NOENTROPY");
  VfIn in;
  in.id = "WELL-01";
  in.t = 303.15, in.p = 7000.0;
  in.z = kWell;
  const Vf o = vflash(in);
  EXPECT_EQ(o.ierr, -203);  // the vapour entropy's method failure
  EXPECT_EQ(o.s[0], 0.0);
  EXPECT_EQ(o.s[1], 0.0);
  // The flash conditions, the phase fractions and a closed component balance.
  EXPECT_NEAR(o.t, 303.15, 1e-3);
  EXPECT_NEAR(o.p, 7000.0, 1e-2);
  EXPECT_GT(o.f[0], 0.5);
  EXPECT_GT(o.f[1], 0.0);
  EXPECT_GT(o.f[2], 0.03);
  EXPECT_NEAR(o.f[0] + o.f[1] + o.f[2], 1.0, 1e-6);
  for (std::size_t i = 0; i < kWell.size(); ++i)
    EXPECT_NEAR(o.f[0] * o.c[0][i] + o.f[1] * o.c[1][i] + o.f[2] * o.c[2][i], o.comp[i], 1e-5) << i;
  for (double h : o.h) EXPECT_NE(h, 0.0);
  // Free water's entropy comes from the steam tables (liquid water at 30 C,
  // 7 MPa: 0.4368 - 0.0021 kJ/(kg K), 18.015 kg/kmol), 1000 x in J/(kmol K).
  EXPECT_NEAR(o.s[2], 1000.0 * 18.015 * 0.4347, 0.02 * 1000.0 * 18.015 * 0.4347);

  // Entropy-specified flashes (types 8 and 9) cannot run: flash failed.
  for (int type : {8, 9}) {
    in.type = type, in.s = 100.0;
    const Vf s = vflash(in);
    EXPECT_EQ(s.ierr, -101) << type;
    EXPECT_EQ(s.t, 0.0) << type;
  }
}

// The property export asks only for the entropy of the phase it gives: the
// vapour's is not available (-33, entropy 0, the other properties as on the
// plant whose entropies come from the equation of state); the liquid's
// ideal-solution route has its data (type 211), so the liquid is answered
// whole.
TEST_F(VflashTest, VpropsWithoutTheVapourEntropyFillsTheOtherProperties) {
  for (int phase : {1, 2}) {
    SCOPED_TRACE(phase);
    open("GASPLANT-NOENTROPY");
    const Vp o = vprops("WELL-01", 303.15, 7000.0, kWell, phase);
    open("GASPLANT");
    const Vp ready = vprops("WELL-01", 303.15, 7000.0, kWell, phase);
    ASSERT_EQ(ready.ierr, 0);
    EXPECT_NE(ready.props[4], 0.0);
    if (phase == 1) {
      EXPECT_EQ(o.ierr, -33);
      EXPECT_EQ(o.props[4], 0.0);
      // The entropy word is written 0 also when the client clears fewer
      // words than that (*nprops below 5).
      open("GASPLANT-NOENTROPY");
      for (int n : {0, 4}) {
        const Vp few = vprops("WELL-01", 303.15, 7000.0, kWell, phase, 0, n);
        EXPECT_EQ(few.ierr, -33) << n;
        EXPECT_EQ(few.props[4], 0.0) << n;
        EXPECT_DOUBLE_EQ(few.props[3], o.props[3]) << n;
      }
    } else {
      EXPECT_EQ(o.ierr, 0);
      EXPECT_GT(o.props[4], 0.0);
    }
    for (int k : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_DOUBLE_EQ(o.props[k], ready.props[k]) << k;
    EXPECT_NE(o.props[3], 0.0);
    EXPECT_GT(o.props[6], 0.0);
    EXPECT_GT(o.props[8], 0.0);
  }
}

}  // namespace
