// The stream property evaluation SRPROP: its statuses, the availability
// digits that keep a value once computed, and Kay's sums of a phase with
// and without its free water, one component lacking its critical
// temperature; heating values, missing where a component lacks one; the
// water-free vapour of steam alone; the problem's minimum rate and
// per-set component-data switch; no special properties of pure water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "../propmethods/builtdb.h"
#include "descjson.h"
#include "datamgr/workarray.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamfix.h"
#include "streamprops/spropreq.h"
#include "streamprops/srphaserecs.h"
#include "streamprops/srprop.h"

namespace {

using namespace streamprops;
using descjson::Value;
using SrProp = streamtest::GasPlant;

int32_t srprop(int32_t request, const std::string& id, int32_t phase) {
  int32_t st = -1;
  SRPROP(request, simdb::ISRNO(id), phase, 0, st);
  return st;
}

TEST_F(SrProp, Statuses) {
  const struct {
    const char* id;
    int32_t request, phase, status;
  } cases[] = {
      {"WELL-01", 11, 99, kSrpDone},   {"WELL-01", 1, 5, kSrpPhase5},  {"WELL-01", 1, 7, kSrpBadPhase},
      {"WELL-01", 1, -1, kSrpBadPhase}, {"SPARE-LINE", 11, 0, kSrpNoRate}, {"SPARE-LINE", 11, 99, kSrpNoRate},
      {"SEP-LIQ", 11, 1, kSrpNoVapour}, {"GG-COLD-OUT", 11, 2, kSrpNoLiquid}, {"GG-COLD-OUT", 11, 99, kSrpDone},
      {"SEP-LIQ", 11, 3, kSrpDone},     {"SEP-LIQ", 11, 4, kSrpDone},
  };
  for (const auto& c : cases) EXPECT_EQ(srprop(c.request, c.id, c.phase), c.status) << c.id << " " << c.phase;
  // A name-only stream (slot status 1) and a number without a stream.
  int32_t st = -1;
  SRPROP(11, simdb::ISRNO("FLARE-HDR"), 99, 0, st);
  EXPECT_EQ(st, 101);
  SRPROP(11, 999, 99, 0, st);
  EXPECT_EQ(st, 100);
}

// Marking sets a digit to 1 once; a digit already set stays, so marking
// never carries into the next property's digit.
TEST_F(SrProp, MarkingNeverCarries) {
  ASSERT_EQ(srprop(1, "WELL-01", 0), kSrpDone);
  for (int32_t rec : {kRecWet, kRecDry}) {
    for (int w = 1; w <= 4; ++w) datamgr::iw(int64_t{SRPHASERECS.ints[rec][1]} + w) = 0;
  }
  for (int32_t p : {3, 3, 3, 4, 13, 40}) SRPMARKDONE(1, p, 11);
  SRPMARKDONE(1, 14, 1);
  const auto word = [](int32_t rec, int w) { return datamgr::iw(int64_t{SRPHASERECS.ints[rec][1]} + w); };
  EXPECT_EQ(word(kRecWet, 1), 1100);
  EXPECT_EQ(word(kRecWet, 2), 1 * 1000 + 100);  // 13 and 14
  EXPECT_EQ(word(kRecDry, 2), 100) << "mode 1 marks the water-including record only";
  EXPECT_EQ(word(kRecWet, 4), 1000000000);
  EXPECT_TRUE(SRPMISSING(1, 14, 11)) << "the water-free record's digit is 0";
  EXPECT_FALSE(SRPMISSING(1, 14, 1));
  EXPECT_FALSE(SRPMISSING(3, 14, 11)) << "phases beyond 2 count as available";
}

// A second request finds every value available and computes nothing (a
// value changed in core after the first stays); the densities of request
// 11 are computed again on every call.
TEST_F(SrProp, SecondRequestComputesNothingButTheDensities) {
  ASSERT_EQ(srprop(11, "WELL-01", 99), kSrpDone);
  for (int32_t ph = 0; ph <= 2; ++ph) {
    for (int32_t p : {5, 6, 7, 8, 9, 10, 11}) EXPECT_FALSE(SRPMISSING(ph, p, 11)) << ph << " " << p;
  }
  for (int32_t ph : {1, 2}) {
    for (int32_t p : {12, 13, 14}) EXPECT_FALSE(SRPMISSING(ph, p, 11)) << ph << " " << p;
  }
  EXPECT_FALSE(SRPMISSING(2, 15, 11));
  const double density = phasevalue(kRecDry, 1, 12);
  for (int32_t k : {6, 13, 12}) setphasevalue(kRecDry, 1, k, 777.0);
  // Units digit 2: the records as they are in core.
  ASSERT_EQ(srprop(2, "WELL-01", 99), kSrpDone);
  EXPECT_EQ(phasevalue(kRecDry, 1, 6), 777.0);
  EXPECT_EQ(phasevalue(kRecDry, 1, 12), 777.0);
  ASSERT_EQ(srprop(12, "WELL-01", 99), kSrpDone);
  EXPECT_EQ(phasevalue(kRecDry, 1, 6), 777.0);
  EXPECT_EQ(phasevalue(kRecDry, 1, 13), 777.0);
  EXPECT_DOUBLE_EQ(phasevalue(kRecDry, 1, 12), density);
}

// Kay's sums of the total of a wet stream: water-free, and with the water
// mixed in by its share; NC5 has no critical temperature, so both Tc sums
// are missing while the others are kept.
class KaySums : public builtdb::BuiltDbTest {};

Value kaydesc(const Value& more) {
  return Value{
      {"name", "KAY"},
      {"components", Value::array({Value{{"id", "C3"}, {"library", "C3"}},
                                   Value{{"id", "NC5"}, {"library", "NC5"}, {"tc", -1.5e35}},
                                   Value{{"id", "H2O"}, {"library", "H2O"}}})},
      {"method_sets", Value::array({Value{{"name", "IDEAL"},
                                          {"codes", {{"1", 1}, {"6", 1}, {"7", 1}, {"8", 1}, {"9", 1}}},
                                          {"options", {{"1", 100000}}},
                                          {"set_options", {{"1", 3}}}}})},
      {"correlations", Value::array({Value{{"set", 1},
                                           {"types", Value::array({110, 211, 903, 1001, 1231, 1121, 1122, 1221, 1222, 1223})},
                                           {"library", true}}})},
      {"cases", Value::array({Value{
                    {"streams",
                     Value::array({Value{{"id", "WET"},
                                         {"method_set", 1},
                                         {"temperature", 300.0},
                                         {"pressure", 500.0},
                                         {"flow", 100.0},
                                         {"vapour_fraction", 0.0},
                                         {"liquid_fraction", 0.8},
                                         {"water_fraction", 0.2},
                                         {"composition", {{"C3", 0.3}, {"NC5", 0.5}, {"H2O", 0.2}}},
                                         {"liquid", {{"C3", 0.375}, {"NC5", 0.625}, {"H2O", 0.0}}}},
                                   more})}}})}};
}

// A water-free liquid of C3 and NC5, half each, at 300 K and 500 kPa.
Value drystream(const char* id, double flow) {
  return Value{{"id", id},
               {"method_set", 1},
               {"temperature", 300.0},
               {"pressure", 500.0},
               {"flow", flow},
               {"vapour_fraction", 0.0},
               {"liquid_fraction", 1.0},
               {"water_fraction", 0.0},
               {"composition", {{"C3", 0.5}, {"NC5", 0.5}, {"H2O", 0.0}}},
               {"liquid", {{"C3", 0.5}, {"NC5", 0.5}, {"H2O", 0.0}}}};
}

TEST_F(KaySums, WithAndWithoutWaterOneComponentLackingTc) {
  openbuilt(kaydesc(Value{{"id", "OTHER"}}).dump(), "kay");
  ASSERT_EQ(srprop(1, "WET", 0), kSrpDone);
  // Constants of data/components.tsv as the builder stores them (Pc in kPa).
  const double pc[] = {4248.0, 3370.0, 22064.0}, zc[] = {0.276, 0.270, 0.229}, om[] = {0.152, 0.252, 0.344};
  const double mw[] = {44.097, 72.150, 18.015}, sg[] = {0.50738, 0.63113, 1.0};
  const double x[] = {0.3 / 0.8, 0.5 / 0.8};  // water-free
  const double xw = 0.2, e = 1.0 - xw;          // water share of the total
  const auto sum = [&](const double* c) { return x[0] * c[0] + x[1] * c[1]; };
  const struct {
    int32_t k;
    double dry, wet;
  } cases[] = {
      {7, sum(pc), sum(pc) * e + xw * pc[2]},
      {9, sum(zc), sum(zc) * e + xw * zc[2]},
      {10, sum(om), sum(om) * e + xw * om[2]},
      {5, sum(mw), sum(mw) * e + xw * mw[2]},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(phasevalue(kRecDry, 0, c.k), c.dry, 1e-9 * c.dry) << c.k;
    EXPECT_NEAR(phasevalue(kRecWet, 0, c.k), c.wet, 1e-9 * c.wet) << c.k;
  }
  EXPECT_EQ(phasevalue(kRecDry, 0, 6), -1.5e35);
  EXPECT_EQ(phasevalue(kRecWet, 0, 6), -1.5e35);
  // Specific gravity by ideal volume mixing, as a density of set 1 (kg/m3;
  // the unit tables' water density at 60 F agrees with 999.014 to 1e-5).
  const double v = x[0] * mw[0] / sg[0] + x[1] * mw[1] / sg[1];
  const double vwet = v * e + xw * mw[2] / sg[2];
  EXPECT_NEAR(phasevalue(kRecDry, 0, 11), sum(mw) / v * 999.014, 1e-5 * 600.0);
  EXPECT_NEAR(phasevalue(kRecWet, 0, 11), (sum(mw) * e + xw * mw[2]) / vwet * 999.014, 1e-5 * 600.0);
}

// The problem's minimum rate (a real of PROBDIMS): a stream whose total
// rate is not above it is empty (status 10 for the total and for all
// phases), one above it is evaluated.
TEST_F(KaySums, MinimumRateOfTheProblem) {
  Value desc = kaydesc(drystream("ABOVE", 100.5));
  desc["problem"] = Value{{"probreals", {{std::to_string(kPdMinRate), 100.0}}}};
  openbuilt(desc.dump(), "minrate");
  EXPECT_EQ(srprop(11, "WET", 0), kSrpNoRate) << "a rate of 100 equal to the minimum";
  EXPECT_EQ(srprop(11, "WET", 99), kSrpNoRate);
  EXPECT_EQ(srprop(11, "ABOVE", 99), kSrpDone);
  EXPECT_NEAR(phasevalue(kRecDry, 0, 7), 0.5 * 4248.0 + 0.5 * 3370.0, 1e-9);
}

// The per-set component-data switch of the problem: at 1 the phase
// properties are computed again on every call (a value changed in core is
// replaced by its Kay sum), at 0 what is marked available is kept.
TEST_F(KaySums, PerSetComponentDataSwitch) {
  for (const int32_t perset : {0, 1}) {
    SCOPED_TRACE(perset);
    if (opened) PACLOS();
    opened = false;
    Value desc = kaydesc(Value{{"id", "OTHER"}});
    desc["problem"] = Value{{"probdims", {{std::to_string(kPdPerSetComponents), perset}}}};
    openbuilt(desc.dump(), "perset" + std::to_string(perset));
    ASSERT_EQ(srprop(1, "WET", 0), kSrpDone);
    const double pc = 0.3 / 0.8 * 4248.0 + 0.5 / 0.8 * 3370.0;  // water-free Kay sum
    EXPECT_NEAR(phasevalue(kRecDry, 0, 7), pc, 1e-9);
    setphasevalue(kRecDry, 0, 7, 777.0);
    ASSERT_EQ(srprop(2, "WET", 0), kSrpDone);  // the records as they are in core
    if (perset == 1) EXPECT_NEAR(phasevalue(kRecDry, 0, 7), pc, 1e-9);
    else EXPECT_EQ(phasevalue(kRecDry, 0, 7), 777.0);
  }
}

// The requested special properties go into sub-record 31 of a stream that
// is not nearly pure water (water below 0.9999 of the total): WET (water
// 0.2) gets the record (the set defines no special property, so the value
// is missing); NEARWATER (water 0.99995, propane the rest) none.
TEST_F(KaySums, NoSpecialPropertiesOfNearlyPureWater) {
  Value nearwater{{"id", "NEARWATER"},
                  {"method_set", 1},
                  {"temperature", 300.0},
                  {"pressure", 500.0},
                  {"flow", 10.0},
                  {"vapour_fraction", 0.0},
                  {"liquid_fraction", 0.00005},
                  {"water_fraction", 0.99995},
                  {"composition", {{"C3", 0.00005}, {"NC5", 0.0}, {"H2O", 0.99995}}},
                  {"liquid", {{"C3", 1.0}, {"NC5", 0.0}, {"H2O", 0.0}}}};
  Value desc = kaydesc(nearwater);
  desc["problem"] = Value{{"th", {{"int1", {{"1", 3}}}}}};  // water is component 3
  openbuilt(desc.dump(), "nearwater");
  SPROPREQUEST.ngeneric = 1;
  SPROPREQUEST.generic[5 - 1] = 1;
  for (const auto& [id, evaluated] : {std::pair{"WET", true}, std::pair{"NEARWATER", false}}) {
    SCOPED_TRACE(id);
    int32_t st = -1;
    simdb::SRSET(simdb::ISRNO(id), 2);
    simdb::SRSUBIO(1, 31, 1, st);
    ASSERT_NE(st, 0) << "no special properties stored before";
    ASSERT_EQ(srprop(100000, id, 0), kSrpDone);
    simdb::SRSUBIO(1, 31, 1, st);
    EXPECT_EQ(st == 0, evaluated);
    if (evaluated) {
      EXPECT_EQ(datamgr::dw(int64_t{simdb::SRPOINTERS.k11real1} + 5), -1.5e35);
    }
  }
  SPROPREQUEST = SpropRequest{};
}

// A stream written with its phase-total sub-records: what their digits
// mark available is read as stored (the total's Tc of 555 K, its other
// Kay sums) and not computed again; what they do not mark is computed.
TEST_F(KaySums, StoredPhaseTotalRecordsAreRead) {
  std::vector<Value> tc(40, Value(0.0));
  tc[5] = 555.0;  // value 6
  const Value marked = Value::array({1111110000, 1, 0, 0});  // properties 5 to 10, and 11
  Value stored = drystream("STORED", 50.0);
  Value reals = Value::array({});
  for (const Value& v : tc) reals.push_back(v);
  stored["subrecords"] = Value::array({Value{{"kind", 6}, {"ints", {{"1", marked}}}, {"reals", {{"1", reals}}}},
                                       Value{{"kind", 7}, {"ints", {{"1", marked}}}, {"reals", {{"1", reals}}}}});
  openbuilt(kaydesc(stored).dump(), "kaystored");
  ASSERT_EQ(srprop(1, "STORED", 99), kSrpDone);
  EXPECT_EQ(phasevalue(kRecDry, 0, 6), 555.0);
  EXPECT_EQ(phasevalue(kRecWet, 0, 6), 555.0);
  EXPECT_EQ(phasevalue(kRecDry, 0, 7), 0.0) << "marked available: kept as stored";
  // The liquid was not marked: its Kay sums are computed (Pc of C3 and NC5).
  EXPECT_NEAR(phasevalue(kRecDry, 2, 7), 0.5 * 4248.0 + 0.5 * 3370.0, 1e-9);
}

// Heating values per standard volume of the components other than the
// free water: sum x HV / Vstd (Vstd = R Tstd / Pstd of the database's
// standard conditions, 288.7055556 K and 101.325 kPa); a stream of more
// than 99.95 % free water has none.
TEST_F(KaySums, HeatingValues) {
  const auto water = [](const char* id, double w) {
    const double rest = (1.0 - w) / 2.0;
    return Value{{"id", id},
                 {"method_set", 1},
                 {"temperature", 300.0},
                 {"pressure", 500.0},
                 {"flow", 10.0},
                 {"vapour_fraction", 0.0},
                 {"liquid_fraction", 1.0 - w},
                 {"water_fraction", w},
                 {"composition", {{"C3", rest}, {"NC5", rest}, {"H2O", w}}},
                 {"liquid", {{"C3", 0.5}, {"NC5", 0.5}, {"H2O", 0.0}}}};
  };
  Value desc = kaydesc(water("W999", 0.999));
  // Gross and net heating values (kJ/kmol) of propane and n-pentane.
  desc["components"] = Value::array({Value{{"id", "C3"}, {"library", "C3"}, {"ghv", 2219170.0}, {"nhv", 2043110.0}},
                                     Value{{"id", "NC5"}, {"library", "NC5"}, {"ghv", 3535770.0}, {"nhv", 3271590.0}},
                                     Value{{"id", "H2O"}, {"library", "H2O"}}});
  desc["cases"] = Value::array({Value{{"streams", Value::array({water("W999", 0.999), water("W9996", 0.9996)})}}});
  openbuilt(desc.dump(), "heat");
  const double vstd = 8.314471 * 288.7055555555556 / 101.325;
  const double rest = 0.0005;
  const auto g = streamtest::padatr("STREAM", "GrosHeatValue", "W999", 1);
  EXPECT_EQ(g.ierr, 0);
  EXPECT_EQ(g.idim, -1);
  EXPECT_NEAR(g.v[0], rest * (2219170.0 + 3535770.0) / vstd, 1e-4 * g.v[0]);
  const auto n = streamtest::padatr("STREAM", "NetHeatValue", "W999", 1);
  EXPECT_NEAR(n.v[0], rest * (2043110.0 + 3271590.0) / vstd, 1e-4 * n.v[0]);
  const auto none = streamtest::padatr("STREAM", "GrosHeatValue", "W9996", 1);
  EXPECT_EQ(none.ierr, 1);
  EXPECT_EQ(none.v[0], 0.0f);
}

// A component present (other than water) without a heating value in the
// database leaves the stream's heating value unknown: missing (0 with IERR
// 1), not the sum of the others; a component the stream lacks does not
// matter.
TEST_F(KaySums, HeatingValueWithoutAComponentsValueIsMissing) {
  Value desc = kaydesc(Value{{"id", "C3W"},
                             {"method_set", 1},
                             {"temperature", 300.0},
                             {"pressure", 500.0},
                             {"flow", 10.0},
                             {"vapour_fraction", 0.0},
                             {"liquid_fraction", 0.6},
                             {"water_fraction", 0.4},
                             {"composition", {{"C3", 0.6}, {"NC5", 0.0}, {"H2O", 0.4}}},
                             {"liquid", {{"C3", 1.0}, {"NC5", 0.0}, {"H2O", 0.0}}}});
  // Propane's gross heating value (kJ/kmol); n-pentane has none (the
  // missing marker over the component data file's value).
  desc["components"] = Value::array({Value{{"id", "C3"}, {"library", "C3"}, {"ghv", 2219170.0}},
                                     Value{{"id", "NC5"}, {"library", "NC5"}, {"ghv", -1.5e35}, {"nhv", -1.5e35}},
                                     Value{{"id", "H2O"}, {"library", "H2O"}}});
  openbuilt(desc.dump(), "heatmissing");
  const double vstd = 8.314471 * 288.7055555555556 / 101.325;
  const auto c3 = streamtest::padatr("STREAM", "GrosHeatValue", "C3W", 1);
  EXPECT_EQ(c3.ierr, 0);
  EXPECT_NEAR(c3.v[0], 0.6 * 2219170.0 / vstd, 1e-4 * c3.v[0]);
  for (const char* attr : {"GrosHeatValue", "NetHeatValue"}) {
    const auto wet = streamtest::padatr("STREAM", attr, "WET", 1);  // half n-pentane
    EXPECT_EQ(wet.ierr, 1) << attr;
    EXPECT_EQ(wet.v[0], 0.0f) << attr;
  }
}

// Steam alone (free water at position 3) has no water-free vapour: its
// molecular weight and density are missing, where a vapour of propane and
// steam has propane's (44.097, Poling et al. Appendix A).
TEST_F(KaySums, SteamAloneHasNoWaterFreeVapour) {
  const auto vapour = [](const char* id, double c3) {
    return Value{{"id", id},
                 {"method_set", 1},
                 {"temperature", 450.0},
                 {"pressure", 100.0},
                 {"flow", 10.0},
                 {"vapour_fraction", 1.0},
                 {"liquid_fraction", 0.0},
                 {"water_fraction", 0.0},
                 {"composition", {{"C3", c3}, {"NC5", 0.0}, {"H2O", 1.0 - c3}}},
                 {"vapour", {{"C3", c3}, {"NC5", 0.0}, {"H2O", 1.0 - c3}}}};
  };
  Value desc = kaydesc(vapour("STEAM", 0.0));
  desc["cases"] = Value::array({Value{{"streams", Value::array({vapour("STEAM", 0.0), vapour("WETGAS", 0.5)})}}});
  openbuilt(desc.dump(), "steam");
  struct Case {
    const char* id;
    const char* attr;
    int ierr;
  } cases[] = {{"STEAM", "VapMolecularWeight", 1}, {"STEAM", "VapDensityAct", 1}, {"WETGAS", "VapMolecularWeight", 0}};
  for (const Case& c : cases) {
    const auto r = streamtest::padatr("STREAM", c.attr, c.id, 1);
    EXPECT_EQ(r.ierr, c.ierr) << c.id << " " << c.attr;
    EXPECT_EQ(r.v[0], c.ierr == 0 ? 44.097f : 0.0f) << c.id << " " << c.attr;
  }
}

}  // namespace
