// The systems of the flash sweep: cubic binaries and mixtures under
// Peng-Robinson and Soave-Redlich-Kwong with k_ij 0 and published, the
// activity databases with and without their liquid-liquid method, and the
// two sample databases; their descriptions, models and states.
#include "flashsweep/systems.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "dbbuild/components.h"
#include "dbbuild/cubicdata.h"
#include "dbbuild/dbdesc.h"

namespace flashsweep {
namespace {

using json = nlohmann::json;

const std::string kData = MEVLON_DATA_DIR;
const std::string kSweepData = MEVLON_FLASHSWEEP_DATA;

// Constants of a cubic component: Tc (K), Pc (kPa), acentric factor,
// molecular weight and ideal-gas Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4.
struct Comp {
  double tc, pc, omega, mw;
  double cp[5];
  bool library;  // its constants are the line of data/components.tsv of its key
};

// Cp/R of Poling, Prausnitz, O'Connell, The Properties of Gases and
// Liquids, 5th ed., Appendix A, as data/correlations.tsv holds them (type
// 110); Tc, Pc, omega and mw of the keyed components from
// data/components.tsv (read at start). n-heptane: Tc, Pc and omega from the
// PSRK appendix (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157);
// n-decane: 617.6 K, 2107.6 kPa, 0.49; both molecular weights from the IUPAC
// 2013 atomic weights (tests/flashdrv/condensate.h carries the same).
std::map<std::string, Comp> components() {
  std::map<std::string, Comp> c{
      {"N2", {0, 0, 0, 0, {3.539, -0.000261, 0.00000007, 1.57e-09, -9.9e-13}, true}},
      {"CO2", {0, 0, 0, 0, {3.259, 0.001356, 0.00001502, -2.374e-08, 1.056e-11}, true}},
      {"H2S", {0, 0, 0, 0, {4.266, -0.003438, 0.00001319, -1.331e-08, 4.88e-12}, true}},
      {"C1", {0, 0, 0, 0, {4.568, -0.008975, 0.00003631, -3.407e-08, 1.091e-11}, true}},
      {"C2", {0, 0, 0, 0, {4.178, -0.004427, 0.0000566, -6.651e-08, 2.487e-11}, true}},
      {"C3", {0, 0, 0, 0, {3.847, 0.005131, 0.00006011, -7.893e-08, 3.079e-11}, true}},
      {"IC4", {0, 0, 0, 0, {3.351, 0.017883, 0.00005477, -0.000000081, 3.243e-11}, true}},
      {"NC4", {0, 0, 0, 0, {5.547, 0.005536, 0.00008057, -1.0571e-07, 4.134e-11}, true}},
      {"IC5", {0, 0, 0, 0, {1.959, 0.038191, 0.00002434, -5.175e-08, 2.165e-11}, true}},
      {"NC5", {0, 0, 0, 0, {7.554, -0.000368, 0.00011846, -1.4939e-07, 5.753e-11}, true}},
      {"NC6", {0, 0, 0, 0, {8.831, -0.000166, 0.00014302, -1.8314e-07, 7.124e-11}, true}},
      {"NC7", {540.3, 2733.748, 0.3457, 100.205, {9.634, 0.004156, 0.00015494, -2.0066e-07, 7.77e-11}, false}},
      {"NC10", {617.6, 2107.6, 0.49, 142.286, {13.467, 0.004139, 0.00023127, -3.0477e-07, 1.197e-10}, false}}};
  const auto file = dbbuild::read_component_file(kData + "/components.tsv");
  for (auto& [key, comp] : c) {
    if (!comp.library) continue;
    const dbbuild::ComponentDesc& d = file.at(key);
    comp.tc = d.tc;
    comp.pc = d.pc;
    comp.omega = d.omega;
    comp.mw = d.mw;
  }
  return c;
}

// The van der Corput radical inverse of k in base b: a spread of points in [0, 1).
double spread(int k, int b) {
  double r = 0.0, f = 1.0 / b;
  for (; k > 0; k /= b, f /= b) r += f * (k % b);
  return r;
}

// States at n points spread over T in [tlo, thi] and P in [plo, phi]
// (logarithmically), each of the compositions zs in turn.
std::vector<State> spreadstates(int n, double tlo, double thi, double plo, double phi, const std::vector<Vec>& zs) {
  std::vector<State> out;
  for (int k = 0; k < n; ++k)
    out.push_back({tlo + (thi - tlo) * spread(k + 1, 2), plo * std::pow(phi / plo, spread(k + 1, 3)),
                   zs[static_cast<std::size_t>(k) % zs.size()], {}});
  return out;
}

// A stream of set k and the flash unit naming it.
void addstream(json& d, const std::string& id, int set, const std::vector<std::string>& ids, const Vec& z) {
  json comp = json::object();
  for (std::size_t i = 0; i < ids.size(); ++i) comp[ids[i]] = z[i];
  d["cases"][0]["streams"].push_back({{"id", id}, {"method_set", set}, {"temperature", 300.0}, {"pressure", 1000.0},
                                      {"flow", 1.0}, {"composition", comp}});
  d["cases"][0]["units"].push_back({{"id", "FL-" + std::to_string(set)},
                                    {"type", 10001},
                                    {"flags", 11},
                                    {"data", {{"integer", {{"1", {set}}}}, {"at", {{"R109", {{"4", 300.0}}}}}}}});
}

std::string pairkey(const std::string& a, const std::string& b) { return a < b ? a + "/" + b : b + "/" + a; }

// A cubic system: the components by key, the published k_ij of
// data/cubic_kij.tsv (Peng-Robinson; the same values serve the SRK set)
// over which overrides stand, and its states. Four sets and streams: PR
// with k_ij 0 (PR0) and published (PRK), SRK likewise (SRK0, SRKK).
System cubicsystem(const std::string& name, const std::vector<std::string>& keys,
                   const std::map<std::string, double>& overrides, std::vector<State> states) {
  static const std::map<std::string, Comp> comps = components();
  static const auto table = dbbuild::read_kij_file(kData + "/cubic_kij.tsv", "PR");
  const std::size_t n = keys.size();
  std::vector<Vec> kij(n, Vec(n, 0.0));
  json pairs = json::object();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      double k = 0.0;
      if (const auto at = table.find({keys[i], keys[j]}); at != table.end()) k = at->second;
      if (const auto at = overrides.find(pairkey(keys[i], keys[j])); at != overrides.end()) k = at->second;
      kij[i][j] = kij[j][i] = k;
      if (k != 0.0) pairs[keys[i] + "/" + keys[j]] = k;
    }
  json d{{"name", name}, {"components", json::array()}, {"method_sets", json::array()}};
  Vec tc, pc, omega;
  json entries = json::array();
  for (const std::string& key : keys) {
    const Comp& c = comps.at(key);
    tc.push_back(c.tc);
    pc.push_back(c.pc);
    omega.push_back(c.omega);
    if (c.library)
      d["components"].push_back({{"id", key}, {"library", key}});
    else
      d["components"].push_back({{"id", key}, {"tc", c.tc}, {"pc", c.pc}, {"omega", c.omega}, {"mw", c.mw}});
    json coef = json::array({"zero@298.15", c.cp[0]});
    for (int k = 1; k < 5; ++k) {
      std::ostringstream term;
      term << std::setprecision(17) << c.cp[k] << "/" << k + 1;
      coef.push_back(term.str());
    }
    entries.push_back({{"component", key}, {"form", 1}, {"unit", "K"}, {"log", 1}, {"basis", 1},
                       {"factor", 8.314471}, {"tmin", 50.0}, {"tmax", 1000.0}, {"coefficients", coef}});
  }
  d["correlations"] = json::array({{{"type", 110}, {"set", 1}, {"entries", entries}}});
  // Transport properties where every component has its published
  // correlations (data/correlations.tsv by its key).
  const bool keyed = std::all_of(keys.begin(), keys.end(), [](const std::string& k) { return comps.at(k).library; });
  if (keyed) d["correlations"].push_back({{"set", 1}, {"types", {1121, 1122, 1221, 1222, 1223}}, {"library", true}});
  d["cases"] = json::array({{{"streams", json::array()}, {"units", json::array()}}});
  System s{name, "", keys, {}, std::move(states), false};
  const Vec z0 = s.states.front().z;
  int set = 0;
  for (const bool pr : {true, false})
    for (const bool published : {false, true}) {
      ++set;
      const int code = pr ? 102 : 101;
      const std::string id = std::string(pr ? "PR" : "SRK") + (published ? "K" : "0");
      json data{{"records", {1, 6, 7, 8, 9, 10, 11}}, {"eos", pr ? "PR" : "SRK"}, {"code", code}};
      if (published) data["kij"] = pairs;
      json codes{{"1", code}, {"6", code}, {"7", code}, {"8", code}, {"9", code}, {"10", code}, {"11", code}};
      if (keyed)
        for (const char* position : {"12", "13", "14", "15", "16"}) codes[position] = 1;
      d["method_sets"].push_back({{"name", id},
                                  {"codes", codes},
                                  {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
                                  {"method_data", json::array({data})}});
      addstream(d, id, set, keys, z0);
      s.streams.push_back({id, set, cubicmodel(pr, tc, pc, omega, published ? kij : std::vector<Vec>(n, Vec(n, 0.0)))});
    }
  s.description = d.dump();
  return s;
}

json readjson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return json::parse(in);
}

// An activity system from tools/flashsweep/data/activity: its set (stream
// ACT) and, where the set has a liquid-liquid method (position 2), the same
// set without it (stream NOLL, set 2). States over 290 to 390 K and 20 to
// 300 kPa, the compositions zs.
System activitysystem(const std::string& file, const std::vector<Vec>& zs, int nstates) {
  json d = readjson(kSweepData + "/activity/" + file + ".json");
  std::vector<std::string> ids;
  for (const json& c : d["components"]) ids.push_back(c["id"].get<std::string>());
  System s{file, "", ids, {}, spreadstates(nstates, 290.0, 390.0, 20.0, 300.0, zs), false};
  json set = d["method_sets"][0];
  d["cases"] = json::array({{{"name", "BASECASE"}, {"streams", json::array()}, {"units", json::array()}}});
  addstream(d, "ACT", 1, ids, zs.front());
  const auto model = [&](const json& methodset) {
    json one = d;
    one["method_sets"] = json::array({methodset});
    return activitymodel(one.dump());
  };
  s.streams.push_back({"ACT", 1, model(set)});
  if (set["codes"].contains("2")) {
    json noll = set;
    noll["name"] = set["name"].get<std::string>() + "V";
    noll["codes"].erase("2");
    noll["options"].erase("2");
    for (json& md : noll["method_data"]) md["records"] = {1};
    d["method_sets"].push_back(noll);
    addstream(d, "NOLL", 2, ids, zs.front());
    s.streams.push_back({"NOLL", 2, model(noll)});
  }
  s.description = d.dump();
  return s;
}

// A sample database (data/samples): its set 1 and the states of its
// streams with a flow (each also 25 K warmer at 0.6 of its pressure), the
// model from its components' constants (data/components.tsv) and k_ij.
System samplesystem(const std::string& file, const std::string& streamid) {
  json d = readjson(kData + "/samples/" + file + ".json");
  const dbbuild::DbDesc desc = dbbuild::parse_description(d.dump(), kData + "/components.tsv");
  std::vector<std::string> ids;
  Vec tc, pc, omega;
  int water = -1;
  for (const dbbuild::ComponentDesc& c : desc.components) {
    if (c.library == 16020200) water = static_cast<int>(ids.size());
    ids.push_back(c.id);
    tc.push_back(c.tc);
    pc.push_back(c.pc);
    omega.push_back(c.omega);
  }
  const std::size_t n = ids.size();
  const dbbuild::CubicSpec& spec = desc.methodsets.at(0).data.at(0).cubic;
  std::vector<Vec> kij(n, Vec(n, 0.0));
  for (const auto& [mn, k] : spec.kij)
    kij[static_cast<std::size_t>(mn.first - 1)][static_cast<std::size_t>(mn.second - 1)] =
        kij[static_cast<std::size_t>(mn.second - 1)][static_cast<std::size_t>(mn.first - 1)] = k;
  Model m = cubicmodel(spec.eos == "PR", tc, pc, omega, kij);
  const int options = d["method_sets"][0].value("options", json::object()).value("1", 0);
  const bool freewater = water >= 0 && options / 100000 % 10 == 1;
  m.freewater = freewater ? water : -1;
  System s{file, "", ids, {{streamid, 1, m}}, {}, freewater};
  for (const json& st : d["cases"][0]["streams"]) {
    if (!st.is_object() || st.value("flow", 0.0) <= 0.0) continue;
    Vec z(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) z[i] = st["composition"].value(ids[i], 0.0);
    const double t = st["temperature"].get<double>(), p = st["pressure"].get<double>();
    const std::string id = st["id"].get<std::string>();
    s.states.push_back({t, p, z, id});
    s.states.push_back({t + 25.0, 0.6 * p, z, id});
  }
  d["cases"][0]["units"].push_back({{"id", "FL-1"},
                                    {"type", 10001},
                                    {"flags", 11},
                                    {"data", {{"integer", {{"1", {1}}}}, {"at", {{"R109", {{"4", 300.0}}}}}}}});
  s.description = d.dump();
  return s;
}

// Binary compositions over the whole range, light component first.
std::vector<Vec> binaryz(const Vec& lights) {
  std::vector<Vec> zs;
  for (double x : lights) zs.push_back({x, 1.0 - x});
  return zs;
}

std::vector<System> build() {
  std::vector<System> out;
  const std::vector<Vec> wide = binaryz({0.5, 0.05, 0.95, 0.2, 0.8, 0.35, 0.65, 0.01, 0.99});
  const int nb = 32;  // states per binary, spread over its four streams
  // Binaries: the envelope from 0.45 of the lighter Tc to 1.15 of the
  // heavier, 10 kPa to above the cricondenbar.
  const auto binary = [&](const std::string& name, const std::string& a, const std::string& b, double tlo, double thi,
                          double phi, const std::map<std::string, double>& over) {
    out.push_back(cubicsystem(name, {a, b}, over, spreadstates(nb, tlo, thi, 10.0, phi, wide)));
  };
  binary("C1-NC10", "C1", "NC10", 150.0, 640.0, 40000.0, {{"C1/NC10", 0.04}});
  binary("C2-CO2", "C2", "CO2", 180.0, 330.0, 8000.0, {{"C2/CO2", 0.13}});
  binary("C1-NC5", "C1", "NC5", 150.0, 480.0, 20000.0, {{"C1/NC5", 0.023}});
  binary("CO2-C3", "CO2", "C3", 200.0, 380.0, 9000.0, {{"C3/CO2", 0.13}});
  binary("N2-C1", "N2", "C1", 80.0, 200.0, 6000.0, {});
  binary("C1-CO2", "C1", "CO2", 120.0, 310.0, 9000.0, {});
  binary("NC6-NC7", "NC6", "NC7", 250.0, 560.0, 3500.0, {});
  // Near-pure feeds: propane with traces of ethane (1e-9 to 1e-3) at 0.5
  // to 0.99 of propane's Tc, from 10 kPa to its critical pressure.
  {
    std::vector<Vec> traces;
    for (double x : {1e-3, 1e-9, 1e-6, 1e-4}) traces.push_back({x, 1.0 - x});
    out.push_back(cubicsystem("C2-C3-TRACE", {"C2", "C3"}, {}, spreadstates(nb, 185.0, 366.0, 10.0, 4200.0, traces)));
  }
  // Mixtures.
  const int nm = 24;
  const auto mixture = [&](const std::string& name, const std::vector<std::string>& keys, const Vec& z,
                           const std::map<std::string, double>& over, double phi) {
    out.push_back(cubicsystem(name, keys, over, spreadstates(nm, 150.0, 480.0, 10.0, phi, {z})));
  };
  mixture("NG10", {"N2", "CO2", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6"},
          {0.01, 0.015, 0.85, 0.06, 0.035, 0.008, 0.01, 0.004, 0.004, 0.004}, {}, 15000.0);
  mixture("RICH8", {"C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6"},
          {0.60, 0.15, 0.10, 0.03, 0.05, 0.02, 0.02, 0.03}, {}, 15000.0);
  mixture("SOUR8", {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5"},
          {0.01, 0.05, 0.15, 0.65, 0.07, 0.04, 0.02, 0.01}, {{"C1/H2S", 0.08}}, 15000.0);
  mixture("COND7", {"C1", "C2", "C3", "NC4", "NC5", "NC7", "NC10"}, {0.86, 0.06, 0.03, 0.02, 0.012, 0.01, 0.008}, {},
          30000.0);
  mixture("CO2MIX", {"CO2", "N2", "C1", "C2", "C3"}, {0.80, 0.02, 0.10, 0.05, 0.03}, {}, 12000.0);
  // Activity systems.
  const std::vector<Vec> az = binaryz({0.5, 0.1, 0.9, 0.3, 0.7, 0.02, 0.98});
  for (const char* f : {"MWNRTL", "AWNRTL", "ACNRTL", "ACWILS", "EAWNRTL", "WBZUNIQ", "WBNRTL", "MKWNRTL", "EWNRTL7"})
    out.push_back(activitysystem(f, az, 24));
  out.push_back(activitysystem(
      "WEEANRTL", {{0.68, 0.02, 0.30}, {0.5, 0.2, 0.3}, {0.85, 0.05, 0.10}, {0.3, 0.4, 0.3}, {0.1, 0.1, 0.8}}, 24));
  // The sample databases.
  out.push_back(samplesystem("gasplant", "WELL-01"));
  out.push_back(samplesystem("isomplant", "FEED"));
  return out;
}

}  // namespace

const std::vector<System>& systems() {
  static const std::vector<System> all = build();
  return all;
}

const System& findsystem(const std::string& name) {
  for (const System& s : systems())
    if (s.name == name) return s;
  throw std::out_of_range("no system " + name);
}

const SweepStream& findstream(const System& s, const std::string& id) {
  for (const SweepStream& st : s.streams)
    if (st.id == id) return st;
  throw std::out_of_range("no stream " + id + " in " + s.name);
}

}  // namespace flashsweep
