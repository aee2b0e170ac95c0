// Densities of the solids of a stream: solids with a molecular weight
// (components 2 and 3) and without (4 and 5) in one stream, each with a
// linear solid-density correlation the test writes, under an equation of
// state (package 0) and under a K-value method of package 1, which keeps
// the solids' molar density in the stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../propmethods/builtdb.h"
#include "addons/pkgcalls.h"
#include "flashdrv/flstream.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "platform/stop.h"
#include "simdb/srsub.h"
#include "streamprops/strmkeyprop.h"
#include "streamprops/strmphasemass.h"

namespace {

using streamprops::SolidDensities;

// Molecular weights and the correlations y = a + b T (basis 1: per mole
// for ICE and WAX, the mass density itself for SAND and CLAY; basis 2: per
// unit mass, which the library divides by the molecular weight).
constexpr double kMwIce = 100.0, kMwWax = 300.0;
double rho_ice(double t) { return 10.0 - 0.01 * t; }             // kmol/m3
double rho_wax(double t) { return (900.0 - 0.5 * t) / kMwWax; }  // kg/m3 stored, per mole here
double rho_sand(double t) { return 2600.0 - 0.1 * t; }            // kg/m3
double rho_clay(double t) { return 1800.0 + 0.2 * t; }            // kg/m3

constexpr const char* kDb = R"({
  "name": "SOLIDS",
  "components": [
    {"id": "GAS", "mw": 16.043, "sg": 0.3, "tb": 111.66, "tc": 190.56, "pc": 4599.0, "omega": 0.0115},
    {"id": "ICE", "mw": 100.0, "sg": 0.9, "tb": 500.0, "tc": 700.0, "pc": 3000.0, "omega": 0.3},
    {"id": "WAX", "mw": 300.0, "sg": 0.9, "tb": 700.0, "tc": 900.0, "pc": 1500.0, "omega": 0.9},
    {"id": "SAND", "mw": 0.0, "tc": 900.0, "pc": 1500.0, "omega": 0.9},
    {"id": "CLAY", "mw": 0.0, "tc": 900.0, "pc": 1500.0, "omega": 0.9}
  ],
  "method_sets": [
    {"name": "PR", "codes": {"1": 102, "6": 102, "7": 102}, "options": {"1": 100000},
     "method_data": [{"records": [1, 6, 7], "eos": "PR"}]},
    {"name": "KEPT", "codes": {"1": 601}}
  ],
  "correlations": [
    {"type": 1331, "entries": [
      {"component": "ICE", "form": 1, "coefficients": [10.0, -0.01]},
      {"component": "WAX", "form": 1, "basis": 2, "coefficients": [900.0, -0.5]},
      {"component": "SAND", "form": 1, "coefficients": [2600.0, -0.1]},
      {"component": "CLAY", "form": 1, "coefficients": [1800.0, 0.2]}]}
  ],
  "problem": {"current_case": "BASECASE", "probdims": {"32": 2, "33": 2, "34": 2}},
  "cases": [{"name": "BASECASE", "streams": [
    {"id": "BOTH", "method_set": 1, "temperature": 300.0, "pressure": 101.325, "flow": 10.0,
     "vapour_fraction": 0.7, "liquid_fraction": 0.0, "water_fraction": 0.0, "solid_fraction": 0.3,
     "composition": {"GAS": 0.7, "ICE": 0.075, "WAX": 0.225}, "vapour": {"GAS": 1.0},
     "solid": {"ICE": 0.25, "WAX": 0.75, "SAND": 0.4, "CLAY": 0.6}, "reals": {"35": 50.0}},
    {"id": "MWONLY", "method_set": 1, "temperature": 250.0, "pressure": 101.325, "flow": 4.0,
     "vapour_fraction": 0.5, "liquid_fraction": 0.0, "water_fraction": 0.0, "solid_fraction": 0.5,
     "composition": {"GAS": 0.5, "ICE": 0.4, "WAX": 0.1}, "vapour": {"GAS": 1.0},
     "solid": {"ICE": 0.8, "WAX": 0.2}},
    {"id": "OTHERONLY", "method_set": 1, "temperature": 350.0, "pressure": 101.325, "flow": 0.0,
     "vapour_fraction": 0.0, "liquid_fraction": 0.0, "water_fraction": 0.0, "solid_fraction": 0.0,
     "solid": {"SAND": 1.0}, "reals": {"35": 20.0}},
    {"id": "KEPT", "method_set": 1, "temperature": 250.0, "pressure": 101.325, "flow": 4.0,
     "vapour_fraction": 0.5, "liquid_fraction": 0.0, "water_fraction": 0.0, "solid_fraction": 0.5,
     "composition": {"GAS": 0.5, "ICE": 0.4, "WAX": 0.1}, "vapour": {"GAS": 1.0},
     "solid": {"ICE": 0.8, "WAX": 0.2}, "reals": {"34": 5.0}},
    {"id": "NONE", "method_set": 1, "temperature": 300.0, "pressure": 101.325, "flow": 1.0,
     "vapour_fraction": 1.0, "solid_fraction": 0.0, "composition": {"GAS": 1.0}, "vapour": {"GAS": 1.0}}
  ]}]
})";

class SolidDensity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new std::filesystem::path(builtdb::temp_folder("sld"));
    db = new std::string(builtdb::write(std::string(kDb), (*dir / "solids").string()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete db;
  }
  void SetUp() override { builtdb::open(*db); }
  void TearDown() override {
    platform::set_stop_action(nullptr);
    PACLOS();
  }

  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
  }
  static SolidDensities densities(const char* id, int32_t& status) {
    SolidDensities d{};
    status = -1;
    streamprops::SOLIDDENSITY(simdb::ISRNO(id), d, status);
    return d;
  }

  inline static std::filesystem::path* dir = nullptr;
  inline static std::string* db = nullptr;
};

// Both kinds: each from its own composition (mole fractions of the solids
// with a molecular weight, mass fractions of the others), and all solids
// from the two masses and volumes.
TEST_F(SolidDensity, BothKindsAndEachAlone) {
  select(1);
  const double t = 300.0, sf = 0.3, rate = 10.0, other = 50.0;
  const double molar = 1.0 / (0.25 / rho_ice(t) + 0.75 / rho_wax(t));
  const double mw = 0.25 * kMwIce + 0.75 * kMwWax;
  const double rho2 = 1.0 / (0.4 / rho_sand(t) + 0.6 / rho_clay(t));
  const double m1 = mw * sf * rate;
  int32_t st = -1;
  const SolidDensities d = densities("BOTH", st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(d.molar, molar, 1e-12 * molar);
  EXPECT_NEAR(d.mwsolid, mw * molar, 1e-12 * mw * molar);
  EXPECT_NEAR(d.other, rho2, 1e-12 * rho2);
  const double all = (m1 + other) / (other / rho2 + sf * rate / molar);
  EXPECT_NEAR(d.all, all, 1e-12 * all);
  EXPECT_NEAR(d.share1, m1 / (m1 + other), 1e-14);
  EXPECT_NEAR(d.share2, other / (m1 + other), 1e-14);

  // One kind alone gives its own density and the whole share.
  const SolidDensities a = densities("MWONLY", st);
  EXPECT_EQ(st, 0);
  const double molar1 = 1.0 / (0.8 / rho_ice(250.0) + 0.2 / rho_wax(250.0));
  EXPECT_NEAR(a.all, (0.8 * kMwIce + 0.2 * kMwWax) * molar1, 1e-9);
  EXPECT_EQ(a.other, -1.5e35);
  EXPECT_EQ(a.share1, 1.0);
  EXPECT_EQ(a.share2, 0.0);
  const SolidDensities b = densities("OTHERONLY", st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(b.all, rho_sand(350.0), 1e-9);
  EXPECT_EQ(b.molar, -1.5e35);
  EXPECT_EQ(b.share2, 1.0);

  // Without solids: status 2, everything missing.
  const SolidDensities n = densities("NONE", st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(n.all, -1.5e35);
}

// Package 1: the molar density computed once and kept in the stream's main
// value 34 (a value already kept is used as it stands), the mass density
// from the solids' molecular weight, and share1 the solids' mass fraction
// of the stream; the stream current before is current again.
TEST_F(SolidDensity, KeptUnderPackageOne) {
  select(2);
  const double t = 250.0, vf = 0.5, sf = 0.5;
  const double molar = 1.0 / (0.8 / rho_ice(t) + 0.2 / rho_wax(t));
  const double mw = 0.8 * kMwIce + 0.2 * kMwWax;
  const double share = sf * mw / (vf * 16.043 + sf * mw);
  const struct {
    const char* id;
    double molar;
  } rows[] = {{"MWONLY", molar}, {"KEPT", 5.0}};
  const int32_t before = simdb::ISRNO("NONE");
  for (const auto& r : rows) {
    simdb::SRSET(before, 10);
    int32_t st = -1;
    const SolidDensities d = densities(r.id, st);
    EXPECT_EQ(st, 0) << r.id;
    EXPECT_NEAR(d.molar, r.molar, 1e-12 * r.molar) << r.id;
    EXPECT_NEAR(d.mwsolid, mw * r.molar, 1e-12 * mw * r.molar) << r.id;
    EXPECT_EQ(d.all, d.mwsolid) << r.id;
    EXPECT_NEAR(d.share1, share, 1e-14) << r.id;
    EXPECT_EQ(simdb::srcurrent(2).number, before) << r.id;
    simdb::SRSET(simdb::ISRNO(r.id), 10);
    EXPECT_NEAR(flashdrv::rv(34), r.molar, 1e-12 * r.molar) << r.id << ": kept in the stream";
  }
}

// Package 1 with the package's results in the stream (sub-record kind 2):
// the package's solid-density hook is called, on that stream, only then;
// the empty hook leaves the densities as they are without it. A copy of the
// database of its own, since the sub-record written here is kept.
int32_t hookcalls = 0, hookstream = 0;
void counthook(addons::PkgEntry, addons::PkgWords) {
  ++hookcalls;
  hookstream = simdb::srcurrent(2).number;
}

TEST_F(SolidDensity, PackageHookOnlyWithThePackageResults) {
  PACLOS();
  const std::string copy = builtdb::write(std::string(kDb), (*dir / "hook").string());
  builtdb::open(copy);
  select(2);
  const double t = 250.0;
  const double molar = 1.0 / (0.8 / rho_ice(t) + 0.2 / rho_wax(t));
  const double mw = 0.8 * kMwIce + 0.2 * kMwWax;
  const int32_t stream = simdb::ISRNO("MWONLY");

  const addons::PkgRoutine before = addons::PKGREPLACE(addons::PkgEntry::SOLIDDENSHOOK, counthook);
  hookcalls = hookstream = 0;
  int32_t st = -1;
  const SolidDensities without = densities("MWONLY", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(hookcalls, 0) << "no package results in the stream";

  simdb::SRSET(stream, 0);
  simdb::SRSUBIO(0, 2, 1, st);
  EXPECT_EQ(st, 0);
  simdb::SRSUBIO(2, 2, 1, st);
  EXPECT_EQ(st, 0);
  simdb::SRSET(simdb::ISRNO("NONE"), 10);
  const SolidDensities with = densities("MWONLY", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(hookcalls, 1);
  EXPECT_EQ(hookstream, stream);
  addons::PKGREPLACE(addons::PkgEntry::SOLIDDENSHOOK, before);
  const SolidDensities fixed = densities("MWONLY", st);  // the empty hook of the absent package
  EXPECT_EQ(st, 0);

  for (const SolidDensities& d : {fixed, without, with}) {
    EXPECT_NEAR(d.molar, molar, 1e-12 * molar);
    EXPECT_NEAR(d.mwsolid, mw * molar, 1e-12 * mw * molar);
    EXPECT_EQ(d.all, d.mwsolid);
  }
  EXPECT_EQ(simdb::srcurrent(2).number, simdb::ISRNO("NONE"));
}

// A database without the solid density correlations (the same streams):
// every density formed from them is missing with status 11 instead of the
// end of the run, the stream keeps no density, and the requests after it
// are served (a density already kept in the stream, a stream without
// solids).
TEST_F(SolidDensity, WithoutCorrelationDataDensitiesAreMissing) {
  PACLOS();
  std::string desc(kDb);
  const std::size_t from = desc.find("\"correlations\""), to = desc.find("\"problem\"");
  ASSERT_LT(from, to);
  desc.erase(from, to - from);
  builtdb::open(builtdb::write(desc, (*dir / "nodata").string()));
  platform::set_stop_action(platform::throw_on_stop);
  constexpr double kMissing = -1.5e35;
  constexpr int32_t kNotAvailable = 11;
  const struct {
    int32_t set;
    const char* id;
    int32_t status;
    double molar;
  } rows[] = {{1, "BOTH", kNotAvailable, kMissing},  {1, "OTHERONLY", kNotAvailable, kMissing},
              {2, "MWONLY", kNotAvailable, kMissing}, {2, "KEPT", 0, 5.0},
              {1, "NONE", 2, kMissing}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    select(r.set);
    int32_t st = -1;
    SolidDensities d{};
    ASSERT_NO_THROW(d = densities(r.id, st));
    EXPECT_EQ(st, r.status);
    EXPECT_EQ(d.molar, r.molar);
    if (r.status == kNotAvailable) {
      EXPECT_EQ(d.all, kMissing);
      EXPECT_EQ(d.other, kMissing);
    }
  }
  simdb::SRSET(simdb::ISRNO("MWONLY"), 10);
  EXPECT_LT(flashdrv::rv(34), 1e-10) << "no density kept";
  // The stream attribute answers the missing density as it is.
  select(1);
  double value = 0.0;
  int32_t st = -1;
  ASSERT_NO_THROW(streamprops::STRMKEYPROP("BOTH", "MWSOLID", "DENS", value, st));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(value, kMissing);
}

}  // namespace
