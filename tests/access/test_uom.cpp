// Units of measure on the dictionary of the generated support file:
// conversions against independent physical values, the duty convention, API
// gravity, basis scaling, the cases that convert nothing, and the labels
// with their qualifiers and multipliers, through PAUOM1 too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../datamgr/figroup.h"
#include "access/openstate.h"
#include "access/uomconvert.h"
#include "access/uomlabel.h"
#include "access/uomtables.h"
#include "datamgr/dmrecords.h"
#include "datamgr/dmstartup.h"
#include "datamgr/sbio.h"
#include "datamgr/timing.h"
#include "dbbuild/masterblock.h"
#include "mevlon511.h"
#include "platform/clock.h"
#include "simdb/gscvalues.h"

namespace {

using namespace accessif;

constexpr double kMissing = -1.5e35;

class Uom : public fitest::GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    datamgr::DMSTARTUP();
    simdb::GSCVALUES = simdb::GscValues{};
    simdb::runswitch(kLabelStyleWord) = 0;
    std::filesystem::copy_file(std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1", path("novrk.sp1"));
    const auto a = attach("novrk.sp", 3, 2, 10);
    mb.assign(250, 0);
    int32_t status = -1;
    datamgr::SBRDA(mb, dbbuild::master_block_pointer(a.iumlen, a.iumpnt), status);
    ASSERT_EQ(status, 0);
    datamgr::DM1RESTORE(mb, 0);
  }
  void TearDown() override {
    datamgr::DM1CLEAR();
    simdb::runswitch(kLabelStyleWord) = 0;
    GroupTest::TearDown();
  }
  std::vector<int32_t> mb;
};

std::string codelabel(int32_t code, int32_t set, int32_t* ierr = nullptr) {
  int32_t e = -1;
  const auto l = UOMCODELABEL(code, set, e);
  if (ierr != nullptr) *ierr = e;
  return fitest::trimmed(l.sv());
}

// The tables hold single-precision factors and offsets.
double tolerance(double expected) { return std::max(2e-6 * std::fabs(expected), 1e-5); }

struct Conversion {
  int32_t cls, from, to;
  double x, expected;
};

// Independent values: the normal boiling point of water, the standard
// atmosphere, the IT Btu and calorie, the international foot and pound.
TEST_F(Uom, ConversionsAgreeWithIndependentValues) {
  const std::vector<Conversion> cases = {
      {1, 1, 3, 373.15, 100.0},          // K -> degC
      {1, 1, 2, 373.15, 212.0},          // K -> degF
      {1, 1, 13, 373.15, 671.67},        // K -> degR (unit code)
      {1, 2, 3, 212.0, 100.0},           // degF -> degC
      {1, 2, 1, 212.0, 373.15},
      {2, 2, 1, 180.0, 100.0},           // a difference: no offsets
      {4, 1, 2, 101.325, 14.69595},      // kPa -> psia
      {4, 1, 13, 101.325, 1.01325},      // -> bar
      {4, 1, 3, 101.325, 1.033227},      // -> kg/cm2
      {4, 1, 14, 101.325, 1.0},          // -> atm
      {4, 1, 18, 101.325, 0.0},          // -> psig
      {4, 18, 1, 0.0, 101.325},
      {4, 13, 19, 1.01325, 0.0},         // bar -> kPag
      {28, 1, 2, 2.326, 1.0},            // kJ/kmol -> Btu/lbmol
      {28, 2, 1, 1.0, 2.326},
      {28, 1, 3, 4.1868, 1.0},           // -> kcal/kmol
      {30, 2, 1, 1.0, 4.1868},           // Btu/(lbmol degF) -> kJ/(kmol K)
      {40, 2, 1, 1.0, 0.001},            // cP -> Pa s
      {40, 1, 2, 0.001, 1.0},
      {26, 2, 1, 1.0, 1.055056e6},       // MM Btu/h -> kJ/h
      {26, 1, 2, 1.055056e6, 1.0},
      {7, 2, 1, 1.0, 0.45359237},        // lb -> kg
      {9, 2, 1, 1.0, 0.3048},            // ft -> m
      {31, 2, 1, 1.0, 0.45359237},       // lbmol/h -> kmol/h
      {31, 4, 1, 1.0, 3600.0},           // kmol/s -> kmol/h
      {35, 2, 1, 1.0, 1.730735},         // Btu/(h ft degF) -> W/(m K)
      {42, 2, 1, 1.0, 0.001},            // dyn/cm -> N/m
      {34, 2, 1, 1.0, 1179.869},         // MMSCFD -> m3/h
      {33, 2, 1, 24.0, 0.1589873},       // 24 bbl/d -> m3/h
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls << " " << c.from << " -> " << c.to << " of " << c.x);
    EXPECT_NEAR(UOMCONVERT(c.x, c.cls, c.from, c.to), c.expected, tolerance(c.expected));
    double f = 0, o = 0;
    UOMFACTOR(c.cls, c.from, c.to, f, o);
    EXPECT_NEAR(f * c.x + o, c.expected, tolerance(c.expected));
  }
}

// Set 1's duty unit is its rate unit times its molar-enthalpy unit; every
// other set's is 10^6 times that (as MM Btu/h is 10^6 lbmol/h x Btu/lbmol).
TEST_F(Uom, DutyUnitIsRateTimesMolarEnthalpy) {
  for (int32_t s = 1; s <= kUomSets; ++s) {
    SCOPED_TRACE(s);
    double duty, rate, enthalpy, o;
    UOMFACTOR(26, s, 1, duty, o);
    UOMFACTOR(31, s, 1, rate, o);
    UOMFACTOR(28, s, 1, enthalpy, o);
    EXPECT_NEAR(duty / (rate * enthalpy), s == 1 ? 1.0 : 1e6, 1e-6 * (s == 1 ? 1.0 : 1e6));
  }
}

TEST_F(Uom, ApiGravity) {
  const std::vector<Conversion> cases = {
      {21, 13, 14, 1.0, 10.0},           // SG -> API
      {21, 14, 13, 10.0, 1.0},           // API -> SG
      {21, 13, 14, 0.876, 141.5 / 0.876 - 131.5},
      {21, 1, 14, 999.016, 10.0},        // water at 60 degF, kg/m3 -> API
      {19, 14, 1, 10.0, 999.016},        // API -> kg/m3
      {19, 13, 2, 1.0, 62.36641},        // SG -> lb/ft3
      {21, 1, 14, 0.0, 0.0},             // no positive gravity: unchanged
      {21, 1, 14, -5.0, -5.0},
      {21, 14, 13, -131.5, -131.5},      // no specific gravity for it: unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls << " " << c.from << " -> " << c.to << " of " << c.x);
    EXPECT_NEAR(UOMCONVERT(c.x, c.cls, c.from, c.to), c.expected, tolerance(c.expected));
  }
  double f = 0, o = 0;
  UOMFACTOR(21, 13, 14, f, o);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(o, 0.0);
}

TEST_F(Uom, FactorAndOffset) {
  struct Case {
    int32_t cls, from, to;
    double factor, offset;
  };
  const std::vector<Case> cases = {
      {1, 1, 2, 1.8, -459.67},
      {1, 2, 1, 5.0 / 9.0, 459.67 * 5.0 / 9.0},
      {4, 1, 18, 1.0 / 6.894757, -14.69595},
      {-4, 1, 2, 6.894757, 0.0},         // per kPa -> per psi
      {1, 1, 1, 1.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls << " " << c.from << " -> " << c.to);
    double f = 0, o = 0;
    UOMFACTOR(c.cls, c.from, c.to, f, o);
    EXPECT_NEAR(f, c.factor, 2e-6 * c.factor);
    EXPECT_NEAR(o, c.offset, 1e-4);
  }
}

// Values pass unchanged when missing, or when class, set or unit names nothing.
TEST_F(Uom, NothingToConvert) {
  for (int32_t s = 0; s <= 8; ++s) {
    for (const int32_t cls : {1, 4, 21, 26, -4}) {
      EXPECT_EQ(UOMCONVERT(kMissing, cls, 1, s), kMissing) << cls << " " << s;
      EXPECT_EQ(UOMCONVERT(kMissing, cls, s, 1), kMissing) << cls << " " << s;
    }
  }
  struct Case {
    int32_t cls, from, to;
  };
  const std::vector<Case> cases = {
      {0, 1, 2},   {51, 1, 2},  {-51, 1, 2}, {1, 1, 8},   {1, 8, 1},   {1, 1, 9},  {1, 1, 160},
      {1, 1, 163}, {1, -1, 2},  {3, 1, 2},   {1, 1, 1},   {1, 3, 11},  {26, 2, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls << " " << c.from << " -> " << c.to);
    EXPECT_EQ(UOMCONVERT(42.5, c.cls, c.from, c.to), 42.5);
    double f = 0, o = 5;
    UOMFACTOR(c.cls, c.from, c.to, f, o);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(o, 0.0);
  }
  // Set 0 is the current set; a current set outside 1 to 7 names nothing.
  EXPECT_NEAR(UOMCONVERT(373.15, 1, 0, 3), 100.0, 1e-4);
  uomctl(kUomCurrentSet) = 2;
  EXPECT_NEAR(UOMCONVERT(212.0, 1, 0, 1), 373.15, 1e-4);
  uomctl(kUomCurrentSet) = 0;
  EXPECT_EQ(UOMCONVERT(212.0, 1, 0, 1), 212.0);
}

// A negative class converts a quantity per unit of the class.
TEST_F(Uom, NegativeClassConvertsPerUnit) {
  EXPECT_NEAR(UOMCONVERT(1.0, -4, 1, 2), 6.894757, 1e-5);    // 1/kPa -> 6.89/psi
  EXPECT_NEAR(UOMCONVERT(1.0, -28, 1, 2), 2.326, 1e-6);      // per kJ/kmol -> per Btu/lbmol
  EXPECT_NEAR(UOMCONVERT(1.0, -17, 1, 2), 0.02831685, 1e-8); // per m3 -> per ft3
}

TEST_F(Uom, BasisScaling) {
  EXPECT_EQ(UOMCONVERT(10.0, 31, 1, 1), 10.0);  // third "GSC" real missing: no scaling
  simdb::GSCVALUES.reals[2] = 1.0;
  simdb::GSCVALUES.reals[3] = 2.5;
  EXPECT_NEAR(UOMCONVERT(10.0, 31, 1, 1), 4.0, 1e-12);   // into set 1: divided by the basis
  EXPECT_NEAR(UOMCONVERT(10.0, 31, 2, 2), 25.0, 1e-6);   // elsewhere: multiplied
  EXPECT_NEAR(UOMCONVERT(10.0, 26, 1, 2), 25.0 / 1.05505585262e6, 1e-10);
  EXPECT_NEAR(UOMCONVERT(10.0, -31, 1, 2), 4.5359237, 1e-6);  // negative classes are not scaled
  EXPECT_EQ(UOMCONVERT(10.0, 1, 1, 1), 10.0);
  double f = 0, o = 0;
  UOMFACTOR(31, 1, 1, f, o);
  EXPECT_NEAR(f, 0.4, 1e-12);
  simdb::GSCVALUES.reals[3] = 0.0;  // a zero basis is no basis
  EXPECT_EQ(UOMCONVERT(10.0, 31, 1, 1), 10.0);
}

// A clock that moves on by half a second at every reading.
double g_now = 0.0;
platform::ClockReading ticking() {
  g_now += 0.5;
  const int s = static_cast<int>(g_now);
  return {2026, 1, 1, s / 3600, s / 60 % 60, s % 60, static_cast<int>((g_now - s) * 100.0)};
}

// Both routines count their calls and add their seconds under the timing
// level alone; the elapsed-time switch of other routines plays no part.
TEST_F(Uom, ConversionsAreTimedUnderTheTimingLevel) {
  using datamgr::TIMETABLE;
  datamgr::TIMERESET();
  g_now = 36000.0;
  platform::set_clock_source(ticking);
  double f, o;
  UOMCONVERT(1.0, 1, 1, 2);
  simdb::runswitch(simdb::kTimingLevelWord) = 1;
  simdb::runswitch(simdb::kElapsedTimeWord) = 0;
  UOMCONVERT(1.0, 1, 1, 2);
  UOMCONVERT(1.0, 0, 1, 2);
  UOMFACTOR(1, 1, 2, f, o);
  simdb::runswitch(simdb::kTimingLevelWord) = 0;
  platform::set_clock_source(nullptr);
  EXPECT_EQ(TIMETABLE.count[datamgr::kTimeUOMCONVERT], 2);
  EXPECT_EQ(TIMETABLE.count[datamgr::kTimeUOMFACTOR], 1);
  EXPECT_FLOAT_EQ(TIMETABLE.seconds[datamgr::kTimeUOMCONVERT], 1.0f);
  EXPECT_FLOAT_EQ(TIMETABLE.seconds[datamgr::kTimeUOMFACTOR], 0.5f);
}

TEST_F(Uom, LabelsOfDimensionCodes) {
  struct Case {
    int32_t code, set;
    std::string label;
  };
  const std::vector<Case> cases = {
      {1, 1, "K"}, {1, 2, "DEG F"}, {1, 3, "DEG C"}, {1, 0, "K"}, {1, -1, "TEMPERATURE"},
      {4, 1, "KPA"}, {4, 2, "PSIA"}, {4, 3, "KG/CM2"}, {26, -1, "DUTY"},
      // Duties: multipliers by the set's mode (set 1's for sets 5 to 7).
      {26, 1, "KJ/HR"}, {26, 2, "MM BTU/HR"}, {26, 3, "M*KCAL/HR"}, {26, 4, "GW"},
      {26, 5, "GJ/HR"}, {26, 6, "M*BTU/HR"}, {26, 7, "GW"},
      // Multiplier levels from the option: tens digit in mode 0, units digit in mode 1.
      {10026, 2, "BTU/HR"}, {20026, 2, "M BTU/HR"}, {30026, 2, "MM BTU/HR"},
      {1026, 3, "KCAL/HR"}, {2026, 3, "K*KCAL/HR"}, {6026, 3, "?*KCAL/HR"},
      // Mole qualifier: kept by option 100, always by class 31.
      {28, 1, "KJ/KG"}, {100028, 1, "KJ/KG-MOL"}, {28, 2, "BTU/LB"}, {100028, 2, "BTU/LB-MOL"},
      {22, 1, "M3/KG"}, {100022, 1, "M3/KG-MOL"}, {29, 2, "BTU/LB-F"}, {100029, 2, "BTU/LB-MOL-F"},
      {31, 2, "LB-MOL/HR"}, {32, 1, "KG/HR"},
      // Standard qualifier: kept by option 200, made "ACT-" by 300.
      {34, 1, "M3/HR"}, {200034, 1, "STD-M3/HR"}, {300034, 1, "ACT-M3/HR"}, {34, 2, "MM SCF/DAY"},
      // Unit codes as the set: the per-class labels, in set 1's mode.
      {1, 13, "DEG R"}, {4, 18, "PSIG"}, {26, 16, "KW"}, {26, 11, "M*BTU/HR"},
      {1, 160, ""}, {1, 8, ""}, {1, 475, ""}, {1, -2, ""},
      // Energy per volume and per time.
      {-1, 1, "KJ / M3"}, {-1, 2, "BTU / FT3"}, {-2, 1, "1/ HR"}, {-2, 4, "1/ SEC"},
      {51, 1, ""}, {-5, 1, ""}, {-1028, 1, ""},
  };
  for (const auto& c : cases) {
    int32_t ierr = -1;
    EXPECT_EQ(codelabel(c.code, c.set, &ierr), c.label) << c.code << " in set " << c.set;
    EXPECT_EQ(ierr, 0);
  }
  int32_t ierr = -1;
  EXPECT_EQ(codelabel(0, 1, &ierr), "");
  EXPECT_EQ(ierr, 1);

  // The label-style switch writes mode-1 multipliers as composed prefixes.
  simdb::runswitch(kLabelStyleWord) = 1;
  EXPECT_EQ(codelabel(26, 3), "GCAL/HR");
}

TEST_F(Uom, QualifiersTogetherAndUncomposedLabels) {
  datamgr::txtset(uomsetlabel(1, 22), "  STD-M3/KG-MOL");
  EXPECT_EQ(codelabel(22, 1), "M3/KG");
  EXPECT_EQ(codelabel(100022, 1), "M3/KG-MOL");
  EXPECT_EQ(codelabel(200022, 1), "STD-M3/KG");
  EXPECT_EQ(codelabel(300022, 1), "ACT-M3/KG");
  // A negative option or the set -1 return the stored label as it is.
  datamgr::FText<24> l;
  UOMLABEL(l.sp(), 26, 2, -1);
  EXPECT_EQ(l.sv(), "M-BTU/HR                ");
  UOMLABEL(l.sp(), 26, -1, 0);
  EXPECT_EQ(l.sv(), "DUTY                    ");
  // Cut to a short field.
  datamgr::FText<6> s;
  UOMLABEL(s.sp(), 26, 2, 0);
  EXPECT_EQ(s.sv(), "MM BTU");
}

// Labels of unit codes come one class at a time from the label index.
TEST_F(Uom, PerClassLabelsAreReadOnDemand) {
  EXPECT_EQ(UOMCLASSLABELS.key, 0);
  EXPECT_EQ(codelabel(1, 13), "DEG R");
  EXPECT_EQ(UOMCLASSLABELS.key, 1);
  EXPECT_EQ(codelabel(4, 21), "KG/CM2G");
  EXPECT_EQ(UOMCLASSLABELS.key, 4);
  EXPECT_EQ(codelabel(4, 11), "PA");
  EXPECT_EQ(codelabel(1, 12), "DEG F");
  EXPECT_EQ(UOMCLASSLABELS.key, 1);
  EXPECT_EQ(codelabel(3, 10), "");  // a class without units
  // With the index closed, a class not in core has no labels.
  datamgr::DM1CLEAR();
  EXPECT_EQ(codelabel(4, 18), "");
}

TEST_F(Uom, Pauom1) {
  // The fixture attached the support file as an open does.
  accessif::OPENSTATE.supattached = true;
  int code = 1, set = 2, error = -1;
  std::string buf(40, '*');
  PAUOM1(&code, &set, &error, buf.data(), static_cast<int>(buf.size()));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(buf, "DEG F" + std::string(25, ' ') + std::string(10, '*'));  // exactly 30 characters

  struct Case {
    int code, set, error;
    std::string label;
  };
  // A set outside 1 to 7, or a code no request returns, gets a blank label
  // and the error flag (not "MMMMKMGT" and the like from the code's digits).
  for (const Case& c : std::vector<Case>{{0, 1, 1, ""},
                                         {28, 1, 0, "KJ/KG"},
                                         {100028, 1, 0, "KJ/KG-MOL"},
                                         {100028, 2, 0, "BTU/LB-MOL"},
                                         {1, 0, 1, ""},
                                         {1, 8, 1, ""},
                                         {1, -1, 1, ""},
                                         {1, 13, 1, ""},
                                         {51, 1, 1, ""},
                                         {999999, 1, 1, ""},
                                         {1000001, 1, 1, ""},
                                         {-3, 1, 1, ""}}) {
    code = c.code;
    set = c.set;
    error = -1;
    std::string l(30, '*');
    PAUOM1(&code, &set, &error, l.data(), 30);
    EXPECT_EQ(error, c.error) << c.code << " in set " << c.set;
    EXPECT_EQ(l, c.label + std::string(30 - c.label.size(), ' ')) << c.code << " in set " << c.set;
  }

  // Bad arguments set the error flag and never write past the buffer.
  code = 1;
  set = 2;
  std::string small(8, '*');
  error = -1;
  PAUOM1(&code, &set, &error, small.data(), 5);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(small, "DEG F***");
  for (const int len : {-1, 30}) {
    error = -1;
    PAUOM1(&code, &set, &error, nullptr, len);
    EXPECT_EQ(error, 1);
  }
  error = -1;
  PAUOM1(&code, &set, &error, small.data(), -1);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(small, "DEG F***");
  error = -1;
  PAUOM1(nullptr, &set, &error, buf.data(), 30);
  EXPECT_EQ(error, 1);
  error = -1;
  PAUOM1(&code, nullptr, &error, buf.data(), 30);
  EXPECT_EQ(error, 1);
  PAUOM1(&code, &set, nullptr, buf.data(), 30);
  accessif::OPENSTATE.supattached = false;
}

}  // namespace
