// The variable a flash type holds must be given: only the start of the
// variable it solves may be missing (-1.5e35 in its unit). A missing held
// temperature or pressure is refused before any flash by both flash
// exports, for every type, and by the property export, with the status of
// a bad input and every output word 0; a missing start of the solved
// variable is taken.
#include <gtest/gtest.h>

#include "vflfixture.h"

namespace {

using namespace vfltest;

constexpr double kMissing = -1.5e35;

// Whether type holds the temperature (type 1 and the even types) and the
// pressure (type 1, the odd types and the vapour-fraction type 12).
bool holdst(int type) { return type == 1 || (type % 2 == 0 && type != 12); }
bool holdsp(int type) { return type == 1 || type % 2 == 1 || type == 12; }

TEST_F(VflashTest, StreamVectorFlashRefusesAMissingHeldVariable) {
  open("C2-NC7");
  for (int type = 1; type <= 11; ++type) {
    for (const bool temperature : {true, false}) {
      SCOPED_TRACE("type " + std::to_string(type) + (temperature ? " temperature" : " pressure") + " missing");
      ufltest::Vector f = ufltest::feed(1.0, 300.0, 2000.0, {0.5, 0.5});
      f[temperature ? 1 : 2] = static_cast<float>(kMissing);
      ufltest::Products o;
      for (ufltest::Vector* v : {&o.vap, &o.liq, &o.wat}) v->fill(7.0f);
      o.k.fill(7.0f);
      int status = -1;
      UFLSH(f.data(), o.vap.data(), o.liq.data(), o.wat.data(), o.k.data(), &type, &status);
      if (temperature ? holdst(type) : holdsp(type)) {
        EXPECT_EQ(status, 5);
        for (const ufltest::Vector* v : {&o.vap, &o.liq, &o.wat})
          for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ((*v)[k], 0.0f) << k;
        EXPECT_EQ(o.k[0], 0.0f);
      } else {
        EXPECT_NE(status, 5);  // a start: taken
      }
    }
  }
}

TEST_F(VflashTest, ReflashRefusesAMissingHeldVariable) {
  open("C2-NC7");
  for (int type = 1; type <= 12; ++type) {
    for (const bool temperature : {true, false}) {
      SCOPED_TRACE("type " + std::to_string(type) + (temperature ? " temperature" : " pressure") + " missing");
      VfIn in;
      in.type = type;
      in.p = 2000.0;
      in.vfrac = 0.5;
      in.iesti = 0;
      (temperature ? in.t : in.p) = kMissing;  // kPa: the helper passes -1.5e38 Pa
      const Vf o = vflash(in);
      if (temperature ? holdst(type) : holdsp(type)) {
        EXPECT_EQ(o.ierr, -105);
        for (double v : {o.t, o.p, o.h[0], o.h[1], o.s[0], o.s[1], o.f[0], o.f[1], o.f[2]}) EXPECT_EQ(v, 0.0);
        for (const Vec& c : o.c) EXPECT_EQ(c, Vec(2, 0.0));
      } else {
        EXPECT_NE(o.ierr, -105);  // a start: taken
      }
    }
  }
  // The property export's flash holds both: refused, the properties 0.
  for (const bool temperature : {true, false}) {
    const Vp o = vprops("FEEDPR", temperature ? kMissing : 300.0, temperature ? 2000.0 : kMissing, {0.5, 0.5}, 1);
    EXPECT_EQ(o.ierr, -405) << temperature;
    for (double v : o.props) EXPECT_EQ(v, 0.0) << temperature;
  }
}

}  // namespace
