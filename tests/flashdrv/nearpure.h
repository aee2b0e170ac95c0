// Test support for the flashes of nearly pure feeds on the sample gas
// plant's set (and on the butanes' sets): the components' positions, the
// phase totals of a VFLASH answer, its two phases checked in equilibrium on
// the published cubic (cubicpoint.h), and one request with its target
// inside the jump between the bubble and the dew point run and checked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace nearpure {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;

inline constexpr double kMissing = -1.5e35;

// The gas plant's components by position: N2, CO2, H2S, H2O, C1, C2, C3,
// IC4, NC4, ...
inline constexpr std::size_t kCo2 = 1, kC1 = 4, kC2 = 5, kC3 = 6, kIc4 = 7, kNc4 = 8, kIc5 = 9;

inline bool isentropic(int type) { return type == 8 || type == 9; }
inline double enthalpy(const Vf& o) { return o.f[0] * o.h[0] + o.f[1] * o.h[1] + o.f[2] * o.h[2]; }
inline double entropy(const Vf& o) { return o.f[0] * o.s[0] + o.f[1] * o.s[1] + o.f[2] * o.s[2]; }

// The phase compositions of an answer over the components at keys.
inline Vec phase(const Vf& o, int k, const std::vector<std::size_t>& keys) {
  Vec c;
  for (std::size_t i : keys) c.push_back(o.c[k][i]);
  return c;
}

// An answer that is two phases in equilibrium on the equation: equal
// fugacities (within 1e-5 in ln f), each phase stable, the component
// balance of the feed z.
inline void equilibrium(const cubicpoint::Cubic& eos, const std::vector<std::size_t>& keys, const Vec& z, const Vf& o) {
  ASSERT_EQ(o.ierr, 0);
  ASSERT_GT(o.f[0], 0.0);
  ASSERT_GT(o.f[1], 0.0);
  EXPECT_EQ(o.f[2], 0.0);
  const Vec y = phase(o, 0, keys), x = phase(o, 1, keys);
  EXPECT_LE(eos.lnfgap(x, y, o.t, o.p), 1e-5) << "T " << o.t << " P " << o.p;
  EXPECT_GE(eos.mintpd(x, o.t, o.p), -1e-5) << "liquid unstable";
  EXPECT_GE(eos.mintpd(y, o.t, o.p), -1e-5) << "vapour unstable";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_NEAR(o.f[0] * y[i] + o.f[1] * x[i], z[keys[i]], 1e-12 + 1e-5 * z[keys[i]]) << "component " << keys[i];
  }
}

// One request: a binary feed (major, minor at fraction trace) on a stream's
// set at a pressure (types solving T) or temperature (types solving P);
// the target at `frac` of the jump between the bubble and the dew point.
struct Row {
  const char* db;
  const char* stream;
  std::size_t major, minor;
  double trace;
  bool pr;
  double fixed;  // P (kPa) for types 3, 9, 12; T (K) for types 2, 8
  int type;
  double frac;
};

// A request's setting: the feed at its fixed T or P (base), its bubble and
// dew points, the request (in) with its target at `frac` of the jump
// between them, and an enthalpy's scale: 50 times the vapour's heat
// capacity, from two isothermal flashes 1 K apart above the dew point (0
// for an entropy). ok once both points are found.
struct Jump {
  VfIn base, in;
  Vf bub, dew;
  double scale = 0.0, target = 0.0;
  bool ok = false;
};

inline void jump(const Row& r, std::size_t ncomp, Jump& j) {
  const bool pressure = r.type == 2 || r.type == 8;
  VfIn& base = j.base;
  base.id = r.stream;
  base.z.assign(ncomp, 0.0);
  base.z[r.major] = 1.0 - r.trace;
  base.z[r.minor] = r.trace;
  if (pressure) {
    base.t = r.fixed;
    base.p = kMissing;
  } else {
    base.p = r.fixed;
    base.t = kMissing;
  }
  VfIn b = base, d = base;
  b.type = pressure ? 6 : 7;
  d.type = pressure ? 4 : 5;
  j.bub = vfltest::vflash(b);
  j.dew = vfltest::vflash(d);
  ASSERT_EQ(j.bub.ierr, 0);
  ASSERT_EQ(j.dew.ierr, 0);
  if (!isentropic(r.type)) {
    VfIn tp = base;
    tp.type = 1;
    tp.t = j.dew.t + 1.0;
    tp.p = j.dew.p;
    const double h1 = enthalpy(vfltest::vflash(tp));
    tp.t += 1.0;
    j.scale = 50.0 * (enthalpy(vfltest::vflash(tp)) - h1);
  }
  VfIn& in = j.in;
  in = base;
  in.type = r.type;
  const bool s = isentropic(r.type);
  const double lo = s ? entropy(j.bub) : enthalpy(j.bub), hi = s ? entropy(j.dew) : enthalpy(j.dew);
  j.target = lo + r.frac * (hi - lo);
  (s ? in.s : in.h) = j.target;
  if (r.type == 12) {
    in.iesti = 0;
    in.vfrac = r.frac;
    in.tol = 1e-4;
    in.maxit = 100;
  }
  j.ok = true;
}

// The starts: a missing one, the bubble point, and the bubble point moved
// by each of shifts (K for a temperature, a fraction of it for a pressure).
inline void run(const Row& r, std::size_t ncomp, std::initializer_list<double> shifts = {}) {
  // The butanes' database holds isobutane and n-butane in that order, C4C5
  // n-butane and isopentane.
  const bool gasplant = std::string(r.db) == "GASPLANT", c4c5 = std::string(r.db) == "C4C5";
  const std::vector<std::size_t> keys = gasplant ? std::vector<std::size_t>{r.major, r.minor} : std::vector<std::size_t>{0, 1};
  const cubicpoint::Cubic eos = gasplant ? gasplantpr::cubic({r.major, r.minor})
                                         : gasplantpr::cubic(c4c5 ? std::vector<std::size_t>{kNc4, kIc5}
                                                                  : std::vector<std::size_t>{kIc4, kNc4},
                                                             r.pr);
  const bool pressure = r.type == 2 || r.type == 8;
  Jump j;
  jump(r, ncomp, j);
  if (!j.ok) return;
  const Vf& bub = j.bub;
  VfIn& in = j.in;
  const double target = j.target, scale = j.scale;
  std::vector<double> starts{kMissing, pressure ? bub.p : bub.t};
  for (const double d : shifts) starts.push_back(pressure ? bub.p * (1.0 + d) : bub.t + d);
  for (const double start : starts) {
    SCOPED_TRACE(std::string(pressure ? "from P " : "from T ") + std::to_string(start));
    (pressure ? in.p : in.t) = start;
    const Vf o = vfltest::vflash(in);
    // The flash's own test: 1e-5 (doubled for two phases) of the target,
    // an enthalpy's scale at least 50 times the vapour's heat capacity.
    const double tol = 2e-5 * std::max(std::fabs(target), scale);
    if (o.ierr == 0 && (o.f[0] == 0.0 || o.f[1] == 0.0)) {
      // One phase (a target at an end of the jump, met by the saturated
      // phase or the one just outside the band): the feed itself, stable,
      // with the target (for type 12 the bubble point's enthalpy, the
      // search's lower limit) to the flash's own test.
      const int k = o.f[0] == 0.0 ? 1 : 0;
      EXPECT_NEAR(o.f[k], 1.0, 5e-7);  // the flash's own limit of a phase fraction
      EXPECT_EQ(o.f[2], 0.0);
      EXPECT_GE(eos.mintpd(phase(o, k, keys), o.t, o.p), -1e-5) << "phase unstable";
      for (std::size_t i : keys) EXPECT_NEAR(o.c[k][i], in.z[i], 1e-12 + 1e-5 * in.z[i]) << "component " << i;
      if (r.type == 12) {
        EXPECT_EQ(r.frac, 0.0);
        EXPECT_NEAR(enthalpy(o), enthalpy(bub), 2e-5 * std::max(std::fabs(enthalpy(bub)), scale));
      } else {
        EXPECT_NEAR(isentropic(r.type) ? entropy(o) : enthalpy(o), target, tol);
      }
      continue;
    }
    equilibrium(eos, keys, in.z, o);
    if (r.type == 12) {
      EXPECT_NEAR(o.f[0], r.frac, in.tol);
    } else {
      EXPECT_NEAR(isentropic(r.type) ? entropy(o) : enthalpy(o), target, tol);
    }
  }
}

}  // namespace nearpure
