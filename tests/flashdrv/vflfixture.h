// Test support for the re-flash and property exports: databases of the two
// cubic reference binaries with a Peng-Robinson (set 1) and a
// Soave-Redlich-Kwong (set 2) stream, and the sample gas plant (free
// water, transport methods, component correlations); the exports called
// with their outputs gathered; the debug files read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "mevlon511.h"
#include "uflfixture.h"

namespace vfltest {

using ufltest::Vec;

// The outputs of one VFLASH call.
struct Vf {
  double t = 0, p = 0, h[3] = {}, s[3] = {}, f[3] = {};
  Vec c[3];
  int ierr = 99;
  Vec comp;  // the caller's composition after the call
};

// The inputs of one VFLASH call (t in K, p in kPa: set 4 holds K and kPa).
struct VfIn {
  std::string id = "FEEDPR";
  int type = 1;
  double t = 300.0, p = 1000.0, vfrac = 0.0, h = 0.0, s = 0.0;
  Vec z{0.5, 0.5};
  int ncomp = -1;  // -1: z's size
  int iesti = 1;
  double hmin = 0.0, hmax = 0.0;
  int maxit = 50;
  double tol = 1e-5;
  int debug = 0;
};

inline Vf vflash(const VfIn& in) {
  Vf o;
  o.comp = in.z;
  const std::size_t n = std::max<std::size_t>(in.z.size(), 1);
  for (Vec& c : o.c) c.assign(n, -7.0);
  const int ncomp = in.ncomp < 0 ? static_cast<int>(in.z.size()) : in.ncomp;
  const double pres = in.p * 1000.0;
  VFLASH(&in.debug, in.id.data(), static_cast<int>(in.id.size()), &in.t, &pres, &in.vfrac, &in.h, &in.s,
         o.comp.data(), &in.type, &ncomp, &in.iesti, &in.hmin, &in.hmax, &in.maxit, &in.tol, &o.t, &o.p, &o.h[0],
         &o.h[1], &o.h[2], &o.s[0], &o.s[1], &o.s[2], &o.f[0], &o.f[1], &o.f[2], o.c[0].data(), o.c[1].data(),
         o.c[2].data(), &o.ierr);
  o.p /= 1000.0;
  return o;
}

// The outputs of one VPROPS call.
struct Vp {
  std::array<double, 9> props{};
  int ierr = 99;
};

inline Vp vprops(const std::string& id, double t, double p, Vec z, int phase, int debug = 0, int nprops = 9) {
  Vp o;
  o.props.fill(-7.0);
  const int ncomp = static_cast<int>(z.size());
  const double pres = p * 1000.0;
  VPROPS(&debug, id.data(), static_cast<int>(id.size()), &t, &pres, z.data(), &phase, &ncomp, &nprops,
         o.props.data(), &o.ierr);
  return o;
}

// The lines of a debug file.
inline std::vector<std::string> lines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The description of a binary's database with a stream of each cubic set;
// the liquid density of each set by its own equation.
inline eostest::json binary(const eostest::System& s) {
  eostest::json d = ufltest::dbdescription(s);
  for (int k = 0; k < 2; ++k) {
    d["method_sets"][k]["codes"]["8"] = k == 0 ? 102 : 101;
    d["method_sets"][k]["method_data"][0]["records"] = {1, 6, 7, 8, 9, 10, 11};
  }
  // Beside the stream and the flash unit (data naming set 2) of the flash tests.
  for (int k = 0; k < 2; ++k)
    d["cases"][0]["streams"].push_back({{"id", k == 0 ? "FEEDPR" : "FEEDSRK"}, {"method_set", k + 1},
                                        {"temperature", 300.0}, {"pressure", 1000.0}, {"flow", 1.0},
                                        {"composition", {{s.id1, 0.5}, {s.id2, 0.5}}}});
  return d;
}

// The sample gas plant, its phase entropies by the equation of state (ideal
// gas plus the departure, option digit 3 of positions 10 and 11).
inline eostest::json gasplant() {
  std::ifstream in(builtdb::source("data/samples/gasplant.json"));
  return eostest::json::parse(in);
}

// A stream of the sample gas plant: its flow, T (K), P (kPa) and
// composition in the components' order.
struct GasStream {
  double flow = 0.0, t = 0.0, p = 0.0;
  Vec z;
};

inline GasStream gasstream(const std::string& id) {
  const eostest::json d = gasplant();
  for (const auto& s : d["cases"][0]["streams"]) {
    if (s["id"] != id) continue;
    GasStream r{s["flow"].get<double>(), s["temperature"].get<double>(), s["pressure"].get<double>(), {}};
    for (const auto& c : d["components"]) {
      const std::string comp = c["id"].get<std::string>();
      r.z.push_back(s["composition"].contains(comp) ? s["composition"][comp].get<double>() : 0.0);
    }
    return r;
  }
  ADD_FAILURE() << "no stream " << id;
  return {};
}

// The gas plant whose set cannot give phase entropies: its entropy options
// cleared, the vapour takes the correlation route, whose entropy
// correlations the sample does not store.
inline eostest::json gasplant_noentropy() {
  eostest::json d = gasplant();
  d["method_sets"][0]["options"]["10"] = 0;
  d["method_sets"][0]["options"]["11"] = 0;
  return d;
}

// Both binaries and the gas plant (also without entropies) written once per program, in a folder
// that is also the working directory of the tests (the debug files land
// there); a test opens one.
class VflashTest : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir, home;
  static inline std::map<std::string, std::string> dbs;
  static void SetUpTestSuite() {
    home = std::filesystem::current_path();
    dir = builtdb::temp_folder("vflash");
    for (const eostest::System* s : ufltest::systems)
      dbs[s->name] = builtdb::write(binary(*s).dump(), (dir / s->name).string());
    dbs["GASPLANT"] = builtdb::write(gasplant().dump(), (dir / "gasplant").string());
    dbs["GASPLANT-NOENTROPY"] = builtdb::write(gasplant_noentropy().dump(), (dir / "noentropy").string());
    std::filesystem::current_path(dir);
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
  }
  bool opened = false;
  void open(const std::string& name) {
    if (opened) PACLOS();
    builtdb::open(dbs[name]);
    opened = true;
  }
  void TearDown() override {
    if (opened) PACLOS();
  }
};

}  // namespace vfltest
