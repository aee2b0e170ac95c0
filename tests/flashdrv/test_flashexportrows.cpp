// The range of a stream vector's temperature and pressure at its limits
// (its words in set 5, single precision).
#include <gtest/gtest.h>

#include <cmath>

#include "flashdrv/strmvecprop.h"
#include "propmethods/methsets.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

// The largest (up true: smallest) single-precision number in set 5 of
// class cls whose value in set 1 lies within the limit.
float within(double limit, int32_t cls, bool up) {
  float v = static_cast<float>(toset5(limit, cls));
  while (up ? fromset5(v, cls) < limit : fromset5(v, cls) > limit) v = std::nextafter(v, up ? 1e30f : -1e30f);
  return v;
}

// A vector's temperature from 1 to 3000 K and pressure from 1e-4 to 1e10
// kPa (in set 1) are in range; just beyond, every property answers status
// 5 (range) before any evaluation.
TEST_F(UflshTest, VectorRangeAtItsLimits) {
  open(eostest::kCo2C3);
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  struct Row {
    const char* what;
    float t, p;
    bool inrange;
  };
  const float t0 = static_cast<float>(toset5(300.0, 1)), p0 = static_cast<float>(toset5(1000.0, 4));
  const Row rows[] = {
      {"3000 K", within(3000.0, 1, false), p0, true},
      {"3000.5 K", static_cast<float>(toset5(3000.5, 1)), p0, false},
      {"1 K", within(1.0, 1, true), p0, true},
      {"0.9 K", static_cast<float>(toset5(0.9, 1)), p0, false},
      {"1e10 kPa", t0, within(1e10, 4, false), true},
      {"1.001e10 kPa", t0, static_cast<float>(toset5(1.001e10, 4)), false},
      {"1e-4 kPa", t0, within(1e-4, 4, true), true},
      {"0.99e-4 kPa", t0, static_cast<float>(toset5(0.99e-4, 4)), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Vector v = feed(1.0, 300.0, 1000.0, {0.5, 0.5});
    v[1] = r.t;
    v[2] = r.p;
    for (int32_t property : {1, 3}) {
      float value = -7.0f, derivative = -7.0f;
      int32_t status = -1;
      flashdrv::STRMVECPROP(property, 1, v.data(), value, derivative, status);
      if (r.inrange) {
        EXPECT_NE(status, flashdrv::kSvpRange) << property;
      } else {
        EXPECT_EQ(status, flashdrv::kSvpRange) << property;
      }
    }
  }
}

}  // namespace
