// The column classes "Colu", "Llex" and "Side" through the exports, on
// databases whose columns the builder wrote with known configurations and
// tray results: every configuration attribute, tray profile, tray
// composition and stored tray property in two unit sets (converted here
// with factors written independently from NIST SP 811), a column with
// side draws, decants and pumparounds, a side stripper and an extractor,
// the rebuilt tray compositions of a database whose output status is 0,
// and bad ids and trays.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "access/accessids.h"
#include "access/coltables.h"
#include "datamgr/workarray.h"
#include "exportsfixture.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/uncurrent.h"

namespace {

using namespace exptest;

// Set 2 (English) and set 4 (SI) from set 1 (K, kPa, kJ/h, kJ/kmol,
// kJ/(kmol K), kmol/h, kg/h, m3/h, kg/m3, W/(m K), Pa s, N/m).
constexpr double kPsi = 6.894757293168361;     // kPa per lbf/in2
constexpr double kLb = 0.45359237;             // kg per lb
constexpr double kFt = 0.3048;                 // m per ft
constexpr double kLbFt3 = 16.018463373960138;  // kg/m3 per lb/ft3
constexpr double kBtu = 1.05505585262;         // kJ per Btu (IT)
constexpr double kBbl = 0.158987294928;        // m3 per US barrel (42 US gal)

double convert(double v, int cls, int set) {
  const bool si = set == 4;
  switch (cls) {
    case 0: return v;
    case 1: return si ? v : v * 1.8 - 459.67;
    case 4: return si ? v : v / kPsi;
    case 19:
    case 20: return si ? v : v / kLbFt3;
    case 26: return si ? v / 3.6e9 : v / (kBtu * 1e6);  // GW; 10^6 Btu/h
    case 28: return si ? v : v / (kBtu / kLb);         // Btu/lbmol
    case 29: return si ? v : v / (kBtu / kLb * 1.8);   // Btu/(lbmol degF)
    case 31:
    case 32: return si ? v / 3600.0 : v / kLb;          // kmol/s, kg/s; lbmol/h, lb/h
    case 33: return si ? v / 3600.0 : v / (kBbl / 24.0);
    case 34: return si ? v / 3600.0 : v / (1e6 * kFt * kFt * kFt / 24.0);  // 10^6 ft3/d
    case 35: return si ? v : v / (kBtu * 1000.0 / 3600.0 / kFt * 1.8);
    case 40:
    case 42: return si ? v : v / 0.001;                 // cP, dyn/cm
  }
  ADD_FAILURE() << "no conversion for class " << cls;
  return v;
}

// ---- The column COL-1: four trays of three components.

constexpr int kNt = 4, kNc = 3;
const double kTemps[kNt] = {250.0, 280.0, 310.0, 340.0};
const double kPres[kNt] = {1500.0, 1510.0, 1520.0, 1530.0};
const double kNetVap[kNt] = {40.0, 110.0, 115.0, 120.0};
const double kNetLiq[kNt] = {70.0, 75.0, 0.0, 60.0};  // tray 3 has no net liquid
const double kTotVap[kNt] = {41.0, 111.0, 116.0, 121.0};
const double kTotLiq[kNt] = {71.0, 76.0, 1.0, 61.0};
const double kVapEnth[kNt] = {-8000.0, -7000.0, -6000.0, -5000.0};
const double kLiqEnth[kNt] = {-20000.0, -19000.0, -18000.0, -17000.0};
const double kVapCp[kNt] = {61.0, 62.0, 63.0, 64.0};
const double kLiqCp[kNt] = {121.0, 122.0, 123.0, 124.0};
// Stored mole fractions, tray after tray; tray 2's vapour sums to 0.98
// (stored unnormalised) and the K-values are stored as they are.
const double kY[kNt * kNc] = {0.8, 0.15, 0.05, 0.6, 0.28, 0.1, 0.4, 0.4, 0.2, 0.2, 0.4, 0.4};
const double kX[kNt * kNc] = {0.5, 0.3, 0.2, 0.3, 0.4, 0.3, 0.2, 0.4, 0.4, 0.05, 0.35, 0.6};
double kstored(int i) { return 10.0 + i; }

// The stored tray-property block: column k of the vapour (REAL sector 2)
// and liquid (4) parts, tray t.
double vapprop(int k, int t) { return 10.0 * k + t + 0.25; }
double liqprop(int k, int t) { return 100.0 * k + t + 0.5; }

struct PropCase {
  const char* attr;
  bool vapour;
  int column;  // 0: the stored enthalpy
  bool weight;  // times the phase's total rate
  int cls, idim;
};
const PropCase kProps[] = {
    {"TrayVapMolecWeight", true, 3, false, 0, 0},       {"TrayVapWeightRate", true, 3, true, 32, 32},
    {"TrayVapDensityAct", true, 7, false, 20, 20},      {"TrayVapVolumeRateAct", true, 5, false, 34, 34},
    {"TrayVapVolumeRateStd", true, 4, false, 34, 34},   {"TrayVapEnthalpy", true, 0, false, 28, 100028},
    {"TrayVapViscosity", true, 8, false, 40, 40},       {"TrayVapThermalCond", true, 9, false, 35, 35},
    {"TrayVapEntropy", true, 10, false, 29, 100029},    {"TrayLiqMolecWeight", false, 3, false, 0, 0},
    {"TrayLiqWeightRate", false, 3, true, 32, 32},      {"TrayLiqDensityAct", false, 7, false, 19, 19},
    {"TrayLiqVolumeRateAct", false, 5, false, 33, 33},  {"TrayLiqVolumeRateStd", false, 4, false, 33, 33},
    {"TrayLiqSpecGravity", false, 1, false, 0, 0},      {"TrayLiqEnthalpy", false, 0, false, 28, 100028},
    {"TrayLiqViscosity", false, 8, false, 40, 40},      {"TrayLiqThermalCond", false, 9, false, 35, 35},
    {"TrayLiqSurfTens", false, 11, false, 42, 42},      {"TrayLiqEntropy", false, 10, false, 29, 100029},
};
double propvalue(const PropCase& p, int t) {
  if (p.column == 0) return (p.vapour ? kVapEnth : kLiqEnth)[t - 1];
  const double v = p.vapour ? vapprop(p.column, t) : liqprop(p.column, t);
  return p.weight ? v * (p.vapour ? kTotVap : kTotLiq)[t - 1] : v;
}

json values(const double* v, int n) {
  json o = json::object();
  for (int i = 1; i <= n; ++i) o[std::to_string(i)] = v[i - 1];
  return o;
}

json column1() {
  json u{{"id", "COL-1"}, {"type", 120001}, {"flags", 5}, {"description", "Column with side draw"}};
  u["feeds"] = {json{{"stream", "FEED"}, {"tray", 2}}, json{{"stream", "SIDEIN"}, {"tray", 3}}};
  // An overhead vapour, a liquid side draw from tray 2, the bottoms, and a draw of phase digit 9.
  u["products"] = {json{{"stream", "OVHD"}, {"tray", 1}, {"code", 2}}, json{{"stream", "SIDE"}, {"tray", 2}, {"code", 1}},
                   json{{"stream", "BTMS"}, {"tray", 4}, {"code", 7}}, json{{"stream", "SIDE"}, {"tray", 3}, {"code", 9}}};
  json& at = u["data"]["at"];
  at["I491"] = {{"4", kNt}, {"5", 2},      {"6", 4},  {"7", 2},  {"8", 2},     {"9", 3},
                {"41", 3},  {"59", 1},     {"61", 2}, {"62", 1}, {"236", 2},   {"75", 10002},
                {"76", 30000}, {"231", 1}};
  at["I495"] = {{"1", 2}, {"2", 3}};
  at["R856"] = {{"1", 5.5}, {"2", 99.0}, {"3", 98.0}, {"4", 7.25}, {"5", 97.0}, {"6", 96.0}};
  at["I497"] = {{"1", 10000}, {"2", 40000}, {"3", 200040000}};
  at["R858"] = {{"1", -1.0e6}, {"2", 2.0e6}, {"3", 2.5e6}};
  at["I539"] = {{"1", 10003}, {"2", 4}};
  at["I540"] = {{"1", 50001}, {"2", 2}};
  at["R961"] = {{"1", 120.5}, {"2", 80.25}};
  at["R970"] = {{"1", 100.0}, {"2", 200.0}, {"3", 300.0}, {"4", 400.0}};
  at["R859"] = values(kTemps, kNt);
  at["R860"] = values(kPres, kNt);
  at["R861"] = values(kNetVap, kNt);
  at["R862"] = values(kNetLiq, kNt);
  at["R863"] = values(kTotVap, kNt);
  at["R864"] = values(kTotLiq, kNt);
  at["R865"] = values(kVapEnth, kNt);
  at["R866"] = values(kLiqEnth, kNt);
  at["R869"] = values(kVapCp, kNt);
  at["R870"] = values(kLiqCp, kNt);
  at["R872"] = values(kY, kNt * kNc);
  at["R873"] = values(kX, kNt * kNc);
  for (int i = 1; i <= kNt * kNc; ++i) at["R874"][std::to_string(i)] = kstored(i);
  json vap = json::object(), liq = json::object();
  for (int k = 1; k <= 11; ++k) {
    for (int t = 1; t <= kNt; ++t) {
      vap[std::to_string((k - 1) * kNt + t)] = vapprop(k, t);
      liq[std::to_string((k - 1) * kNt + t)] = liqprop(k, t);
    }
  }
  u["data"]["blocks"] = {json{{"real", {{"2", vap}, {"4", liq}}}}};
  return u;
}

// The other units: a side stripper, an extractor, columns without
// pumparounds, condenser or heat-loss data, one with a missing heat loss,
// one beyond the trays a rebuild holds, and a flash.
std::vector<json> others() {
  json ss{{"id", "SS-1"}, {"type", 120002}, {"flags", 6}};
  ss["recorded"] = 40;  // a column is read whole whatever part is recorded
  ss["feeds"] = {json{{"stream", "SIDE"}, {"tray", 1}}};
  ss["data"]["at"]["I491"] = {{"4", 2}, {"41", 1}};
  ss["data"]["at"]["R859"] = {{"1", 300.0}, {"2", 310.0}};
  json llx{{"id", "LLX-1"}, {"type", 120001}, {"flags", 7}};
  llx["data"]["at"]["I491"] = {{"4", 3}, {"41", 6}};
  llx["data"]["at"]["R859"] = {{"1", 300.0}, {"2", 301.0}, {"3", 302.0}};
  llx["data"]["at"]["R860"] = {{"1", 200.0}, {"2", 210.0}, {"3", 220.0}};
  llx["data"]["at"]["R880"] = {{"1", 11.0}, {"2", 12.0}, {"3", 13.0}};
  llx["data"]["at"]["R881"] = {{"1", 21.0}, {"2", 22.0}, {"3", 23.0}};
  // No condenser (a missing word), a heater on tray 1, no pumparounds, a
  // light-key word that is not positive, no heat-loss data, no feed.
  json c0{{"id", "COL-0"}, {"type", 120001}, {"flags", 8}};
  c0["data"]["at"]["I491"] = {{"4", 3}, {"8", 0}, {"9", 1}, {"61", -2111111111}, {"75", -5}, {"231", 0}};
  c0["data"]["at"]["I497"] = {{"1", 10000}};
  c0["data"]["at"]["R858"] = {{"1", -3.0e5}};
  c0["data"]["at"]["R861"] = {{"1", 5.0}, {"2", 5.0}, {"3", 5.0}};
  json cq{{"id", "COL-Q"}, {"type", 120001}, {"flags", 9}};
  cq["data"]["at"]["I491"] = {{"4", 2}, {"231", 1}, {"8", -3}};
  cq["data"]["at"]["R970"] = {{"1", 50.0}, {"2", -1.5e35}};  // tray 2's heat loss is missing
  json big{{"id", "COL-BIG"}, {"type", 120001}, {"flags", 10}};
  big["feeds"] = {"FEED"};
  big["data"]["at"]["I491"] = {{"4", 301}};
  json none{{"id", "COL-NT0"}, {"type", 120001}, {"flags", 12}};
  none["data"]["at"]["I491"] = {{"4", 0}};
  json fl{{"id", "FL-1"}, {"type", 10001}, {"flags", 11}};
  return {ss, llx, c0, cq, big, none, fl};
}

// Streams: the column's first feed gives the temporary tray streams their
// other values. Reordered: component list 1 holds C3, NC4, C1, so that the
// internal components C1, C3, NC4 stand at positions 3, 1, 2 (COMPORDER)
// of the stream compositions and the stored tray fractions.
json description(int output_status, bool reordered = false) {
  std::vector<json> streams = {
      json{{"id", "FEED"}, {"temperature", 290.0}, {"pressure", 1600.0}, {"flow", 100.0}, {"composition", {0.4, 0.35, 0.25}}},
      "SIDEIN", "OVHD", "SIDE", "BTMS"};
  json d = basic_description("COLS", {json{{"id", "C1"}, {"library", "C1"}}, json{{"id", "C3"}, {"library", "C3"}},
                                      json{{"id", "NC4"}, {"library", "NC4"}}},
                             streams);
  d["problem"]["output_status"] = output_status;
  if (reordered) {
    d["component_lists"] = json{{"1", json::array({json{{"id", "C3"}, {"number", 2}}, json{{"id", "NC4"}, {"number", 3}},
                                                   json{{"id", "C1"}, {"number", 1}}})}};
  }
  json units = json::array({column1()});
  for (const json& u : others()) units.push_back(u);
  d["cases"][0]["units"] = units;
  return d;
}

struct Reals {
  std::vector<float> v;
  int ndata, idim, ierr;
};
struct Ints {
  std::vector<int> v;
  int ndata, ierr;
};

// The caller's array has room for `room` values.
Reals real(const std::string& cls, const std::string& attr, const std::string& id, int set, int room = 64) {
  Reals r{std::vector<float>(static_cast<std::size_t>(room), -7.0f), 0, -5, -1};
  int iuom = set;
  padatr({cls, attr, id}, r.v.data(), r.ndata, iuom, r.idim, r.ierr);
  return r;
}
Ints ints(const std::string& cls, const std::string& attr, const std::string& id) {
  Ints r{std::vector<int>(64, -7), 0, -1};
  padati({cls, attr, id}, r.v.data(), r.ndata, r.ierr);
  return r;
}
std::string text(const std::string& cls, const std::string& attr, const std::string& id, int* ierr = nullptr) {
  std::vector<char> buf(16, '#');
  int lenitem = 0, ndata = 0, e = -1;
  padatc({cls, attr, id}, buf.data(), 16, lenitem, ndata, e);
  if (ierr != nullptr) *ierr = e;
  std::string s(buf.data(), 16);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The values of a real request against the set-1 values converted here.
void expect_reals(const Reals& r, const std::vector<double>& set1, int cls, int idim, int set) {
  ASSERT_EQ(r.ierr, 0);
  ASSERT_EQ(r.ndata, static_cast<int>(set1.size()));
  EXPECT_EQ(r.idim, idim);
  for (std::size_t i = 0; i < set1.size(); ++i) {
    const double want = convert(set1[i], cls, set);
    EXPECT_NEAR(r.v[i], want, 2e-6 * std::fabs(want) + (cls == 1 ? 1e-4 : 1e-12)) << "value " << i + 1;
  }
  EXPECT_EQ(r.v[set1.size()], -7.0f) << "no more values";
}

void expect_ints(const Ints& r, const std::vector<int>& want) {
  EXPECT_EQ(r.ierr, 0);
  ASSERT_EQ(r.ndata, static_cast<int>(want.size()));
  EXPECT_EQ(std::vector<int>(r.v.begin(), r.v.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
}

class ColumnsTest : public ExportsTest {
 protected:
  // Opens the columns' database written with that output status.
  void openstatus(int output_status, bool reordered = false) {
    int ncomp = 0, nstrm = 0, nunit = 0;
    open_counted(build(description(output_status, reordered), "cols"), ncomp, nstrm, nunit);
    ASSERT_EQ(ncomp, kNc);
    observed().clear();
  }
};

TEST_F(ColumnsTest, EveryConfigurationAttribute) {
  openstatus(1);
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"NumberOfTrays", {4}},
      {"AlgorithmType", {1}},      // stored code 3
      {"FeedSeparateFlag", {1}},
      {"NumberFeedTrays", {2}},
      {"NumberDrawTrays", {4}},
      {"NumberDecantTrays", {2}},
      {"NumberOfPumpArounds", {2}},
      {"NumberOfHeaters", {3}},
      {"CondenserType", {2}},
      {"ReboilerType", {4}},       // word 236 = 2 wins over word 62
      {"LtKeyComponents", {1, 2}},
      {"HvyKeyComponents", {3, 0}},  // an empty key slot
      {"FeedTrays", {2, 3}},
      {"DrawTrays", {1, 2, 4, 3}},
      {"DrawPhase", {1, 2, 2, 0}},   // phase digits 2, 1, 7 and 9
      {"DecantTrays", {2, 3}},
      {"HeaterTrays", {1, 4, 4}},
      {"PumpAroundTrayFrom", {3, 4}},
      {"PumpAroundTrayTo", {1, 2}},
      {"PumpAroundPhase", {2, 1}},
  };
  for (const auto& [attr, want] : cases) {
    SCOPED_TRACE(attr);
    expect_ints(ints("Colu", attr, "COL-1"), want);
  }
  struct RealCase {
    const char* attr;
    std::vector<double> set1;
    int cls;
  };
  const RealCase reals[] = {
      {"PumpAroundRate", {120.5, 80.25}, 31},
      {"DecantDrawRate", {5.5, 7.25}, 31},  // the first of each decant's three values
      {"HeaterDuties", {-1.0e6, 2.0e6, 2.5e6}, 26},
      {"CondenserDuty", {-1.0e6}, 26},
      {"ReboilerDuty", {2.5e6}, 26},        // two heaters on the bottom tray: the later one
      {"QLossData", {100.0, 200.0, 300.0, 400.0}, 26},
      {"QLossTotal", {1000.0}, 26},
  };
  for (const RealCase& c : reals) {
    for (int set : {2, 4}) {
      SCOPED_TRACE(std::string(c.attr) + " set " + std::to_string(set));
      expect_reals(real("Colu", c.attr, "COL-1", set), c.set1, c.cls, c.cls, set);
    }
  }
  EXPECT_TRUE(observed().empty());
}

TEST_F(ColumnsTest, ConfigurationEdges) {
  openstatus(1);
  // No condenser: the heater on tray 1 is no condenser duty; no pumparounds;
  // a light-key word that is not positive; no heat-loss data.
  EXPECT_EQ(ints("Colu", "CondenserType", "COL-0").v[0], 0);
  const Reals cond = real("Colu", "CondenserDuty", "COL-0", 4);
  EXPECT_EQ(cond.ierr, 0);
  EXPECT_EQ(cond.v[0], 0.0f);
  const Reals rate = real("Colu", "PumpAroundRate", "COL-0", 2);
  EXPECT_EQ(rate.ierr, 0);
  EXPECT_EQ(rate.ndata, 0);
  EXPECT_EQ(rate.v[0], -7.0f);
  expect_ints(ints("Colu", "LtKeyComponents", "COL-0"), {0, 0});
  expect_reals(real("Colu", "QLossData", "COL-0", 2), {0.0, 0.0, 0.0}, 26, 26, 2);
  expect_reals(real("Colu", "QLossTotal", "COL-0", 2), {0.0}, 26, 26, 2);
  // A missing heat loss: the total is missing, 0; the tray's own value is 0.
  expect_reals(real("Colu", "QLossTotal", "COL-Q", 4), {0.0}, 26, 26, 4);
  expect_reals(real("Colu", "QLossData", "COL-Q", 4), {50.0, 0.0}, 26, 26, 4);
  // A column without trays: no tray values, and no error.
  for (const char* attr : {"TrayPressures", "TrayVaporMoleFracs", "TrayLiqDensityAct", "QLossData"}) {
    const Reals r = real("Colu", attr, "COL-NT0", 2);
    EXPECT_EQ(r.ierr, 0) << attr;
    EXPECT_EQ(r.ndata, 0) << attr;
    EXPECT_EQ(r.v[0], -7.0f) << attr;
  }
  // A negative pumparound count is returned as stored, with no entries.
  const Ints from = ints("Colu", "PumpAroundTrayFrom", "COL-Q");
  EXPECT_EQ(from.ierr, 0);
  EXPECT_EQ(from.ndata, -3);
  EXPECT_EQ(from.v[0], -7);
  EXPECT_TRUE(observed().empty());
}

TEST_F(ColumnsTest, TrayProfilesCompositionsAndStoredPropertiesInTwoUnitSets) {
  openstatus(1);
  const std::vector<double> t(kTemps, kTemps + kNt), p(kPres, kPres + kNt);
  const std::vector<std::pair<const char*, std::pair<std::vector<double>, int>>> profiles = {
      {"TrayPressures", {p, 4}},
      {"TrayTemperatures", {t, 1}},
      {"TrayNetVapRates", {{kNetVap, kNetVap + kNt}, 31}},
      {"TrayNetLiqRates", {{kNetLiq, kNetLiq + kNt}, 31}},
      {"TrayTotalVapRates", {{kTotVap, kTotVap + kNt}, 31}},
      {"TrayTotalLiqRates", {{kTotLiq, kTotLiq + kNt}, 31}},
  };
  for (const auto& [attr, v] : profiles) {
    for (int set : {2, 4}) {
      SCOPED_TRACE(std::string(attr) + " set " + std::to_string(set));
      expect_reals(real("Colu", attr, "COL-1", set), v.first, v.second, v.second, set);
    }
  }
  // The stored compositions and K-values, tray after tray as stored.
  std::vector<double> k;
  for (int i = 1; i <= kNt * kNc; ++i) k.push_back(kstored(i));
  expect_reals(real("Colu", "TrayLiquidMoleFracs", "COL-1", 2), {kX, kX + kNt * kNc}, 0, 0, 2);
  expect_reals(real("Colu", "TrayVaporMoleFracs", "COL-1", 4), {kY, kY + kNt * kNc}, 0, 0, 4);
  expect_reals(real("Colu", "TrayVleKValues", "COL-1", 2), k, 0, 0, 2);
  // Every stored tray property; the weight rates are the molecular weights
  // times the total phase rates.
  for (const PropCase& c : kProps) {
    std::vector<double> want;
    for (int tray = 1; tray <= kNt; ++tray) want.push_back(propvalue(c, tray));
    for (int set : {2, 4}) {
      SCOPED_TRACE(std::string(c.attr) + " set " + std::to_string(set));
      expect_reals(real("Colu", c.attr, "COL-1", set), want, c.cls, c.idim, set);
    }
  }
  EXPECT_TRUE(observed().empty());
}

// A side stripper answers as "Colu" and as "Side", a column as "Side"; the
// extractor has its own profiles; "UNIT" names their classes.
TEST_F(ColumnsTest, SideStripperExtractorAndClassNames) {
  openstatus(1);
  for (const char* cls : {"Colu", "Side", "Llex"}) {
    SCOPED_TRACE(cls);
    expect_ints(ints(cls, "NumberOfTrays", "SS-1"), {2});
    expect_ints(ints(cls, "AlgorithmType", "SS-1"), {2});  // stored code 1
    expect_reals(real(cls, "TrayTemperatures", "SS-1", 4), {300.0, 310.0}, 1, 1, 4);
    expect_ints(ints(cls, "NumberOfTrays", "COL-1"), {4});
  }
  expect_ints(ints("Llex", "AlgorithmType", "LLX-1"), {4});  // stored code 6
  const std::pair<const char*, std::pair<std::vector<double>, int>> llex[] = {
      {"TrayPressures", {{200.0, 210.0, 220.0}, 4}},
      {"TrayTemperatures", {{300.0, 301.0, 302.0}, 1}},
      {"TrayNetLiq1Rates", {{11.0, 12.0, 13.0}, 31}},
      {"TrayNetLiq2Rates", {{21.0, 22.0, 23.0}, 31}},
  };
  for (const auto& [attr, v] : llex) {
    SCOPED_TRACE(attr);
    expect_reals(real("Llex", attr, "LLX-1", 2), v.first, v.second, v.second, 2);
  }
  EXPECT_TRUE(observed().empty());
  // A vapour profile is no extractor's: the class text "LLEX".
  const Reals vap = real("Colu", "TrayNetVapRates", "LLX-1", 2);
  EXPECT_EQ(vap.ierr, 1);
  EXPECT_EQ(observed(), std::vector<std::string>{"ATTRIBUTE TrayNetVapRates NOT SUPPORTED FOR LLEX CLASS"});

  observed().clear();
  const std::pair<const char*, const char*> classes[] = {
      {"COL-1", "Colu"}, {"COL-0", "Colu"}, {"LLX-1", "Llex"}, {"SS-1", "Side"}};
  for (const auto& [id, cls] : classes) {
    int ierr = -1;
    EXPECT_EQ(text("UNIT", "CLASS", id, &ierr), cls) << id;
    EXPECT_EQ(ierr, 0);
  }
  EXPECT_EQ(text("UNIT", "TYPE", "SS-1"), "SIDESTRIPPER");
  EXPECT_EQ(text("UNIT", "TYPE", "LLX-1"), "COLUMN");
  EXPECT_TRUE(observed().empty()) << "the class request of a column succeeds silently";
  // Feeds and products of the column through "UNIT".
  EXPECT_EQ(ints("UNIT", "NumberFeeds", "COL-1").v[0], 2);
  EXPECT_EQ(ints("UNIT", "NumberProducts", "COL-1").v[0], 4);
}

TEST_F(ColumnsTest, BadIdsAttributesAndTrays) {
  openstatus(1);
  struct Case {
    const char *cls, *attr, *id, *message;
  };
  const Case cases[] = {
      {"Colu", "NumberOfTrays", "NO-SUCH", "INVALID UNIT ID: NO-SUCH"},
      {"Side", "TrayTemperatures", "FL-1", "UNIT ID: FL-1 IS NOT OF CLASS: COLUMN OR SIDE"},
      {"Colu", "TrayColour", "COL-1", "ATTRIBUTE TrayColour NOT SUPPORTED FOR COLUMN/SIDE CLASS"},
      {"Llex", "TrayColour", "LLX-1", "ATTRIBUTE TrayColour NOT SUPPORTED FOR LLEX CLASS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.attr + " " + c.id);
    observed().clear();
    const Reals r = real(c.cls, c.attr, c.id, 2);
    EXPECT_EQ(r.ierr, 1);
    ASSERT_FALSE(observed().empty());
    EXPECT_EQ(observed()[0], c.message);
  }
  // A column of 301 trays: its profiles as stored (missing: 0).
  observed().clear();
  const Reals big = real("Colu", "TrayPressures", "COL-BIG", 4, 400);
  EXPECT_EQ(big.ierr, 0);
  EXPECT_EQ(big.ndata, 301);
  EXPECT_EQ(big.v[0], 0.0f);
  // The unit was released on every path: the same request works after all of them.
  expect_reals(real("Colu", "TrayTemperatures", "COL-1", 4), {kTemps, kTemps + kNt}, 1, 1, 4);
  EXPECT_TRUE(observed().empty());
}

// Output status 0: the compositions are rebuilt tray by tray from the
// tray values, normalised, and K = y/x; a tray phase without flow gives
// zeros. The tray properties are rebuilt from the same tray streams.
TEST_F(ColumnsTest, RebuiltTrayCompositions) {
  openstatus(0);
  int nc = 0, streams = 0, nu = 0, istat = -1;
  PAMISC(&nc, &streams, &nu, &istat);
  const Reals x = real("Colu", "TrayLiquidMoleFracs", "COL-1", 2);
  const Reals y = real("Colu", "TrayVaporMoleFracs", "COL-1", 4);
  const Reals k = real("Colu", "TrayVleKValues", "COL-1", 2);
  for (const Reals* r : {&x, &y, &k}) {
    ASSERT_EQ(r->ierr, 0);
    ASSERT_EQ(r->ndata, kNt * kNc);
    EXPECT_EQ(r->idim, 0);
  }
  for (int t = 1; t <= kNt; ++t) {
    double sx = 0.0, sy = 0.0;
    for (int c = 0; c < kNc; ++c) sx += kX[(t - 1) * kNc + c], sy += kY[(t - 1) * kNc + c];
    for (int c = 0; c < kNc; ++c) {
      SCOPED_TRACE("tray " + std::to_string(t) + " component " + std::to_string(c + 1));
      const std::size_t i = static_cast<std::size_t>((t - 1) * kNc + c);
      const bool dry = kNetLiq[t - 1] <= 0.0;
      const double xx = dry ? 0.0 : kX[i] / sx, yy = kY[i] / sy;
      EXPECT_NEAR(x.v[i], xx, 1e-7);
      EXPECT_NEAR(y.v[i], yy, 1e-7);
      EXPECT_NEAR(k.v[i], dry ? 0.0 : yy / xx, 1e-6 * yy / std::max(xx, 1e-3));
    }
  }
  EXPECT_TRUE(observed().empty());
  // The temporary tray streams are gone: the stream count is unchanged.
  int ns = 0;
  PAMISC(&nc, &ns, &nu, &istat);
  EXPECT_EQ(ns, streams);

  // A column without a feed stream has nothing to rebuild from: zeros.
  const Reals none = real("Colu", "TrayVaporMoleFracs", "COL-0", 2);
  EXPECT_EQ(none.ierr, 0);
  ASSERT_EQ(none.ndata, 3 * kNc);
  for (int i = 0; i < 3 * kNc; ++i) EXPECT_EQ(none.v[static_cast<std::size_t>(i)], 0.0f);
  // More trays than a rebuild holds.
  observed().clear();
  const Reals big = real("Colu", "TrayLiquidMoleFracs", "COL-BIG", 2);
  EXPECT_EQ(big.ierr, 1);
  EXPECT_EQ(big.ndata, 0);
  EXPECT_EQ(observed(), std::vector<std::string>{"NUMBER OF TRAYS 301 EXCEEDS MAXIMUM ALLOWED 300"});

  // The tray properties are rebuilt: each tray's phases evaluated as
  // streams. The molecular weights are sum y MW and sum x MW of the
  // normalised tray fractions (C1, C3, NC4 of data/components.tsv); a tray
  // without net liquid repeats the liquid values of the tray above; the
  // weight rates are the net rates times them; the enthalpies those the
  // tray stores.
  observed().clear();
  const double mw[kNc] = {16.043, 44.097, 58.123};
  const auto mean = [&](const double* f, int t) {
    double s = 0.0, m = 0.0;
    for (int c = 0; c < kNc; ++c) s += f[(t - 1) * kNc + c], m += f[(t - 1) * kNc + c] * mw[c];
    return m / s;
  };
  const Reals vmw = real("Colu", "TrayVapMolecWeight", "COL-1", 2);
  const Reals lmw = real("Colu", "TrayLiqMolecWeight", "COL-1", 2);
  const Reals lrate = real("Colu", "TrayLiqWeightRate", "COL-1", 4);
  const Reals venth = real("Colu", "TrayVapEnthalpy", "COL-1", 2);
  for (const Reals* r : {&vmw, &lmw, &lrate, &venth}) {
    ASSERT_EQ(r->ierr, 0);
    ASSERT_EQ(r->ndata, kNt);
  }
  EXPECT_EQ(vmw.idim, 0);
  EXPECT_EQ(venth.idim, 100028);
  for (int t = 1; t <= kNt; ++t) {
    SCOPED_TRACE("tray " + std::to_string(t));
    const int lt = kNetLiq[t - 1] > 0.0 ? t : t - 1;  // the tray whose liquid is answered
    EXPECT_NEAR(vmw.v[t - 1], mean(kY, t), 1e-5);
    EXPECT_NEAR(lmw.v[t - 1], mean(kX, lt), 1e-5);
    EXPECT_NEAR(lrate.v[t - 1], convert(kNetLiq[lt - 1] * mean(kX, lt), 32, 4), 1e-6 * lrate.v[t - 1]);
    EXPECT_NEAR(venth.v[t - 1], convert(kVapEnth[t - 1], 28, 2), 1e-3);
  }
  EXPECT_TRUE(observed().empty());
  observed().clear();
  EXPECT_EQ(real("Colu", "TrayColour", "COL-1", 2).ierr, 1);
  EXPECT_EQ(observed(), std::vector<std::string>{"ATTRIBUTE TrayColour NOT SUPPORTED FOR COLUMN/SIDE CLASS"});
  // The profiles and the configuration do not depend on the output status.
  expect_reals(real("Colu", "TrayTemperatures", "COL-1", 2), {kTemps, kTemps + kNt}, 1, 1, 2);
  expect_ints(ints("Colu", "DrawTrays", "COL-1"), {1, 2, 4, 3});
}

// Output status 0 with component list 1 reordered (C3, NC4, C1): the tray
// compositions are rebuilt into the store for every attribute before its
// name is looked at, as the tray entropies read them there (list positions,
// normalised, K = y/x), and the composition attributes give them in the
// order of the internal component numbers, value j of a tray from list
// position COMPORDER(j).
TEST_F(ColumnsTest, RebuiltCompositionsForEveryAttributeInTheComponentOrder) {
  openstatus(0, true);
  const int order[kNc] = {3, 1, 2};  // list positions of C1, C3, NC4
  // The normalised stored fraction at list position pos of tray t; a tray
  // without net liquid has no liquid.
  const auto frac = [](const double* f, int t, int pos) {
    if (f == kX && kNetLiq[t - 1] <= 0.0) return 0.0;
    double sum = 0.0;
    for (int c = 0; c < kNc; ++c) sum += f[(t - 1) * kNc + c];
    return f[(t - 1) * kNc + pos - 1] / sum;
  };
  auto& store = accessif::TRAYCOMPS;
  for (const char* attr : {"TrayVapEntropy", "TrayLiqEntropy", "TrayColour"}) {
    SCOPED_TRACE(attr);
    for (int t = 1; t <= kNt; ++t) {
      for (int c = 1; c <= kNc; ++c) store.x[accessif::trayat(c, t)] = store.y[accessif::trayat(c, t)] = 9.0;
    }
    // The entropies are rebuilt too (no entropy method here: zeros, no error flag).
    EXPECT_EQ(real("Colu", attr, "COL-1", 2).ierr, std::string(attr) == "TrayColour" ? 1 : 0);
    for (int t = 1; t <= kNt; ++t) {
      for (int pos = 1; pos <= kNc; ++pos) {
        const double xx = frac(kX, t, pos), yy = frac(kY, t, pos);
        EXPECT_NEAR(store.x[accessif::trayat(pos, t)], xx, 1e-15) << "tray " << t << " position " << pos;
        EXPECT_NEAR(store.y[accessif::trayat(pos, t)], yy, 1e-15) << "tray " << t << " position " << pos;
        EXPECT_NEAR(store.k[accessif::trayat(pos, t)], xx > 0.0 ? yy / xx : 0.0, 1e-14) << "tray " << t;
      }
    }
  }
  const Reals x = real("Colu", "TrayLiquidMoleFracs", "COL-1", 2);
  const Reals y = real("Colu", "TrayVaporMoleFracs", "COL-1", 2);
  ASSERT_EQ(x.ndata, kNt * kNc);
  ASSERT_EQ(y.ndata, kNt * kNc);
  for (int t = 1; t <= kNt; ++t) {
    for (int j = 1; j <= kNc; ++j) {
      const auto i = static_cast<std::size_t>((t - 1) * kNc + j - 1);
      EXPECT_NEAR(x.v[i], frac(kX, t, order[j - 1]), 1e-7) << "tray " << t << " component " << j;
      EXPECT_NEAR(y.v[i], frac(kY, t, order[j - 1]), 1e-7) << "tray " << t << " component " << j;
    }
  }
}

}  // namespace

namespace {

// The sample's deethanizer: every attribute in every unit set, and a tray
// profile that is physically consistent.
TEST_F(ExportsTest, SampleDeethanizerInEveryUnitSet) {
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  const std::string id = "DEETHANIZER";
  const int nt = ints("Colu", "NumberOfTrays", id).v[0];
  ASSERT_EQ(nt, 12);
  const char* integers[] = {"NumberOfTrays", "AlgorithmType", "FeedSeparateFlag", "NumberFeedTrays",
                            "NumberDrawTrays", "NumberDecantTrays", "NumberOfPumpArounds", "NumberOfHeaters",
                            "CondenserType", "ReboilerType", "LtKeyComponents", "HvyKeyComponents",
                            "FeedTrays", "DrawTrays", "DrawPhase", "DecantTrays", "HeaterTrays",
                            "PumpAroundTrayFrom", "PumpAroundTrayTo", "PumpAroundPhase"};
  for (const char* attr : integers) EXPECT_EQ(ints("Colu", attr, id).ierr, 0) << attr;
  std::vector<std::string> reals = {"PumpAroundRate", "DecantDrawRate", "HeaterDuties", "CondenserDuty",
                                    "ReboilerDuty", "QLossData", "QLossTotal", "TrayPressures",
                                    "TrayTemperatures", "TrayNetVapRates", "TrayNetLiqRates", "TrayTotalVapRates",
                                    "TrayTotalLiqRates", "TrayLiquidMoleFracs", "TrayVaporMoleFracs", "TrayVleKValues"};
  for (const PropCase& p : kProps) reals.emplace_back(p.attr);
  for (const std::string& attr : reals) {
    for (int set = 1; set <= 7; ++set) {
      const Reals r = real("Colu", attr, id, set, 400);
      EXPECT_EQ(r.ierr, 0) << attr << " set " << set;
      EXPECT_GE(r.ndata, 0) << attr;
    }
  }
  EXPECT_TRUE(observed().empty());

  // In set 1: temperatures rising down the column, fractions summing to 1,
  // K = y/x, and the component balances of the sections above the first
  // feed and below the last one.
  const auto v = [&](const char* attr) { return real("Colu", attr, id, 1, 400).v; };
  const std::vector<float> temp = v("TrayTemperatures"), vap = v("TrayNetVapRates"), liq = v("TrayNetLiqRates");
  const std::vector<float> x = v("TrayLiquidMoleFracs"), y = v("TrayVaporMoleFracs"), k = v("TrayVleKValues");
  for (int t = 1; t < nt; ++t) EXPECT_GT(temp[t], temp[t - 1]) << "tray " << t + 1;
  const int nc = ncomp;
  const auto at = [&](const std::vector<float>& a, int t, int c) { return double{a[static_cast<std::size_t>((t - 1) * nc + c)]}; };
  for (int t = 1; t <= nt; ++t) {
    double sx = 0.0, sy = 0.0;
    for (int c = 0; c < nc; ++c) {
      sx += at(x, t, c), sy += at(y, t, c);
      if (at(x, t, c) > 1e-4) {
        EXPECT_NEAR(at(k, t, c), at(y, t, c) / at(x, t, c), 1e-5 * at(k, t, c)) << t << " " << c;
      }
    }
    EXPECT_NEAR(sx, 1.0, 1e-5) << "tray " << t;
    EXPECT_NEAR(sy, 1.0, 1e-5) << "tray " << t;
  }
  const std::vector<int> feeds = ints("Colu", "FeedTrays", id).v;
  ASSERT_EQ(ints("Colu", "NumberFeedTrays", id).v[0], 2);
  const int first = std::min(feeds[0], feeds[1]), last = std::max(feeds[0], feeds[1]);
  const auto flow = [&](const std::vector<float>& a, int t) { return double{a[static_cast<std::size_t>(t - 1)]}; };
  for (int c = 0; c < nc; ++c) {
    const double top = flow(vap, 1) * at(y, 1, c), bottom = flow(liq, nt) * at(x, nt, c);
    for (int t = 1; t < first; ++t) {
      EXPECT_NEAR(flow(vap, t + 1) * at(y, t + 1, c) - flow(liq, t) * at(x, t, c), top, 2e-3) << t << " " << c;
    }
    for (int t = last; t < nt; ++t) {
      EXPECT_NEAR(flow(liq, t) * at(x, t, c) - flow(vap, t + 1) * at(y, t + 1, c), bottom, 2e-3) << t << " " << c;
    }
  }
  // The condenser and reboiler duties are the heaters' on the top and bottom trays.
  const std::vector<int> heaters = ints("Colu", "HeaterTrays", id).v;
  const std::vector<float> duties = v("HeaterDuties");
  for (int h = 0; h < ints("Colu", "NumberOfHeaters", id).v[0]; ++h) {
    const float duty = duties[static_cast<std::size_t>(h)];
    if (heaters[static_cast<std::size_t>(h)] == 1) {
      EXPECT_EQ(v("CondenserDuty")[0], duty);
    }
    if (heaters[static_cast<std::size_t>(h)] == nt) {
      EXPECT_EQ(v("ReboilerDuty")[0], duty);
    }
  }
  EXPECT_EQ(text("UNIT", "CLASS", id), "Colu");
}

}  // namespace

namespace {

// The fill of a tray stream reads the same tray values from the stored
// data block, with partial reads, as from the fetched one.
TEST_F(ColumnsTest, TrayStreamFillFromTheStoredBlockAndFromTheFetchedOne) {
  openstatus(1);
  const int32_t col = accessif::UNITLOOKUP("COL-1");
  ASSERT_GT(col, 0);
  // The main values (temperature, pressure, rate, enthalpy, vapour fraction,
  // vapour enthalpy and heat capacity, liquid fraction, liquid enthalpy and
  // heat capacity) and the total, vapour and liquid fractions of a new
  // temporary stream filled with one phase of tray 2.
  const int keys[] = {1, 2, 11, 12, 19, 20, 22, 25, 26, 28};
  const auto fill = [&](int32_t phase) {
    int32_t s = 0, status = -1;
    simdb::SRCREA(simdb::kSrTemporary, "    ", s, status);
    EXPECT_EQ(status, 0);
    simdb::SRSETT(s);
    simdb::SRSET(s, 0);
    accessif::TRAYSTREAMFILL(col, 2, phase);
    std::vector<double> v;
    const simdb::SrCurrentSet& c = simdb::srcurrent(1);
    for (int k : keys) v.push_back(datamgr::dw(int64_t{c.real[0]} + k));
    for (int sector = 1; sector <= 3; ++sector) {
      for (int i = 1; i <= kNc; ++i) v.push_back(datamgr::dw(int64_t{c.real[sector]} + i));
    }
    simdb::SRKILL(s);
    return v;
  };
  // The liquid keeps the vapour's heat capacity the new stream had
  // (missing); the vapour of tray 2 sums to 0.98 and is normalised.
  const double m = -1.5e35, y1 = kY[3] / 0.98, y2 = kY[4] / 0.98, y3 = kY[5] / 0.98;
  const std::vector<double> want[2] = {
      {kTemps[1], kPres[1], kNetVap[1], kVapEnth[1], 1.0, kVapEnth[1], kVapCp[1], 0.0, 0.0, m, y1, y2, y3, y1, y2, y3,
       0.0, 0.0, 0.0},
      {kTemps[1], kPres[1], kNetLiq[1], kLiqEnth[1], 0.0, 0.0, m, 1.0, kLiqEnth[1], kLiqCp[1], kX[3], kX[4], kX[5],
       0.0, 0.0, 0.0, kX[3], kX[4], kX[5]}};
  for (int32_t phase : {1, 2}) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    const std::vector<double>& w = want[phase - 1];
    // Another unit fetched last: the column's stored block.
    EXPECT_EQ(ints("Side", "NumberOfTrays", "SS-1").v[0], 2);
    ASSERT_NE(simdb::uncurrent(3).number, col);
    const std::vector<double> stored = fill(phase);
    ASSERT_EQ(stored.size(), w.size());
    for (std::size_t i = 0; i < w.size(); ++i) EXPECT_DOUBLE_EQ(stored[i], w[i]) << "value " << i;
    // The column fetched last: the same values from the fetched block.
    EXPECT_EQ(ints("Colu", "NumberOfTrays", "COL-1").v[0], kNt);
    ASSERT_EQ(simdb::uncurrent(3).number, col);
    EXPECT_EQ(fill(phase), stored);
  }
}

}  // namespace
