// Special properties of a composition by their entries in the refinery
// fixture: each method and basis against the mixing rule written out here
// with the fixture's component data, the index transforms against their
// formulas and round trips, and the answers to bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "addons/pkgcalls.h"
#include "datamgr/workarray.h"
#include "refinery.h"
#include "simdb/compdir.h"
#include "simdb/recdesc.h"
#include "streamprops/mixgravity.h"
#include "streamprops/spblend.h"
#include "streamprops/spdistcorr.h"

namespace {

using namespace streamprops;
using refinery::kComps;
using X = std::vector<double>;

constexpr double kMiss = -1.5e35;
const X e1{1, 0, 0, 0}, e3{0, 0, 1, 0}, xm{0.1, 0.2, 0.3, 0.4};

double gen(int32_t p, const X& x) {
  double v = 12345.0;
  SPROPGEN(p, x, 4, v, 0.0);
  return v;
}
double user(int32_t p, const X& x) {
  double v = 12345.0;
  SPROPUSER(p, x, 4, v);
  return v;
}

// Mixture of per-component values p on a basis (1 mole, 2 weight, 3 volume).
double mix(const X& x, const X& p, int basis) {
  double s = 0.0, t = 0.0;
  for (int i = 0; i < 4; ++i) {
    const double w = basis == 1 ? 1.0 : basis == 2 ? kComps[i].mw : kComps[i].mw / kComps[i].sg;
    s += x[i] * w;
    t += x[i] * w * p[i];
  }
  return basis == 1 ? t : t / s;
}

class SpBlend : public refinery::RefineryTest {};

TEST_F(SpBlend, GenericPropertiesByTheirMethods) {
  const struct {
    int32_t prop;
    X x;
    double want;
    const char* what;
  } rows[] = {
      {5, e1, 0.1, "linear on weight: one component gives its own value"},
      {5, e3, 1.5, "linear on weight"},
      {5, xm, mix(xm, {0.1, 0.2, 1.5, 3.0}, 2), "linear on weight"},
      {62, xm, mix(xm, {1, 2, 3, 4}, 3), "linear on volume"},
      {42, xm, 90.0, "log-power index: 10^(2 (log10 30 - 0.5))"},
      {39, xm, std::pow(mix(xm, {1, 2, 3, 4}, 3), 1.5), "power index 10^(1.5 log10 v)"},
      {2, xm, 333.15, "cloud point at index 10000: 600 R less 460, from F by 459.67"},
      {3, e1, 68.15, "reciprocal cold-flow index 338.15 - 135/0.5"},
      {3, e3, 0.0, "reciprocal index at or below 0.3992 gives 0"},
      {7, xm, 0.0, "smoke point of method 385"},
      {6, xm, 0.0, "cetane number of an unhandled method: its preset 0"},
      {52, xm, 0.0, "luminometer number of an unhandled method: its preset 0"},
      {4, xm, kMiss, "flash point of method 372"},
      {37, xm, std::exp(3.0), "penetration index exp(mixture value)"},
      {26, e1, 4.5, "user correlation: 1 + 2 (integer list) + 0.5 (extra) + 1"},
      {26, xm, 4.5, "user correlation"},
      {1, xm, kMiss, "kinematic viscosity goes through SPROPCORR"},
      {9, xm, kMiss, "not defined"},
      {43, xm, kMiss, "no data stored"},
      {44, xm, kMiss, "add-on package not available: unavailable, the run goes on"},
      {0, xm, kMiss, "property number below 1"},
      {91, xm, kMiss, "property number above 90"},
  };
  for (const auto& r : rows) {
    const double got = gen(r.prop, r.x);
    if (r.want == 0.0 || r.want == kMiss) {
      EXPECT_EQ(got, r.want) << r.prop << ": " << r.what;
    } else {
      EXPECT_NEAR(got, r.want, 1e-12 * std::abs(r.want) + (r.prop == 2 ? 1e-3 : 0.0)) << r.prop << ": " << r.what;
    }
  }
}

// Properties whose correlation methods build on the distillation curve
// are served by the curve correlations: the cetane index of method 373 is
// the equation of ASTM D976 in the mixture's water-free density and its
// D86 50 per cent point; the freeze point of method 378 is a temperature
// from that point.
TEST_F(SpBlend, CurveCorrelationsServed) {
  double t50 = 0.0, vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0;
  ASSERT_EQ(d86t50(xm, 4, t50), 0);
  MIXGRAVITY(kMgDensity, 1, 4, 0, xm, vx, va, ax, aa);
  const double d = vx / 1000.0, b = t50 - 273.15, l = std::log10(b);
  EXPECT_NEAR(gen(59, xm), 454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * l * l, 1e-9)
      << "cetane index, method 373";
  const double freeze = gen(38, xm);
  EXPECT_GT(freeze, 0.0) << "freeze point, method 378 (the D86 50 per cent point)";
  EXPECT_LT(freeze, 1000.0);
}

TEST_F(SpBlend, UserProperties) {
  EXPECT_EQ(user(1, xm), 55.8184) << "user correlation, integer list (2)";
  EXPECT_NEAR(user(2, xm), 3.0, 1e-14);
  EXPECT_EQ(user(3, xm), kMiss) << "a method blending does not handle";
  EXPECT_EQ(user(0, xm), kMiss);
  EXPECT_EQ(user(61, xm), kMiss);
  select(3);
  EXPECT_EQ(user(2, xm), kMiss) << "a set without user properties";
}

TEST_F(SpBlend, BadCompositionsAndMissingData) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(gen(5, {0.1, nan, 0.3, 0.4}), kMiss);
  EXPECT_EQ(user(2, {0.1, nan, 0.3, 0.4}), kMiss);
  for (const double bad : {-nan, inf, -inf}) {
    EXPECT_EQ(gen(42, {0.1, 0.2, 0.3, bad}), kMiss) << bad;
    EXPECT_EQ(gen(5, {0.0, 0.0, 0.0, bad}), kMiss) << bad;
  }
  EXPECT_NEAR(gen(5, {1e306, 0.0, 0.0, 0.0}), 0.1, 1e-15) << "a large finite amount is a number";
  double v = 0.0;
  SPROPGEN(5, xm, 5, v, 0.0);
  EXPECT_EQ(v, kMiss) << "more components than amounts";
  EXPECT_EQ(gen(5, {0, 0, 0, 0}), 0.0) << "no weight: mixture value 0";
  EXPECT_EQ(gen(42, {0, 0, 0, 0}), 0.0) << "no weight: a log-power index gives 0";
  // A present component without a molecular weight.
  datamgr::set_dw(int64_t{simdb::COMPDIR.realpos[0]} + 2, -1.5e35);
  EXPECT_EQ(gen(5, xm), kMiss);
  EXPECT_EQ(gen(62, xm), kMiss);
  EXPECT_EQ(gen(5, e1), 0.1) << "the component without data is absent";
}

TEST_F(SpBlend, MixtureValueOnEachBasis) {
  const int32_t area = datamgr::ICMGTR(4, 0);
  for (int i = 1; i <= 4; ++i) datamgr::set_dw(int64_t{area} + i, 10.0 * i);
  const X p{10, 20, 30, 40};
  for (int basis : {1, 2, 3}) {
    EXPECT_NEAR(SPMIXBASIS(xm, area, 4, basis), mix(xm, p, basis), 1e-12) << basis;
    EXPECT_EQ(SPMIXBASIS(e3, area, 4, basis), 30.0) << basis;
    EXPECT_EQ(SPMIXBASIS(X{0, 0, 0, 0}, area, 4, basis), 0.0) << basis;
  }
  int32_t h = area;
  datamgr::CMFRER(h);
}

// A molecular weight or gravity missing (or a gravity of 0) on component 2
// makes every basis that needs it missing while the component is present,
// and counts for nothing when its amount is 0.
TEST_F(SpBlend, MissingWeightDataByBasis) {
  const int32_t area = datamgr::ICMGTR(4, 0);
  for (int i = 1; i <= 4; ++i) datamgr::set_dw(int64_t{area} + i, 10.0 * i);
  const X p{10, 20, 30, 40}, without2{0.1, 0.0, 0.3, 0.4};
  const struct {
    int sector;  // REAL sector of the component block: 1 molecular weight, 2 gravity
    double value;
    bool missing[3];  // bases 1, 2, 3
  } rows[] = {{1, kMiss, {false, true, true}}, {2, kMiss, {false, false, true}}, {2, 0.0, {false, false, true}}};
  for (const auto& r : rows) {
    const int64_t at = int64_t{simdb::COMPDIR.realpos[r.sector - 1]} + 2;
    const double kept = datamgr::dw(at);
    datamgr::set_dw(at, r.value);
    for (int basis : {1, 2, 3}) {
      const bool miss = r.missing[basis - 1];
      EXPECT_EQ(SPBASISWEIGHT(basis, 2) == kMiss, miss) << r.sector << " " << r.value << " basis " << basis;
      if (miss) EXPECT_EQ(SPMIXBASIS(xm, area, 4, basis), kMiss) << r.sector << " basis " << basis;
      else EXPECT_NEAR(SPMIXBASIS(xm, area, 4, basis), mix(xm, p, basis), 1e-12) << r.sector << " basis " << basis;
      EXPECT_NEAR(SPMIXBASIS(without2, area, 4, basis), mix(without2, p, basis), 1e-12) << r.sector << " basis " << basis;
    }
    datamgr::set_dw(at, kept);
  }
  EXPECT_EQ(SPBASISWEIGHT(2, 0), kMiss) << "no component 0";
  int32_t h = area;
  datamgr::CMFRER(h);
}

// A component column that is not in core leaves every basis that reads it
// without weights: missing when a component has an amount, 0 for a
// composition without any.
TEST_F(SpBlend, WeightColumnNotInCore) {
  const int32_t area = datamgr::ICMGTR(4, 0);
  for (int i = 1; i <= 4; ++i) datamgr::set_dw(int64_t{area} + i, 10.0 * i);
  const X p{10, 20, 30, 40};
  const struct {
    int sector;       // REAL sector of the component block: 1 molecular weight, 2 gravity
    bool missing[3];  // bases 1, 2, 3
  } rows[] = {{1, {false, true, true}}, {2, {false, false, true}}};
  for (const auto& r : rows) {
    int32_t& pos = simdb::COMPDIR.realpos[r.sector - 1];
    const int32_t kept = pos;
    pos = simdb::kUnset;
    for (int basis : {1, 2, 3}) {
      const bool miss = r.missing[basis - 1];
      EXPECT_EQ(SPBASISWEIGHT(basis, 2) == kMiss, miss) << r.sector << " basis " << basis;
      if (miss) EXPECT_EQ(SPMIXBASIS(e3, area, 4, basis), kMiss) << r.sector << " basis " << basis;
      else EXPECT_NEAR(SPMIXBASIS(xm, area, 4, basis), mix(xm, p, basis), 1e-12) << r.sector << " basis " << basis;
      EXPECT_EQ(SPMIXBASIS(X{0, 0, 0, 0}, area, 4, basis), 0.0) << r.sector << " basis " << basis;
    }
    pos = kept;
  }
  int32_t h = area;
  datamgr::CMFRER(h);
}

TEST(SpIndex, TransformsAgainstTheirFormulasAndBack) {
  double i = 0.0, p = 0.0;
  SPLOGIX(1, i = 30.0, p, 2.0, 0.5);
  EXPECT_NEAR(p, 90.0, 1e-12);
  SPLOGIX(2, i, p = 90.0, 2.0, 0.5);
  EXPECT_NEAR(i, 30.0, 1e-12);
  SPLOGIX(1, i = 1e30, p, 2.0, 0.0);
  EXPECT_EQ(p, 1e35) << "capped at 10^35";
  SPLOGIX(1, i = 0.0, p, 2.0, 0.0);
  EXPECT_EQ(p, 0.0);
  SPLOGIX(1, i = 30.0, p, 0.0, 0.5);
  EXPECT_EQ(p, kMiss) << "no exponent";
  SPLOGIX(2, i, p = 30.0, 0.0, 0.5);
  EXPECT_EQ(i, kMiss) << "no exponent";
  SPPOWIX(1, i = 30.0, p, 2.0, 0.5, 3);
  EXPECT_NEAR(p, 90.0, 1e-12) << "log-power form for every property but the cloud point";
  SPPOWIX(1, i = 10000.0, p, 0.7, 0.0, 2);
  EXPECT_NEAR(p, (600.0 - 460.0 + 459.67) / 1.8, 1e-3) << "333.15 K, not 333.33 (ln 600, ln 10000 as 6.39693, 9.21034)";
  SPPOWIX(1, i = 5000.0, p, 0.5, 0.0, 2);
  EXPECT_NEAR(p, (600.0 * std::sqrt(0.5) - 0.33) / 1.8, 1e-3);
  SPCLOUDIX(1, i = 5000.0, p, 373, 0.5, 0.0, 0.0);
  EXPECT_NEAR(p, (600.0 * std::sqrt(0.5) - 460.0 + 459.67) / 1.8, 1e-3) << "Rankine power in F, to K";
  SPCLOUDIX(1, i = 5000.0, p, 372, 0.5, 0.0, 0.0);
  EXPECT_EQ(p, 0.0);
  SPCOLDIXREC(1, i = 0.5, p);
  EXPECT_NEAR(p, 68.15, 1e-12);
  SPCOLDIXREC(1, i = 0.2, p);
  EXPECT_EQ(p, 0.0);
  SPCOLDIXREC(2, i, p = 250.0);
  EXPECT_NEAR(i, 135.0 / 88.15, 1e-14);
  SPCOLDIXREC(1, i, p);
  EXPECT_NEAR(p, 250.0, 1e-10);
  SPCOLDIXREC(2, i, p = 338.15);
  EXPECT_EQ(i, 13500.0);
  const double t = 226.85, k = 0.01065 + 1.51e-5 * t + 4.56e-8 * t * t;
  SPCOLDIXT50(2, i, p = 250.0, 500.0);
  EXPECT_NEAR(i, std::pow(10.0, ((250.0 - 273.15) * 1.8 - 53.0) * k + 3.344), 1e-12 * i);
  SPCOLDIXT50(1, i, p, 500.0);
  EXPECT_NEAR(p, 250.0, 1e-9);
  SPOCTLOGIX(2, i, p = 92.0, 0.1, 90.0);
  EXPECT_NEAR(i, 1.0 / (1.0 + std::exp(-0.2)), 1e-15);
  SPOCTLOGIX(1, i, p, 0.1, 90.0);
  EXPECT_NEAR(p, 92.0, 1e-12);
  SPOCTLOGIX(1, i = 1.0, p, 0.1, 90.0);
  EXPECT_EQ(p, 0.0) << "an index of 1 has no octane number";
}

}  // namespace

namespace {

// A package routine behind the component call: answers 2.5e4 for the
// keywords "COMP" and "VISC", 3.0 for "COMP" and "SUL", status 0.
void package(addons::PkgEntry, addons::PkgWords w) {
  const std::string_view keys(static_cast<const char*>(w[0]), 16);
  *static_cast<double*>(w[4]) = keys == "COMP    VISC    " ? 2.5e4 : keys == "COMP    SUL     " ? 3.0 : -1.0;
  *static_cast<int32_t*>(w[20]) = 0;
}

TEST_F(SpBlend, PackagePropertiesByKeyword) {
  double v = 0.0;
  SPROPBLEND(5, xm, 4, v, 300.0);
  EXPECT_EQ(v, kMiss) << "no package: unavailable";
  const auto before = addons::PKGREPLACE(addons::PkgEntry::PKGCOMPCALL, package);
  SPROPBLEND(5, xm, 4, v, 300.0);
  EXPECT_EQ(v, 3.0);
  SPROPBLEND(1, xm, 4, v, 300.0);
  EXPECT_EQ(v, 2.5) << "kinematic viscosity from the package's units";
  SPROPBLEND(9, xm, 4, v, 300.0);
  EXPECT_EQ(v, kMiss) << "a property without a package keyword";
  SPROPBLEND(5, X{0, 0, 0, 0}, 4, v, 300.0);
  EXPECT_EQ(v, kMiss) << "no amount";
  addons::PKGREPLACE(addons::PkgEntry::PKGCOMPCALL, before);
}

}  // namespace
