// The stored states of the sample databases' streams are those of the
// library's own flash: a re-flash of each stream at its temperature,
// pressure and composition, with its method set, gives back its stored
// phase fractions and molar enthalpy (the descriptions keep ten significant
// digits of what tools/samplestates computed), and the properties of a
// phase of it are answered whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vflfixture.h"

namespace {

using namespace vfltest;

class SampleStates : public builtdb::BuiltDbTest {};

TEST_F(SampleStates, ReflashGivesTheStoredFractionsAndEnthalpy) {
  for (const char* sample : {"gasplant", "isomplant"}) {
    SCOPED_TRACE(sample);
    const dbbuild::DbDesc d = dbbuild::read_description(builtdb::source(std::string("data/samples/") + sample + ".json"),
                                                        builtdb::source("data/components.tsv"));
    openbuilt(d, sample);
    ASSERT_FALSE(HasFatalFailure());
    int checked = 0;
    for (const dbbuild::Stream& s : d.cases.at(0).streams) {
      if (s.total.empty() || !s.reals.count(1) || !s.reals.count(2)) continue;
      SCOPED_TRACE(s.id);
      VfIn in;
      in.id = s.id, in.t = s.reals.at(1), in.p = s.reals.at(2), in.z = s.total;
      const Vf o = vflash(in);
      ASSERT_EQ(o.ierr, 0);
      EXPECT_NEAR(o.f[0], s.reals.at(19), 1e-8);
      EXPECT_NEAR(o.f[1], s.reals.at(25), 1e-8);
      EXPECT_NEAR(o.f[2], s.reals.at(14), 1e-8);
      const double h = (o.f[0] * o.h[0] + o.f[1] * o.h[1] + o.f[2] * o.h[2]) / 1000.0;  // kJ/kmol
      EXPECT_NEAR(h, s.reals.at(12), 1e-8 * std::fabs(h) + 1e-6);
      // The properties of its vapour, else its liquid (not of free water
      // alone), the entropy included.
      if (o.f[0] > 0.0 || o.f[1] > 0.0) {
        const Vp p = vprops(s.id, in.t, in.p, o.f[0] > 0.0 ? o.c[0] : o.c[1], o.f[0] > 0.0 ? 1 : 2);
        EXPECT_EQ(p.ierr, 0);
        EXPECT_NE(p.props[4], 0.0);
      }
      ++checked;
    }
    EXPECT_GT(checked, 8);
    PACLOS();
    opened = false;
  }
}

}  // namespace
