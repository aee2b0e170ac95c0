// The unit-operation classes through the exports, on a database whose
// units the builder wrote with known results: "UNIT" (ids, type and class
// names, descriptions, solution flags, feeds, products and sides), the
// single-purpose classes (Flash, Valve, Compressor, Expander, Pump, Pipe)
// and the heat exchangers (Hx, HxRig, LngHx). Every stored attribute is
// read in two unit sets against the value written, converted here with
// independently written factors (NIST SP 811); the computed attributes
// (stream temperatures, K-values, ratios, segments, cells) against values
// worked out here from the streams' data.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "access/unittables.h"
#include "datamgr/workarray.h"
#include "exportsfixture.h"
#include "simdb/uncurrent.h"

namespace {

using namespace exptest;

// Set 2 (English) and set 4 (SI) from the database's set 1 (K, kPa, kg, m,
// mm, m2, m/s, kg/m3, kJ/h, W/(m K), kJ/(h m2 K), h m2 K/kJ, kJ/(h K)).
constexpr double kPsi = 6.894757293168361;        // kPa per lbf/in2
constexpr double kLb = 0.45359237;                // kg per lb
constexpr double kFt = 0.3048;                    // m per ft
constexpr double kIn = 25.4;                      // mm per in
constexpr double kLbFt3 = 16.018463373960138;     // kg/m3 per lb/ft3
constexpr double kBtu = 1.05505585262;            // kJ per Btu (IT)
constexpr double kHp = 745.69987158227022 * 3.6;  // kJ/h per hp (550 ft lbf/s)
constexpr double kBtuHFtF = 1.730734666371391;    // W/(m K) per Btu/(h ft degF)

double convert(double v, int cls, int set) {
  const bool si = set == 4;
  switch (cls) {
    case 0: return v;
    case 1: return si ? v : v * 1.8 - 459.67;
    case 2: return si ? v : v * 1.8;
    case 4:
    case 5: return si ? v : v / kPsi;
    case 7: return si ? v : v / kLb;
    case 9:
    case 14: return si ? v : v / kFt;
    case 10: return si ? v / 1000.0 : v / kIn;
    case 12: return si ? v : v / (kFt * kFt);
    case 19: return si ? v : v / kLbFt3;
    case 25: return si ? v / 3600.0 : v / kHp;
    case 26: return si ? v / 3.6e9 : v / (kBtu * 1e6);  // GW (10^6 kJ/s); 10^6 Btu/h
    case 35: return si ? v : v / kBtuHFtF;
    case 36: return si ? v / 3.6 : v / (kBtu / (kFt * kFt) * 1.8);
    case 37: return si ? v * 3.6 : v * (kBtu / (kFt * kFt) * 1.8);
    case 38: return si ? v / 3.6 : v / (kBtu * 1.8);
  }
  ADD_FAILURE() << "no conversion for class " << cls;
  return v;
}

// A stored value: the attribute that reads it, the vector ("R" real or "I"
// integer, by its offset word) and element it is written at, and its class.
struct Stored {
  const char* attr;
  const char* vec;
  int k;
  double value;
  int cls;
};

// Writes the stored values into a unit's data block.
void store(json& unit, const std::vector<Stored>& rows) {
  for (const Stored& r : rows) {
    json& v = unit["data"]["at"][r.vec][std::to_string(r.k)];
    if (r.vec[0] == 'I') {
      v = static_cast<int>(r.value);
    } else {
      v = r.value;
    }
  }
}

// Streams: temperature (K), pressure (kPa), rate (kmol/h), vapour and
// liquid fractions of the three components.
struct StreamData {
  const char* id;
  double t, p, flow;
  std::vector<double> y, x;
};
const std::vector<StreamData> kStreams = {
    {"FEED", 300.0, 5000.0, 100.0, {0.9, 0.1, 0.0}, {0.3, 0.7, 0.0}},
    {"PROD", 250.0, 3000.0, 100.0, {0.8, 0.2, 0.0}, {0.4, 0.5, 0.1}},
    {"ISEN", 350.0, 7000.0, 100.0, {1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
    {"COLDIN", 260.0, 2000.0, 50.0, {0.5, 0.5, 0.0}, {0.2, 0.8, 0.0}},
    {"COLDOUT", 290.0, 1900.0, 50.0, {0.6, 0.4, 0.0}, {0.3, 0.7, 0.0}},
    {"NOFLOW", 280.0, 1000.0, 0.0, {0.5, 0.5, 0.0}, {0.5, 0.5, 0.0}},
    {"LIQ2", 310.0, 1500.0, 10.0, {0.0, 0.0, 0.0}, {0.1, 0.2, 0.7}},
};
const StreamData& stream(const std::string& id) {
  return *std::find_if(kStreams.begin(), kStreams.end(), [&](const StreamData& s) { return s.id == id; });
}

// The results each unit's table reads, with the positions the class tables read them at.
const std::vector<Stored> kFlash = {
    {"TempCalc", "R109", 4, 251.5, 1}, {"PresCalc", "R109", 8, 3000.0, 4}, {"DutyCalc", "R109", 12, -123456.5, 26}};
const std::vector<Stored> kValve = {{"TempCalc", "R89", 2, 249.25, 1}, {"PresCalc", "R89", 4, 2500.0, 4}};
const std::vector<Stored> kCompressor = {
    {"TempCalc", "R181", 14, 361.5, 1},        {"PresInletCalc", "R181", 2, 4420.0, 4},
    {"PresCalc", "R181", 4, 7500.0, 4},        {"WorkActualCalc", "R181", 46, 7097829.5, 25},
    {"WorkTheoCalc", "R181", 42, 5323372.5, 25}, {"WorkPolyCalc", "R181", 44, 5900223.75, 25},
    {"EffAdiaCalc", "R181", 32, 0.75, 0},      {"EffPolyCalc", "R181", 34, 0.831, 0},
    {"PolyCoeffCalc", "R181", 40, 1.353, 0},   {"IsenCoeffCalc", "R181", 38, 1.277, 0},
    {"RPMCalc", "R181", 24, 9500.0, 0},        {"AcPresDropCalc", "R181", 28, 35.0, 5},
    {"AcTempCalc", "R181", 30, 322.15, 1},     {"AcDutyCalc", "R181", 50, -2500000.0, 26}};
const std::vector<Stored> kExpander = {
    {"TempCalc", "R92", 24, 282.9, 1},      {"PresInletCalc", "R92", 2, 2420.0, 4},
    {"PresCalc", "R92", 4, 800.0, 4},       {"WorkActualCalc", "R92", 22, 667960.75, 25},
    {"WorkTheoCalc", "R92", 20, 834951.0, 25}, {"EffAdiaCalc", "R92", 18, 0.8, 0}};
const std::vector<Stored> kPump = {{"TempCalc", "R91", 18, 318.75, 1},
                                   {"PresCalc", "R91", 4, 4500.0, 4},
                                   {"EffCalc", "R91", 2, 0.7, 0},
                                   {"WorkCalc", "R91", 14, 183466.5, 25}};
const std::vector<Stored> kPipe = {
    {"OutletTemp", "R94", 2, 316.5, 1},          {"OutletPres", "R94", 4, 4258.75, 4},
    {"SizingDeltaP", "R94", 8, 240.0, 5},        {"SizingMaxVelocity", "R94", 11, 3.0, 14},
    {"NetChangeInElevn", "R94", 51, 20.0, 9},    {"FittingKFactor", "R94", 55, 0.35, 0},
    {"AvgFricFactor", "R94", 92, 0.0169, 0},     {"AvgReynoldsNumb", "R94", 93, 318961.0, 0},
    {"HeatTransCoeff", "R94", 18, 20.4, 36},     {"InsideDiameter", "R94", 24, 154.1, 10},
    {"AbsRoughness", "R94", 27, 0.0457, 10},     {"RelRoughness", "R94", 30, 0.000297, 0},
    {"LineFricFactor", "R94", 32, 0.01694, 0},   {"LineFlowEffic", "R94", 35, 1.0, 0},
    {"LineLength", "R94", 38, 5000.0, 9},        {"HeatDuty", "R94", 45, -203227.25, 26},
    {"DeltaPresFric", "R94", 89, 131.5, 5},      {"DeltaPresElevn", "R94", 91, 109.75, 5},
    {"DeltaPresAccel", "R94", 90, 0.25, 5},      {"LineDeltaPres", "R94", 88, 241.25, 5},
    {"FittingDeltaPres", "R94", 94, 1.5, 5},     {"CalcDeltaPres", "R94", 6, 242.75, 5},
    {"CalcMaxVelocity", "R94", 52, 0.924, 14},   {"TempFluidInlet", "R94", 13, 318.75, 1},
    {"TempFluidOutlet", "R94", 81, 316.5, 1},    {"PresFluidInlet", "R94", 14, 4500.0, 4},
    {"PresFluidOutlet", "R94", 82, 4258.75, 4},  {"LiqFracInlet", "R94", 86, 1.0, 0},
    {"LiqFracOutlet", "R94", 87, 0.98, 0},       {"AvgVelocityInlet", "R94", 12, 0.92, 14},
    {"AvgVelocityOutlet", "R94", 85, 0.93, 14},  {"SlipDensInlet", "R94", 79, 560.0, 19},
    {"SlipDensOutlet", "R94", 80, 555.0, 19},    {"FricFactorInlet", "R94", 97, 0.0168, 0},
    {"FricFactorOutlet", "R94", 98, 0.0171, 0},  {"LiqHoldupInlet", "R94", 15, 1.0, 0},
    {"LiqHoldupOutlet", "R94", 16, 0.99, 0}};
const std::vector<Stored> kHx = {
    {"DutyCalc", "R112", 2, 6944593.5, 26}, {"UValueCalc", "R112", 32, 1800.0, 36},
    {"AreaCalc", "R112", 34, 464.25, 12},   {"UACalc", "R112", 30, 835693.75, 38},
    {"MTDCalc", "R112", 40, 8.31, 2},       {"LMTDFactorCalc", "R112", 38, 0.97, 0},
    {"HotDeltaP", "R112", 44, 50.0, 5},     {"ColdDeltaP", "R112", 46, 80.0, 5},
    {"HotProdTempCalc", "R112", 14, 280.15, 1}, {"ColdProdTempCalc", "R112", 16, 298.05, 1}};
const std::vector<Stored> kHxRig = {
    {"UValFoul", "R124", 2, 1440.0, 36},          {"UValNoFoul", "R124", 3, 1620.0, 36},
    {"FtFactor", "R124", 8, 0.952, 0},            {"MeanTempDiff", "R124", 11, 32.55, 2},
    {"UValCalc", "R124", 14, 1421.5, 36},         {"AreaCalc", "R124", 18, 105.8, 12},
    {"AreaRequired", "R124", 17, 104.5, 12},      {"UAVal", "R124", 28, 150420.0, 38},
    {"ExchHtDuty", "R124", 34, 4895931.0, 26},    {"TubePitch", "R124", 36, 23.81, 10},
    {"TubeLen", "R124", 37, 6.096, 9},            {"TubePresDropCalc", "R124", 44, 60.0, 5},
    {"TubeFoulFct", "R124", 46, 0.000049, 37},    {"TubeFoulLayerThck", "R124", 47, 0.5, 10},
    {"TubeSheetThck", "R124", 48, 38.1, 10},      {"TubeThermCond", "R124", 49, 45.0, 35},
    {"TubeDens", "R124", 50, 7850.0, 19},         {"TubeThck", "R124", 51, 2.11, 10},
    {"TubePipeSched", "R124", 52, 40.0, 0},       {"TubeVel", "R124", 55, 1.42, 14},
    {"TubePrnNum", "R124", 61, 5.4, 0},           {"TubeReyNum", "R124", 62, 16850.0, 0},
    {"TubeFilmCoeffSclFct", "R124", 60, 1.05, 0}, {"TubeFilmCoeff", "R124", 63, 24500.0, 36},
    {"TubeBundleDiam", "R124", 65, 457.0, 10},    {"TubeBundleWt", "R124", 68, 3950.0, 7},
    {"TubeWallRes", "R124", 69, 0.0000091, 37},   {"TubeTempOut", "R124", 72, 313.15, 1},
    {"TubeID", "R124", 76, 14.83, 10},            {"TubeOD", "R124", 77, 19.05, 10},
    {"FinRootDia", "R124", 83, 18.5, 10},         {"FinsPerInch", "R124", 84, 11.0, 0},
    {"FinThermCond", "R124", 85, 205.0, 35},      {"FinHgt", "R124", 86, 12.7, 10},
    {"FinThck", "R124", 87, 0.4, 10},             {"FinEffcyCalc", "R124", 90, 0.82, 0},
    {"ShellTempOut", "R124", 74, 318.15, 1},      {"ShellID", "R124", 92, 489.0, 10},
    {"UnitAreaPerShell", "R124", 94, 105.8, 12},  {"ShellFoulFct", "R124", 96, 0.000097, 37},
    {"ShellFoulLayerThck", "R124", 97, 0.25, 10}, {"ShellPresDropCalc", "R124", 101, 45.0, 5},
    {"ShellFilmCoeffSclFct", "R124", 104, 0.95, 0}, {"ShellFilmCoeff", "R124", 111, 3900.0, 36},
    {"ShellFoulRqrd", "R124", 106, 0.000139, 37}, {"ShellOrigFoul", "R124", 109, 0.000097, 37},
    {"ShellVel", "R124", 107, 0.62, 14},          {"ShellMatDens", "R124", 112, 7850.0, 19},
    {"MaxAreaPerShell", "R124", 114, 450.0, 12},  {"ShellReyNum", "R124", 110, 28400.0, 0},
    {"ShellPrnNum", "R124", 124, 4.1, 0},         {"TubeNozzleInletID", "R124", 140, 154.1, 10},
    {"TubeNozzleOutletID", "R124", 141, 154.2, 10}, {"ShellNozzleInletID", "R124", 144, 102.3, 10},
    {"ShellNozzleOutletID", "R124", 145, 102.4, 10}, {"BaffleSpc", "R124", 148, 380.0, 10},
    {"InletBaffleSpc", "R124", 154, 520.0, 10},   {"OutletBaffleSpc", "R124", 155, 525.0, 10},
    {"BaffleThck", "R124", 178, 6.35, 10},        {"BaffleCutFrac", "R124", 149, 0.25, 0},
    {"NumberBaffles", "R124", 151, 14.0, 0}};
const std::vector<Stored> kHxRigInts = {
    {"PositionFlag", "I98", 4, 1, 0},       {"FlowTypeFlag", "I98", 14, 2, 0},  {"TubePitchFlag", "I98", 23, 3, 0},
    {"NumOfTubes", "I98", 24, 290, 0},      {"NumOfTubePasses", "I98", 25, 2, 0}, {"TubeMatCode", "I98", 30, 4, 0},
    {"TubeBWG", "I98", 33, 14, 0},          {"FinMatCode", "I98", 43, 5, 0},    {"ShellMatCode", "I98", 48, 6, 0},
    {"NumOfParShells", "I98", 51, 1, 0},    {"NumOfSerShells", "I98", 52, 2, 0}, {"AttachSideFlag", "I98", 80, 7, 0},
    {"AttachTypeFlag", "I98", 81, 8, 0},    {"AttachTrayFlag", "I98", 86, 9, 0}, {"FinTubeFlag", "I98", 22, 1, 0},
    {"NumberSealStrip", "I98", 45, 2, 0},   {"BaffleSegmentFlag", "I98", 71, 3, 0}};
const std::vector<Stored> kLngHx = {{"OverallDuty", "R121", 1, 924037.5, 26},
                                    {"ZoneMITA", "R121", 5, 44.83, 2},
                                    {"ZoneUA", "R121", 4, 12811.75, 38},
                                    {"ZoneLMTD", "R121", 3, 72.125, 2}};

// The pipe's segments: I(87; 42) = 100 puts the count at real 100 of the
// real sectors (REAL sector 1, the line results, here) and segment s at
// R(98; 104 + 14 (s - 1) + v).
constexpr int kSegPos = 100;
const std::vector<int> kRegimes = {3, 7, 10};  // correlation 10 reports 9, 7 and 8
double segvalue(int s, int v) { return 1000.0 * s + 10.0 * v + 0.5; }

// The database: the streams above and one unit of each kind, after a
// registered unit name and an unnamed unit, so that the unit index and the
// id table differ.
json description() {
  std::vector<json> streams;
  for (const StreamData& s : kStreams) {
    streams.push_back(json{{"id", s.id}, {"temperature", s.t}, {"pressure", s.p}, {"flow", s.flow},
                           {"composition", s.y}, {"vapour", s.y}, {"liquid", s.x}});
  }
  json d = basic_description("UNITS", {json{{"id", "C1"}, {"library", "C1"}}, json{{"id", "C3"}, {"library", "C3"}},
                                       json{{"id", "NC4"}, {"library", "NC4"}}},
                             streams);
  const auto unit = [](const char* id, int type, const std::vector<Stored>& rows, int flags) {
    json u{{"id", id}, {"type", type}, {"flags", flags}, {"description", std::string("The unit ") + id}};
    u["data"]["at"] = json::object();
    store(u, rows);
    return u;
  };
  json units = json::array();
  units.push_back(json{{"id", "GHOST"}, {"type", 10001}, {"status", 1}});
  units.push_back(json{{"id", "$TEMP"}, {"type", 10002}, {"flags", 99}});

  json fl = unit("FL-1", 10001, kFlash, 11);
  fl["feeds"] = {"FEED"};
  // Products PROD and stream 99, which does not exist.
  fl["data"]["system"]["4"] = {{"52", 2}};
  fl["data"]["system"]["12"] = {{"1", "PROD"}, {"2", 99}};
  fl["data"]["system"]["23"] = {{"6", "PROD"}};
  units.push_back(fl);

  json vl = unit("VLV-1", 10004, kValve, 12);
  vl["data"]["system"]["23"] = {{"6", "FEED"}};
  units.push_back(vl);

  json c1 = unit("CMP-1", 10005, kCompressor, 13);  // with an air cooler
  c1["data"]["system"]["23"] = {{"3", "FEED"}};
  c1["data"]["at"]["I119"] = {{"2", 1}, {"9", "ISEN"}, {"11", "LIQ2"}};
  units.push_back(c1);
  // An air cooler without duty; no air cooler and no inlet pressure.
  json c2 = unit("CMP-2", 10005,
                 {{"", "R181", 28, 35.0, 5}, {"", "R181", 30, 322.15, 1}, {"", "R181", 50, 0.0, 26}}, 14);
  c2["data"]["at"]["I119"] = {{"2", 1}};
  units.push_back(c2);
  json c3 = unit("CMP-3", 10005,
                 {{"", "R181", 2, 0.0, 4}, {"", "R181", 4, 5000.0, 4}, {"", "R181", 28, 35.0, 5},
                  {"", "R181", 30, 322.15, 1}, {"", "R181", 50, -1000.0, 26}},
                 15);
  c3["data"]["at"]["I119"] = {{"2", 0}};
  units.push_back(c3);

  json ex = unit("EXP-1", 10006, kExpander, 16);
  ex["data"]["system"]["23"] = {{"3", "FEED"}};
  ex["data"]["at"]["I86"] = {{"5", "ISEN"}};
  units.push_back(ex);

  units.push_back(unit("PMP-1", 10007, kPump, 17));

  json pp = unit("PIPE-1", 10012, kPipe, 18);
  pp["data"]["at"]["I87"] = {{"23", 4}, {"24", 6}, {"26", 10}, {"42", kSegPos}};
  pp["data"]["at"]["R94"][std::to_string(kSegPos)] = static_cast<double>(kRegimes.size()) + 0.7;
  for (int s = 1; s <= static_cast<int>(kRegimes.size()); ++s) {
    json& row = pp["data"]["at"]["R98"];
    for (int v = 1; v <= 12; ++v) row[std::to_string(kSegPos + 4 + 14 * (s - 1) + v)] = segvalue(s, v);
    row[std::to_string(kSegPos + 4 + 14 * (s - 1) + 13)] = kRegimes[s - 1];
  }
  units.push_back(pp);
  json p2 = unit("PIPE-2", 10012, {}, 19);
  p2["data"]["at"]["I87"] = {{"42", 2}};
  units.push_back(p2);

  // A two-sided exchanger; a utility exchanger; one attached to a column; a one-sided one.
  json hx = unit("HX-1", 20001, kHx, 20);
  hx["feeds"] = {"FEED", "COLDIN"};
  // Products PROD, stream 98 (none: skipped) and COLDOUT.
  hx["data"]["system"]["4"] = {{"52", 3}, {"63", 2}};
  hx["data"]["system"]["12"] = {{"1", "PROD"}, {"2", 98}, {"3", "COLDOUT"}};
  hx["data"]["system"]["23"] = {{"1", 1},  {"3", "FEED"},   {"4", 1},  {"6", "PROD"},
                                {"7", 2},  {"9", "COLDIN"}, {"10", 3}, {"12", "COLDOUT"}};
  hx["data"]["at"]["I96"] = {{"21", 1}, {"22", 4}};
  units.push_back(hx);
  json ut = unit("HX-UT", 20001, {}, 21);
  ut["feeds"] = {"FEED"};
  ut["products"] = {"PROD"};
  ut["data"]["system"]["4"] = {{"63", 2}};
  ut["data"]["system"]["23"] = {{"3", "FEED"}, {"6", "NOFLOW"}};  // no cold side: stream numbers 0
  ut["data"]["at"]["I96"] = {{"17", 2}, {"18", 5}, {"19", 2}, {"24", 1}, {"34", 6}};
  units.push_back(ut);
  json at = unit("HX-AT", 20001, {}, 22);
  at["feeds"] = {"FEED"};
  at["products"] = {"PROD"};
  at["data"]["system"]["4"] = {{"63", 2}};
  at["data"]["at"]["I96"] = {{"23", 3}, {"24", 1}, {"34", 7}, {"68", 3}};  // unit 3 is FL-1
  units.push_back(at);
  json u0 = unit("HX-U0", 20001, {}, 30);  // a utility exchanger whose utility flag is 0
  u0["feeds"] = {"FEED"};
  u0["products"] = {"PROD"};
  u0["data"]["system"]["4"] = {{"63", 2}};
  u0["data"]["at"]["I96"] = {{"17", 1}, {"18", 0}};
  units.push_back(u0);
  units.push_back(unit("RIG-0", 20003, {}, 31));  // attached to no unit
  json one = unit("HX-1S", 20001, {}, 23);
  one["data"]["system"]["4"] = {{"63", 1}};
  units.push_back(one);

  json rig = unit("RIG-1", 20003, kHxRig, 24);
  store(rig, kHxRigInts);
  rig["data"]["system"]["4"] = {{"63", 2}};
  rig["data"]["system"]["23"] = {{"1", 1}, {"3", "FEED"}, {"4", 1}, {"7", 2}, {"9", "COLDIN"}, {"10", 2}};
  rig["data"]["at"]["I98"]["44"] = 113;
  rig["data"]["at"]["I98"]["72"] = -2111111111;  // missing: -1
  rig["data"]["at"]["I98"]["82"] = 2;
  units.push_back(rig);

  // Group 1 holds two entries (two cells), group 2 one: the stored count of
  // 2 cells returns the cells of group 1.
  json lng = unit("LNG-1", 20002, kLngHx, 25);
  lng["feeds"] = {"FEED", "COLDIN", "LIQ2"};
  lng["products"] = {"PROD", "COLDOUT", "NOFLOW"};
  lng["data"]["system"]["23"] = {{"1", 2}, {"2", 0}, {"5", 0}, {"7", 1}, {"8", 2}, {"11", 2}};
  lng["data"]["at"]["I104"] = {{"8", 1}, {"9", 2}, {"10", 2}};
  lng["data"]["at"]["I105"] = {{"1", 7}, {"2", 8}};
  lng["data"]["at"]["R124"] = {{"1", 371.15}, {"2", 336.3}};
  lng["data"]["at"]["R126"] = {{"1", -924037.5}, {"2", 924037.5}};
  units.push_back(lng);

  units.push_back(json{{"id", "COL-1"}, {"type", 120001}, {"flags", 26}});
  units.push_back(json{{"id", "CTR-1"}, {"type", 210004}, {"flags", 27}});
  units.push_back(json{{"id", "HC-1"}, {"type", 310001}, {"flags", 28}});
  units.push_back(json{{"id", "ODD-1"}, {"type", 999999}, {"flags", 29}});
  d["cases"][0]["units"] = units;
  return d;
}

// A request's outcome.
struct Reals {
  std::vector<float> v;
  int ndata, idim, ierr;
};
struct Ints {
  std::vector<int> v;
  int ndata, ierr;
};
struct Texts {
  std::vector<std::string> v;
  int lenitem, ndata, ierr;
};

class UnitsTest : public ExportsTest {
 protected:
  void SetUp() override {
    ExportsTest::SetUp();
    int ncomp = 0, nstrm = 0, nunit = 0;
    open_counted(build(description(), "units"), ncomp, nstrm, nunit);
    ASSERT_EQ(ncomp, 3);
    observed().clear();
  }

  static Reals real(const std::string& cls, const std::string& attr, const std::string& id, int set = 1) {
    Reals r{std::vector<float>(64, -7.0f), 0, -5, -1};
    int iuom = set;
    padatr({cls, attr, id}, r.v.data(), r.ndata, iuom, r.idim, r.ierr);
    return r;
  }
  static Ints ints(const std::string& cls, const std::string& attr, const std::string& id) {
    Ints r{std::vector<int>(64, -7), 0, -1};
    padati({cls, attr, id}, r.v.data(), r.ndata, r.ierr);
    return r;
  }
  static Texts texts(const std::string& cls, const std::string& attr, const std::string& id, int len = 40) {
    std::vector<char> buf(64 * static_cast<std::size_t>(len), '#');
    Texts r{{}, -1, 0, -1};
    padatc({cls, attr, id}, buf.data(), len, r.lenitem, r.ndata, r.ierr);
    for (int i = 0; i < std::max(r.ndata, 1) && i < 64; ++i) {
      std::string s(buf.data() + static_cast<std::ptrdiff_t>(i) * len, static_cast<std::size_t>(len));
      s.erase(s.find_last_not_of(' ') + 1);
      r.v.push_back(s);
    }
    return r;
  }
  static std::string text(const std::string& cls, const std::string& attr, const std::string& id) {
    return texts(cls, attr, id).v.at(0);
  }
};

// A single-precision value against the set-1 value converted here. The
// dictionary's offsets are single precision: 1e-4 degF of a temperature.
void expect_near(float got, double set1, int cls, int set) {
  const double want = convert(set1, cls, set);
  EXPECT_NEAR(got, want, 2e-6 * std::fabs(want) + (cls == 1 ? 1e-4 : 1e-12));
}

void expect_value(const Reals& r, double set1, int cls, int set) {
  ASSERT_EQ(r.ierr, 0);
  ASSERT_EQ(r.ndata, 1);
  EXPECT_EQ(r.idim, cls);
  expect_near(r.v[0], set1, cls, set);
  EXPECT_EQ(r.v[1], -7.0f) << "one value only";
}

TEST_F(UnitsTest, EveryStoredRealAttributeInTwoUnitSets) {
  const std::pair<const char*, const std::vector<Stored>*> tables[] = {
      {"FL-1", &kFlash}, {"VLV-1", &kValve}, {"CMP-1", &kCompressor}, {"EXP-1", &kExpander}, {"PMP-1", &kPump},
      {"PIPE-1", &kPipe}, {"HX-1", &kHx},    {"RIG-1", &kHxRig},      {"LNG-1", &kLngHx}};
  const std::map<std::string, std::string> classes = {
      {"FL-1", "Flash"}, {"VLV-1", "Valve"}, {"CMP-1", "Compressor"}, {"EXP-1", "Expander"}, {"PMP-1", "Pump"},
      {"PIPE-1", "Pipe"}, {"HX-1", "Hx"},    {"RIG-1", "HxRig"},      {"LNG-1", "LngHx"}};
  for (const auto& [id, rows] : tables) {
    for (const Stored& s : *rows) {
      for (int set : {2, 4}) {
        SCOPED_TRACE(std::string(id) + " " + s.attr + " set " + std::to_string(set));
        expect_value(real(classes.at(id), s.attr, id, set), s.value, s.cls, set);
      }
    }
  }
  EXPECT_TRUE(observed().empty());
}

TEST_F(UnitsTest, StreamValuesAndComputedAttributes) {
  const StreamData &feed = stream("FEED"), &isen = stream("ISEN"), &coldin = stream("COLDIN");
  struct Case {
    const char* cls;
    const char* id;
    const char* attr;
    double set1;
    int cls_code;
  };
  const Case cases[] = {
      {"Compressor", "CMP-1", "TempInletCalc", feed.t, 1},
      {"Compressor", "CMP-1", "TempIsenCalc", isen.t, 1},
      {"Compressor", "CMP-1", "PresIsenCalc", isen.p, 4},
      {"Compressor", "CMP-1", "PRatio", 7500.0 / 4420.0, 0},  // the stored pressures as they are
      {"Compressor", "CMP-2", "AcPresDropCalc", 35.0, 5},
      {"Compressor", "CMP-2", "AcDutyCalc", 0.0, 26},
      {"Compressor", "CMP-3", "PRatio", 0.0, 0},  // no inlet pressure: no ratio
      {"Compressor", "CMP-3", "AcPresDropCalc", 0.0, 5},
      {"Compressor", "CMP-3", "AcTempCalc", 0.0, 1},
      {"Compressor", "CMP-3", "AcDutyCalc", 0.0, 26},
      {"Expander", "EXP-1", "TempInletCalc", feed.t, 1},
      {"Expander", "EXP-1", "TempIsenCalc", isen.t, 1},
      {"Expander", "EXP-1", "PresIsenCalc", isen.p, 4},
      {"Expander", "EXP-1", "IsenCoeffCalc", 0.0, 0},
      {"Expander", "EXP-1", "RPMCalc", 0.0, 0},
      {"Hx", "HX-1", "HotFeedTempCalc", feed.t, 1},
      {"Hx", "HX-1", "ColdFeedTempCalc", coldin.t, 1},
      {"Hx", "HX-UT", "HotProdTempCalc", 0.0, 1},  // its hot product does not flow
      {"Hx", "HX-UT", "MTDCalc", 0.0, 2},          // nor does a cold feed
      {"HxRig", "RIG-1", "ShellTempIn", feed.t, 1},
      {"HxRig", "RIG-1", "TubeTempIn", coldin.t, 1},
  };
  for (const Case& c : cases) {
    for (int set : {2, 4}) {
      SCOPED_TRACE(std::string(c.id) + " " + c.attr + " set " + std::to_string(set));
      if (c.cls_code == 1 && c.set1 == 0.0) {
        // A value that is not there is 0 in every set.
        const Reals r = real(c.cls, c.attr, c.id, set);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(r.v[0], 0.0f);
        EXPECT_EQ(r.idim, 1);
        continue;
      }
      expect_value(real(c.cls, c.attr, c.id, set), c.set1, c.cls_code, set);
    }
  }

  // K-values y/x per component, 1 where x is not above 0.
  const auto kvalues = [](const StreamData& s) {
    std::vector<float> k;
    for (std::size_t i = 0; i < 3; ++i) k.push_back(static_cast<float>(s.x[i] > 0.0 ? s.y[i] / s.x[i] : 1.0));
    return k;
  };
  const StreamData &prod = stream("PROD"), &coldout = stream("COLDOUT");
  struct KCase {
    const char *cls, *id, *attr;
    std::vector<float> want;
  };
  for (const KCase& c : std::vector<KCase>{{"Flash", "FL-1", "KValues", kvalues(prod)},
                                           {"Valve", "VLV-1", "KValues", kvalues(feed)},
                                           {"Hx", "HX-1", "HotKValues", kvalues(prod)},
                                           {"Hx", "HX-1", "ColdKValues", kvalues(coldout)},
                                           {"Hx", "HX-UT", "ColdKValues", {0.0f, 0.0f, 0.0f}}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.attr);
    const Reals r = real(c.cls, c.attr, c.id, 2);
    EXPECT_EQ(r.ierr, 0);
    ASSERT_EQ(r.ndata, 3);
    EXPECT_EQ(r.idim, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r.v[static_cast<std::size_t>(i)], c.want[static_cast<std::size_t>(i)]);
  }
  // The air cooler's temperature without duty: an unconverted 0 with the temperature class.
  const Reals ac = real("Compressor", "AcTempCalc", "CMP-2", 2);
  EXPECT_EQ(ac.ierr, 0);
  EXPECT_EQ(ac.v[0], 0.0f);
  EXPECT_EQ(ac.idim, 1);
  expect_value(real("Compressor", "AcTempCalc", "CMP-1", 2), 322.15, 1, 2);
  EXPECT_TRUE(observed().empty());
}

TEST_F(UnitsTest, PipeSegmentsAndFlowRegimes) {
  EXPECT_EQ(ints("Pipe", "PressDropCorrelation", "PIPE-1").v[0], 10);
  EXPECT_EQ(ints("Pipe", "FlowRegimeInlet", "PIPE-1").v[0], 4);
  EXPECT_EQ(ints("Pipe", "FlowRegimeOutlet", "PIPE-1").v[0], 6);
  const Ints n = ints("Pipe", "NumSegments", "PIPE-1");
  EXPECT_EQ(n.ierr, 0);
  EXPECT_EQ(n.v[0], 3) << "the stored count cut toward zero";
  const Ints regimes = ints("Pipe", "SegFlowRegime", "PIPE-1");
  ASSERT_EQ(regimes.ndata, 3);
  EXPECT_EQ(std::vector<int>(regimes.v.begin(), regimes.v.begin() + 3), (std::vector<int>{9, 7, 8}));
  // The twelve values of a segment's row and their classes.
  const std::pair<const char*, int> segs[] = {
      {"SegDistanceInlet", 9},  {"SegChangeElevn", 9},    {"SegPressure", 4},        {"SegTemperatue", 1},
      {"SegFricPresDrop", 5},   {"SegElevnPresDrop", 5},  {"SegAccelPresDrop", 5},   {"SegTotalPresDrop", 5},
      {"SegLiquidVelocity", 14}, {"SegVaporVelocity", 14}, {"SegFluidVelocity", 14}, {"SegLiquidFrac", 0}};
  for (int v = 1; v <= 12; ++v) {
    const auto [attr, cls] = segs[v - 1];
    SCOPED_TRACE(attr);
    const Reals r = real("Pipe", attr, "PIPE-1", 2);
    EXPECT_EQ(r.ierr, 0);
    ASSERT_EQ(r.ndata, 3);
    EXPECT_EQ(r.idim, cls);
    for (int s = 1; s <= 3; ++s) expect_near(r.v[static_cast<std::size_t>(s - 1)], segvalue(s, v), cls, 2);
  }
  // No segments: every segment attribute gives no values.
  EXPECT_EQ(ints("Pipe", "NumSegments", "PIPE-2").v[0], 0);
  EXPECT_EQ(real("Pipe", "SegPressure", "PIPE-2").ndata, 0);
  EXPECT_EQ(ints("Pipe", "SegFlowRegime", "PIPE-2").ndata, 0);
}

TEST_F(UnitsTest, ExchangerFlagsSidesAndTexts) {
  struct Case {
    const char *id, *attr;
    int value, ierr;
  };
  observed().clear();
  const Case cases[] = {
      {"HX-1", "NumberShellPasses", 1, 0}, {"HX-1", "NumberTubePasses", 4, 0}, {"HX-1", "NumberHotFeeds", 1, 0},
      {"HX-1", "NumberColdFeeds", 2, 0},   {"HX-1", "NumberHotProds", 1, 0},   {"HX-1", "NumberColdProds", 3, 0},
      {"HX-1", "ExchTypeFlag", 0, 0},      {"HX-1", "ExchSideFlag", 0, 1},     {"HX-1", "ExchUtilFlag", 0, 1},
      {"HX-1", "ExchAttachFlag", 0, 1},    {"HX-1", "ExchAttachTray", 0, 1},   {"HX-UT", "ExchTypeFlag", 1, 0},
      {"HX-UT", "ExchSideFlag", 2, 0},     {"HX-UT", "ExchUtilFlag", 5, 0},    {"HX-UT", "ExchAttachFlag", 1, 0},
      {"HX-UT", "ExchAttachTray", 6, 0},   {"HX-AT", "ExchTypeFlag", 2, 0},    {"HX-AT", "ExchSideFlag", 3, 0},
      {"HX-AT", "ExchUtilFlag", 0, 1},     {"HX-AT", "ExchAttachFlag", 1, 0},  {"HX-AT", "ExchAttachTray", 7, 0},
      {"HX-1S", "NumberHotFeeds", 0, 1},   {"HX-1S", "NumberColdProds", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.attr);
    const Ints r = ints("Hx", c.attr, c.id);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.ndata, 1);
    EXPECT_EQ(r.v[0], c.value);
  }
  // Texts carry their own item length.
  const Texts util = texts("Hx", "ExchUtilComp", "HX-UT");
  EXPECT_EQ(util.ierr, 0);
  EXPECT_EQ(util.lenitem, 16);
  EXPECT_EQ(util.v[0], "C3");
  EXPECT_EQ(texts("Hx", "ExchUtilComp", "HX-1").ierr, 1);
  EXPECT_EQ(texts("Hx", "ExchAttachColu", "HX-AT").v[0], "FL-1");
  const Texts none = texts("Hx", "ExchAttachColu", "HX-1");
  EXPECT_EQ(none.ierr, 0) << "no column without an error";
  EXPECT_EQ(none.lenitem, 12);
  EXPECT_EQ(none.v[0], "");

  // HxRig: integers, a missing one as -1, side counts, the designation and the attached unit.
  for (const Stored& s : kHxRigInts) {
    SCOPED_TRACE(s.attr);
    const Ints r = ints("HxRig", s.attr, "RIG-1");
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.v[0], static_cast<int>(s.value));
  }
  EXPECT_EQ(ints("HxRig", "NoTubesInWindow", "RIG-1").v[0], -1);
  EXPECT_EQ(ints("HxRig", "NumberShellFeeds", "RIG-1").v[0], 1);
  EXPECT_EQ(ints("HxRig", "NumberTubeFeeds", "RIG-1").v[0], 2);
  EXPECT_EQ(ints("HxRig", "NumberShellProds", "RIG-1").v[0], 1);
  EXPECT_EQ(ints("HxRig", "NumberTubeProds", "RIG-1").v[0], 2);
  const Texts tema = texts("HxRig", "TEMAType", "RIG-1");
  EXPECT_EQ(tema.v[0], "AEU");
  EXPECT_EQ(tema.lenitem, 3);
  // The attached unit is the id at that place of the unit id table.
  const Texts ids = texts("UNIT", "IDS", "", 12);
  EXPECT_EQ(texts("HxRig", "AttachUnit", "RIG-1").v[0], ids.v.at(1));
  const Texts unattached = texts("HxRig", "AttachUnit", "RIG-0");
  EXPECT_EQ(unattached.ierr, 1);
  EXPECT_EQ(unattached.v[0], "");
  // Each failure says why in one line.
  const std::string neither = "THE EXCHANGER IS NEITHER A UTILITY EXCHANGER NOR ATTACHED TO A COLUMN";
  EXPECT_EQ(observed(), (std::vector<std::string>{
                            "Hx HX-1 ExchSideFlag NOT AVAILABLE: " + neither,
                            "Hx HX-1 ExchUtilFlag NOT AVAILABLE: THE EXCHANGER IS NOT A UTILITY EXCHANGER",
                            "Hx HX-1 ExchAttachFlag NOT AVAILABLE: " + neither,
                            "Hx HX-1 ExchAttachTray NOT AVAILABLE: " + neither,
                            "Hx HX-AT ExchUtilFlag NOT AVAILABLE: THE EXCHANGER IS NOT A UTILITY EXCHANGER",
                            "Hx HX-1S NumberHotFeeds NOT AVAILABLE: THE EXCHANGER HAS ONE SIDE ONLY",
                            "Hx HX-1S NumberColdProds NOT AVAILABLE: THE EXCHANGER HAS ONE SIDE ONLY",
                            "Hx HX-1 ExchUtilComp NOT AVAILABLE: THE EXCHANGER HAS NO UTILITY COMPONENT",
                            "HxRig RIG-0 AttachUnit NOT AVAILABLE: THE EXCHANGER IS ATTACHED TO NO UNIT",
                        }));
}

TEST_F(UnitsTest, MultiStreamExchangerCells) {
  EXPECT_EQ(ints("LngHx", "NumberOfCells", "LNG-1").v[0], 2);
  EXPECT_EQ(ints("LngHx", "NumberHotFeeds", "LNG-1").v[0], 1);
  EXPECT_EQ(ints("LngHx", "NumberColdFeeds", "LNG-1").v[0], 2);
  // Both cells come from group 1: feeds FEED and COLDIN, products PROD and
  // COLDOUT, the group's outlet temperature, duty and type.
  const StreamData &feed = stream("FEED"), &coldin = stream("COLDIN");
  struct Case {
    const char* attr;
    int cls;
    double cell1, cell2;
  };
  const Case cases[] = {
      {"CellInletTempCalc", 1, feed.t, coldin.t},
      {"CellInletPresCalc", 4, feed.p, coldin.p},
      {"CellOutletPresCalc", 4, stream("PROD").p, stream("COLDOUT").p},
      {"CellOutletTempCalc", 1, 371.15, 371.15},
      {"CellDutyCalc", 26, -924037.5, -924037.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    const Reals r = real("LngHx", c.attr, "LNG-1", 2);
    EXPECT_EQ(r.ierr, 0);
    ASSERT_EQ(r.ndata, 2);
    EXPECT_EQ(r.idim, c.cls);
    expect_near(r.v[0], c.cell1, c.cls, 2);
    expect_near(r.v[1], c.cell2, c.cls, 2);
  }
  const Ints types = ints("LngHx", "CellType", "LNG-1");
  ASSERT_EQ(types.ndata, 2);
  EXPECT_EQ(types.v[0], 7);
  EXPECT_EQ(types.v[1], 7);
}

TEST_F(UnitsTest, UnitClassNamesTypesAndDescriptions) {
  struct Case {
    const char *id, *type, *cls;
    int typeerr, clserr;
  };
  const Case cases[] = {
      {"FL-1", "FLASH", "Flash", 0, 0},         {"VLV-1", "VALVE", "Valve", 0, 0},
      {"CMP-1", "COMPRESSOR", "Compressor", 0, 0}, {"EXP-1", "EXPANDER", "Expander", 0, 0},
      {"PMP-1", "PUMP", "Pump", 0, 0},          {"PIPE-1", "PIPE", "Pipe", 0, 0},
      {"HX-1", "HX", "Hx", 0, 0},               {"RIG-1", "HXRIG", "HxRig", 0, 0},
      {"LNG-1", "LNGHX", "LngHx", 0, 0},        {"HC-1", "HCURVE", "HCurve", 0, 0},
      {"CTR-1", "CTROPT", "N/A", 0, 1},         {"ODD-1", "N/A", "N/A", 1, 1},
      {"NO-SUCH", "N/A", "N/A", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Texts type = texts("UNIT", "TYPE", c.id), cls = texts("UNIT", "CLASS", c.id);
    EXPECT_EQ(type.v[0], c.type);
    EXPECT_EQ(type.ierr, c.typeerr);
    EXPECT_EQ(type.lenitem, 16);
    EXPECT_EQ(cls.v[0], c.cls);
    EXPECT_EQ(cls.ierr, c.clserr);
  }
  EXPECT_TRUE(observed().empty()) << "TYPE and CLASS of an unknown id say nothing";

  // A column's class asks the column class for its algorithm type: a
  // column without an algorithm code is "Colu" (test_columns.cpp has "Llex").
  const Texts col = texts("UNIT", "CLASS", "COL-1");
  EXPECT_EQ(col.v[0], "Colu");
  EXPECT_EQ(col.ierr, 0);
  EXPECT_TRUE(observed().empty());

  const Texts name = texts("UNIT", "NAME", "PMP-1");
  EXPECT_EQ(name.v[0], "The unit PMP-1");
  EXPECT_EQ(name.lenitem, 40);
  observed().clear();
  const Texts unknown = texts("UNIT", "NAME", "NO-SUCH");
  EXPECT_EQ(unknown.ierr, 1);
  EXPECT_EQ(unknown.v[0], "");
  EXPECT_TRUE(observed().empty());
}

TEST_F(UnitsTest, FeedsProductsAndSides) {
  struct Case {
    const char *id, *attr;
    int value, ierr;
  };
  const Case cases[] = {
      {"FL-1", "NumberFeeds", 1, 0},    {"FL-1", "NumberProducts", 2, 0}, {"HX-1", "NumberSides", 2, 0},
      {"HX-UT", "NumberSides", 2, 0},   // a utility exchanger with a utility flag
      {"HX-AT", "NumberSides", 1, 0},   // one feed, one product: its utility flag request fails
      {"HX-U0", "NumberSides", 1, 0},   // and a utility flag 0
      {"LNG-1", "NumberFeeds", 3, 0},   {"HC-1", "NumberFeeds", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.attr);
    const Ints r = ints("UNIT", c.attr, c.id);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.v[0], c.value);
  }
  const Texts feeds = texts("UNIT", "FeedData", "LNG-1", 12);
  EXPECT_EQ(feeds.ierr, 0);
  EXPECT_EQ(feeds.lenitem, 12);
  ASSERT_EQ(feeds.ndata, 3);
  EXPECT_EQ(feeds.v, (std::vector<std::string>{"FEED", "COLDIN", "LIQ2"}));
  // A product that is no stream: the error, with the products found before it.
  const Texts prods = texts("UNIT", "ProdData", "FL-1", 12);
  EXPECT_EQ(prods.ierr, 1);
  EXPECT_EQ(prods.v.at(0), "PROD");
  // An exchanger skips it: a blank item in its place.
  const Texts hxprods = texts("UNIT", "ProdData", "HX-1", 12);
  EXPECT_EQ(hxprods.ierr, 0);
  EXPECT_EQ(hxprods.v, (std::vector<std::string>{"PROD", "", "COLDOUT"}));
  observed().clear();
  EXPECT_EQ(texts("UNIT", "FeedData", "HC-1").ierr, 1);
  EXPECT_EQ(observed(), std::vector<std::string>{"UNIT HC-1 FeedData NOT AVAILABLE: A HEATING CURVE HAS NO FEEDS, "
                                                 "PRODUCTS OR SIDES OF ITS OWN"});
}

// The solution flags follow the id table entry by entry, whatever units
// (a registered name, an unnamed unit) come first in the unit index.
TEST_F(UnitsTest, SolutionFlagsFollowTheIdTable) {
  const Texts ids = texts("UNIT", "IDS", "", 12);
  EXPECT_EQ(ids.ierr, 0);
  EXPECT_EQ(ids.lenitem, 12);
  const Ints flags = ints("UNIT", "UnitSolutionFlags", "");
  ASSERT_EQ(flags.ndata, ids.ndata);
  ASSERT_GT(flags.ndata, 10);
  std::map<std::string, int> stored;
  const json d = description();
  for (const auto& u : d["cases"][0]["units"]) {
    if (u.contains("flags")) stored[u["id"].get<std::string>()] = u["flags"].get<int>();
  }
  // The registered name GHOST never enters the id table; the unit count
  // also holds the "$" unit, which has no entry: its item is blank and its
  // flags cannot be read (-1, the error flag).
  bool noentry = false;
  for (int k = 0; k < ids.ndata; ++k) {
    const std::string& id = ids.v[static_cast<std::size_t>(k)];
    SCOPED_TRACE(id);
    ASSERT_TRUE(id.empty() || stored.contains(id)) << "item " << k << ": " << id;
    if (id.empty()) {
      EXPECT_EQ(flags.v[static_cast<std::size_t>(k)], -1) << "an item without a unit";
      noentry = true;
    } else {
      EXPECT_EQ(flags.v[static_cast<std::size_t>(k)], stored.at(id));
    }
  }
  EXPECT_EQ(std::count(ids.v.begin(), ids.v.end(), "GHOST"), 0);
  EXPECT_EQ(flags.ierr, noentry ? 1 : 0);
  EXPECT_EQ(std::count(ids.v.begin(), ids.v.end(), "FL-1"), 1);
}

// Requests that change the current unit between them: two units of one
// class in turn, another class, every other table's unit (more units than
// the unit slots, so that slots pass to other units) and back, before and
// after the UNIT class has made every unit current in its turn. Each
// request answers for its own unit, which it leaves as the current unit of
// the fetch with its own record, id and description.
TEST_F(UnitsTest, EachRequestAnswersForItsOwnUnit) {
  struct Case {
    const char *cls, *attr, *id;
    double value;
    int dim, flags;
  };
  const std::vector<Case> cases = {
      {"Compressor", "PresCalc", "CMP-1", 7500.0, 4, 13}, {"Compressor", "PresCalc", "CMP-3", 5000.0, 4, 15},
      {"Compressor", "PresCalc", "CMP-1", 7500.0, 4, 13}, {"Hx", "DutyCalc", "HX-1", 6944593.5, 26, 20},
      {"Compressor", "PresCalc", "CMP-1", 7500.0, 4, 13}, {"Flash", "TempCalc", "FL-1", 251.5, 1, 11},
      {"Valve", "TempCalc", "VLV-1", 249.25, 1, 12},      {"Expander", "PresCalc", "EXP-1", 800.0, 4, 16},
      {"Pump", "PresCalc", "PMP-1", 4500.0, 4, 17},       {"Pipe", "OutletTemp", "PIPE-1", 316.5, 1, 18},
      {"HxRig", "TubeTempOut", "RIG-1", 313.15, 1, 24},   {"LngHx", "OverallDuty", "LNG-1", 924037.5, 26, 25},
      {"Compressor", "PresCalc", "CMP-1", 7500.0, 4, 13}, {"Compressor", "PresCalc", "CMP-3", 5000.0, 4, 15},
  };
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2) ints("UNIT", "UnitSolutionFlags", "");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.id) + " pass " + std::to_string(pass));
      expect_value(real(c.cls, c.attr, c.id, 4), c.value, c.dim, 4);
      const simdb::UnCurrentSet& u = simdb::uncurrent(3);
      EXPECT_EQ(u.id, c.id);
      EXPECT_EQ(u.desc, std::string("The unit ") + c.id);
      EXPECT_EQ(datamgr::iw(int64_t{u.int1} + 1), c.flags);
    }
  }
}

// Two databases whose one unit has the same id, number and layout, with
// other results and another description: each open answers for its own.
TEST_F(ExportsTest, AReopenedDatabaseAnswersForItsOwnUnit) {
  struct Db {
    const char* sub;
    double pres;
    const char* desc;
  };
  const Db dbs[] = {{"first", 7500.0, "FIRST COMPRESSOR"}, {"second", 6100.0, "SECOND COMPRESSOR"}};
  std::vector<std::string> paths;
  for (const Db& db : dbs) {
    json d = basic_description("REOPEN", {json{{"id", "C1"}, {"library", "C1"}}}, {});
    json u{{"id", "CMP-1"}, {"type", 10005}, {"flags", 13}, {"description", db.desc}};
    u["data"]["at"]["R181"]["4"] = db.pres;
    d["cases"][0]["units"] = json::array({u});
    paths.push_back(build(d, db.sub));
  }
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < paths.size(); ++k) {
      SCOPED_TRACE(paths[k]);
      int ncomp = 0, nstrm = 0, nunit = 0;
      open_counted(paths[k], ncomp, nstrm, nunit);
      float value = 0.0f;
      int ndata = 0, iuom = 1, idim = 0, ierr = -1;
      padatr({"Compressor", "PresCalc", "CMP-1"}, &value, ndata, iuom, idim, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(value, static_cast<float>(dbs[k].pres));
      EXPECT_EQ(simdb::uncurrent(3).desc, dbs[k].desc);
      PACLOS();
    }
  }
}

TEST_F(UnitsTest, FailuresGiveTheErrorFlagAndTheirMessageLines) {
  struct Case {
    const char *cls, *attr, *id;
    const char* message;
  };
  const Case cases[] = {
      {"Flash", "TempCalc", "NO-SUCH", "INVALID UNIT ID: NO-SUCH"},
      {"Valve", "TempCalc", "FL-1", "UNIT ID: FL-1 IS NOT OF CLASS: VALVE"},
      {"Compressor", "TempCalc", "EXP-1", "UNIT ID: EXP-1 IS NOT OF CLASS: COMPRESSOR"},
      {"Hx", "DutyCalc", "RIG-1", "UNIT ID: RIG-1 IS NOT OF CLASS: HX"},
      {"HxRig", "AreaCalc", "HX-1", "UNIT ID: HX-1 IS NOT OF CLASS: HXRIG"},
      {"LngHx", "OverallDuty", "GHOST", "INVALID UNIT ID: GHOST"},
      {"Pump", "Flow", "PMP-1", "ATTRIBUTE Flow NOT SUPPORTED FOR PUMP CLASS"},
      {"Pipe", "Length", "PIPE-1", "ATTRIBUTE Length NOT SUPPORTED FOR PIPE CLASS"},
      {"Expander", "Speed", "EXP-1", "ATTRIBUTE Speed NOT SUPPORTED FOR EXPANDER CLASS"},
      {"LngHx", "CellArea", "LNG-1", "ATTRIBUTE CellArea NOT SUPPORTED FOR LNGHX CLASS"},
      {"UNIT", "Colour", "FL-1", "ATTRIBUTE Colour NOT SUPPORTED FOR UNIT CLASS"},
      {"UNIT", "NumberFeeds", "NO-SUCH", "INVALID UNIT ID: NO-SUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.attr + " " + c.id);
    observed().clear();
    const Reals r = real(c.cls, c.attr, c.id, 2);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.ndata, 0);
    EXPECT_EQ(r.v[0], -7.0f) << "nothing written";
    // The unit tables answer a real request; "UNIT" attributes of other types add the type warning.
    ASSERT_FALSE(observed().empty());
    EXPECT_EQ(observed()[0], c.message);
  }
  // An attribute of another type: the export's warning, no values.
  observed().clear();
  const Reals wrong = real("Hx", "ExchTypeFlag", "HX-1", 2);
  EXPECT_EQ(wrong.ierr, 1);
  EXPECT_EQ(wrong.v[0], -7.0f);
  EXPECT_EQ(observed(), std::vector<std::string>{"WARNING: Hx ExchTypeFlag NOT OF TYPE: FLOATING POINT"});
  observed().clear();
  const Texts wrongtext = texts("Flash", "TempCalc", "FL-1");
  EXPECT_EQ(wrongtext.ierr, 1);
  EXPECT_EQ(observed(), std::vector<std::string>{"WARNING: Flash TempCalc NOT OF TYPE: CHARACTER"});
  // The unit was released on every path: the same request works after all of them.
  expect_value(real("Flash", "TempCalc", "FL-1", 2), 251.5, 1, 2);
}

// The exchanger designation: front head, shell and rear head from the
// hundreds, tens and units digits.
TEST(TemaType, LettersOfTheThreeDigits) {
  const std::pair<int32_t, const char*> cases[] = {{113, "AEU"}, {527, "DFP"}, {478, "NXW"}, {193, "N/A"},
                                                   {1113, "N/A"}, {0, "N/A"},  {110, "N/A"}, {-113, "N/A"}};
  for (const auto& [code, letters] : cases) EXPECT_EQ(accessif::TEMATYPE(code), letters) << code;
}

// The sample plant: every unit's class serves its main results, and they
// are physically consistent.
TEST_F(ExportsTest, SamplePlantUnitsAreConsistent) {
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  const auto value = [](const std::string& cls, const std::string& attr, const std::string& id) {
    float v = 0.0f;
    int ndata = 0, iuom = 1, idim = 0, ierr = -1;
    padatr({cls, attr, id}, &v, ndata, iuom, idim, ierr);
    EXPECT_EQ(ierr, 0) << cls << " " << attr << " " << id;
    return static_cast<double>(v);
  };
  // The valve lets down; the compressor's work is its theoretical work over its efficiency.
  EXPECT_LT(value("Valve", "PresCalc", "JT-VALVE"),
            value("Flash", "PresCalc", "INLET-SEP") - value("Hx", "HotDeltaP", "GG-EXCH"));
  const double work = value("Compressor", "WorkActualCalc", "SALES-COMP");
  const double theo = value("Compressor", "WorkTheoCalc", "SALES-COMP");
  EXPECT_NEAR(theo / value("Compressor", "EffAdiaCalc", "SALES-COMP"), work, 1e-3 * work);
  EXPECT_GT(value("Compressor", "PRatio", "SALES-COMP"), 1.0);
  EXPECT_NEAR(value("Expander", "WorkTheoCalc", "FUEL-EXP") * value("Expander", "EffAdiaCalc", "FUEL-EXP"),
              value("Expander", "WorkActualCalc", "FUEL-EXP"), 1e-3 * value("Expander", "WorkActualCalc", "FUEL-EXP"));
  EXPECT_LT(value("Expander", "PresCalc", "FUEL-EXP"), value("Expander", "PresInletCalc", "FUEL-EXP"));
  EXPECT_GT(value("Pump", "PresCalc", "NGL-PUMP"), 0.0);
  // Exchangers: both approaches positive, UA times the mean difference is the duty.
  for (const char* hx : {"GG-EXCH"}) {
    const double hin = value("Hx", "HotFeedTempCalc", hx), hout = value("Hx", "HotProdTempCalc", hx);
    const double cin = value("Hx", "ColdFeedTempCalc", hx), cout = value("Hx", "ColdProdTempCalc", hx);
    EXPECT_GT(hin - cout, 0.0);
    EXPECT_GT(hout - cin, 0.0);
    const double lmtd = ((hin - cout) - (hout - cin)) / std::log((hin - cout) / (hout - cin));
    EXPECT_NEAR(value("Hx", "MTDCalc", hx), lmtd, 0.01);
    EXPECT_NEAR(value("Hx", "UACalc", hx) * value("Hx", "MTDCalc", hx), value("Hx", "DutyCalc", hx),
                1e-3 * value("Hx", "DutyCalc", hx));
  }
  const double sin = value("HxRig", "ShellTempIn", "NGL-COOLER"), sout = value("HxRig", "ShellTempOut", "NGL-COOLER");
  const double tin = value("HxRig", "TubeTempIn", "NGL-COOLER"), tout = value("HxRig", "TubeTempOut", "NGL-COOLER");
  EXPECT_GT(sout - tin, 0.0);
  EXPECT_GT(sin - tout, 0.0);
  EXPECT_GE(value("HxRig", "AreaCalc", "NGL-COOLER"), value("HxRig", "AreaRequired", "NGL-COOLER"));
  EXPECT_NEAR(value("HxRig", "UAVal", "NGL-COOLER") * value("HxRig", "MeanTempDiff", "NGL-COOLER"),
              value("HxRig", "ExchHtDuty", "NGL-COOLER"), 1e-3 * value("HxRig", "ExchHtDuty", "NGL-COOLER"));
  EXPECT_GT(value("LngHx", "ZoneMITA", "FUEL-PREHT"), 0.0);
  EXPECT_LT(value("Pipe", "OutletPres", "NGL-LINE"), value("Pump", "PresCalc", "NGL-PUMP"));
}

}  // namespace
