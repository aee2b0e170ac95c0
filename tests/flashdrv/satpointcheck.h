// Test support: a bubble or dew point asked of the stream-vector flash and
// of VFLASH from the same start, checked on the published cubic of
// cubicpoint.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cubicpoint.h"
#include "vflfixture.h"

namespace satpointcheck {

using ufltest::Vec;

// A point the flash answered: T (K), P (kPa) and its incipient phase w
// (from the flash's K-values); ok false where either call failed.
struct Point {
  bool ok = false;
  double t = 0.0, p = 0.0;
  Vec w;
};

// Both calls for the point of type (4 dew P, 5 dew T, 6 bubble P, 7
// bubble T) of the feed z at the given T (K) or P (kPa), the solved
// variable started at start (missing by default): the stream-vector flash
// under the loaded database's set 1 and VFLASH with the stream's set.
struct Calls {
  ufltest::Products u;
  vfltest::Vf v;
};
inline Calls both(const std::string& stream, const Vec& z, int32_t type, double given, double start = -1.5e35) {
  const bool bypressure = type % 2 == 0;
  const double t0 = bypressure ? given : start, p0 = bypressure ? start : given;
  vfltest::VfIn in;
  in.id = stream;
  in.type = type;
  in.t = t0;
  in.p = p0;
  in.z = z;
  return {ufltest::flash(ufltest::feed(1.0, t0, p0, z), type, 1), vfltest::vflash(in)};
}

// The point of type (4 dew P, 5 dew T, 6 bubble P, 7 bubble T) of the
// feed z at the given T (K) or P (kPa), the solved variable started at
// start (or missing), under the loaded database's set 1 and its stream
// FEEDPR: both calls answer with status 0, the solved variable within tol
// of point, VFLASH's T and P within 1e-5 of the flash's, and the feed and
// the incipient phase at equal fugacities on eq within 1e-4 in ln f.
inline Point ask(const cubicpoint::Cubic& eq, const Vec& z, int32_t type, double given, double start, double point,
                 double tol) {
  const bool bypressure = type % 2 == 0, dew = type <= 5;
  const auto [u, v] = both("FEEDPR", z, type, given, start);
  EXPECT_EQ(u.status, 0);
  EXPECT_EQ(v.ierr, 0);
  Point r;
  if (u.status != 0 || v.ierr != 0) return r;
  r.ok = true;
  r.t = ufltest::fromset5(u.vap[1], 1);
  r.p = ufltest::fromset5(u.vap[2], 4);
  EXPECT_NEAR(bypressure ? r.p : r.t, point, tol);
  EXPECT_NEAR(v.t, r.t, 1e-5 * r.t);
  EXPECT_NEAR(v.p, r.p, 1e-5 * r.p);
  r.w = cubicpoint::incipient(z, u.k, dew);
  EXPECT_LE(eq.lnfgap(z, r.w, r.t, r.p), 1e-4) << "T " << r.t << " P " << r.p;
  return r;
}

}  // namespace satpointcheck
