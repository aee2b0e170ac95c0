// The states of a sample's streams by the library's own flash, and the
// energy results of its units (see plantstates.h).
#include "plantstates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "mevlon511.h"
#include "propmethods/methsets.h"
#include "streamprops/kinvisc.h"

namespace samplestates {

namespace {

using json = nlohmann::ordered_json;
using Vec = std::vector<double>;

// Ten significant digits: what the description keeps of a computed value.
double kept(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return std::stod(text);
}

// A VFLASH answer in the description's units (K, kPa, kJ/kmol, kJ/(kmol K)).
struct Flash {
  double t = 0.0, p = 0.0;
  std::array<double, 3> h{}, s{}, f{};  // vapour, liquid, free water
  std::array<Vec, 3> c;
  double enthalpy() const { return f[0] * h[0] + f[1] * h[1] + f[2] * h[2]; }
  double entropy() const { return f[0] * s[0] + f[1] * s[1] + f[2] * s[2]; }
};

// VFLASH types: at T and P; at the enthalpy and P; at the entropy and P.
constexpr int kTp = 1, kPh = 3, kPs = 9;

Flash flash(const std::string& id, int type, double t, double p, const Vec& z, double h = 0.0, double s = 0.0) {
  Vec comp = z;
  Flash o;
  for (Vec& c : o.c) c.assign(z.size(), 0.0);
  const int debug = 0, nc = static_cast<int>(z.size()), esti = 0, maxit = 200;
  const double pin = p * 1000.0, hin = h * 1000.0, sin = s * 1000.0, vf = 0.0, hmin = 0.0, hmax = 0.0, tol = 1e-7;
  int ierr = 0;
  VFLASH(&debug, id.data(), static_cast<int>(id.size()), &t, &pin, &vf, &hin, &sin, comp.data(), &type, &nc, &esti,
         &hmin, &hmax, &maxit, &tol, &o.t, &o.p, &o.h[0], &o.h[1], &o.h[2], &o.s[0], &o.s[1], &o.s[2], &o.f[0],
         &o.f[1], &o.f[2], o.c[0].data(), o.c[1].data(), o.c[2].data(), &ierr);
  if (ierr != 0) {
    throw std::runtime_error("stream " + id + ": VFLASH type " + std::to_string(type) + " answers " +
                             std::to_string(ierr));
  }
  o.p /= 1000.0;
  for (int k = 0; k < 3; ++k) o.h[k] /= 1000.0, o.s[k] /= 1000.0;
  return o;
}

// The heat capacity (kJ/(kmol K)) and compressibility factor of a
// composition taken as the phase (1 vapour, 2 liquid).
std::pair<double, double> phaseprops(const std::string& id, double t, double p, Vec z, int phase) {
  std::array<double, 9> props{};
  const int debug = 0, nc = static_cast<int>(z.size()), nprops = 9;
  const double pin = p * 1000.0;
  int ierr = 0;
  VPROPS(&debug, id.data(), static_cast<int>(id.size()), &t, &pin, z.data(), &phase, &nc, &nprops, props.data(),
         &ierr);
  // The transport properties (-13) are no part of the state.
  if (ierr != 0 && ierr != -13) {
    throw std::runtime_error("stream " + id + ": VPROPS phase " + std::to_string(phase) + " answers " +
                             std::to_string(ierr));
  }
  return {props[5] / 1000.0, props[6]};
}

// The kinematic viscosity (mm2/s) of a hydrocarbon liquid at t by the
// kinematic-viscosity data of the method set (generic special property 1),
// as the simulator stores it in the stream record; none (false) when the set
// has no such data.
bool kinvisc(int set, double t, const Vec& x, double& nu) {
  propmethods::selectset(set);
  return streamprops::SPKINVISC(t, x, static_cast<int32_t>(x.size()), nu) == 0 && nu > 0.0;
}

class Plant {
 public:
  explicit Plant(json& desc) : desc_(desc) {
    for (const json& c : desc["components"]) ids_.push_back(c.is_string() ? c.get<std::string>() : c["id"].get<std::string>());
    for (json& s : desc["cases"][0]["streams"]) {
      if (s.is_object() && s.contains("temperature") && s.contains("pressure") && s.contains("composition")) {
        streams_[s["id"].get<std::string>()] = &s;
      }
    }
  }

  void solve() {
    for (auto& [id, s] : streams_) state(id);
    for (int pass = 0; pass < 20; ++pass) {
      moved_ = 0.0;
      for (json& u : desc_["cases"][0]["units"]) unit(u);
      if (moved_ < 1e-6) return;
    }
    throw std::runtime_error("the outlet temperatures of the units do not settle");
  }

 private:
  json& stream(const std::string& id) {
    const auto it = streams_.find(id);
    if (it == streams_.end()) throw std::runtime_error("no stream " + id + " with a state");
    return *it->second;
  }
  static std::string streamid(const json& entry) {
    return entry.is_string() ? entry.get<std::string>() : entry["stream"].get<std::string>();
  }
  Vec composition(const json& s) const {
    const json& c = s["composition"];
    Vec z(ids_.size(), 0.0);
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      if (c.is_array() && i < c.size()) z[i] = c[i].get<double>();
      if (c.is_object() && c.contains(ids_[i])) z[i] = c[ids_[i]].get<double>();
    }
    return z;
  }
  json byid(const Vec& x) const {
    json out = json::object();
    for (std::size_t i = 0; i < ids_.size(); ++i) out[ids_[i]] = kept(x[i]);
    return out;
  }

  // The stream's state at its temperature and pressure.
  void state(const std::string& id) {
    json& s = stream(id);
    const double t = s["temperature"].get<double>(), p = s["pressure"].get<double>();
    const Vec z = composition(s);
    const Flash o = flash(id, kTp, t, p, z);
    struct Phase {
      const char* name;  // key prefix
      const char* comp;  // key of its composition, none for free water
      int k;
    };
    const Phase phases[] = {{"vapour", "vapour", 0}, {"liquid", "liquid", 1}, {"water", nullptr, 2}};
    s["enthalpy"] = kept(o.enthalpy());
    s["entropy"] = kept(o.entropy());
    for (const Phase& ph : phases) {
      const std::string n = ph.name;
      s[n + "_fraction"] = kept(o.f[ph.k]);
      if (o.f[ph.k] > 0.0) {
        s[n + "_enthalpy"] = kept(o.h[ph.k]);
        // The stream record keeps no entropy of the free water.
        if (ph.comp != nullptr) s[n + "_entropy"] = kept(o.s[ph.k]);
      } else {
        for (const char* key : {"_enthalpy", "_entropy", "_cp", "_z"}) s.erase(n + key);
      }
      if (ph.comp == nullptr) {
        // The free water's heat capacity, which the liquid's Cp mixes in:
        // its composition taken as a liquid.
        if (o.f[ph.k] > 0.0) s[n + "_cp"] = kept(phaseprops(id, t, p, o.c[ph.k], 2).first);
        continue;
      }
      if (o.f[ph.k] > 0.0) {
        const auto [cp, zf] = phaseprops(id, t, p, o.c[ph.k], ph.k + 1);
        s[n + "_cp"] = kept(cp);
        s[n + "_z"] = kept(zf);
        s[ph.comp] = byid(o.c[ph.k]);
      } else {
        s.erase(ph.comp);
      }
    }
    // Real word 45 of the record: the liquid's kinematic viscosity.
    double nu = 0.0;
    if (s.contains("reals")) s["reals"].erase("45");
    if (o.f[1] > 0.0 && kinvisc(s.value("method_set", 1), t, o.c[1], nu)) s["reals"]["45"] = kept(nu);
    if (s.contains("reals") && s["reals"].empty()) s.erase("reals");
    enthalpy_[id] = o.enthalpy();
    entropy_[id] = o.entropy();
  }

  double flow(const std::string& id) { return stream(id)["flow"].get<double>(); }
  double temperature(const std::string& id) { return stream(id)["temperature"].get<double>(); }
  double pressure(const std::string& id) { return stream(id)["pressure"].get<double>(); }
  // Enthalpy flow (kJ/h) of a list of streams.
  double hflow(const json& list) {
    double q = 0.0;
    for (const json& e : list) {
      const std::string id = streamid(e);
      if (streams_.count(id)) q += flow(id) * enthalpy_.at(id);
    }
    return q;
  }
  // Moves the stream to the temperature at which it has the molar enthalpy
  // h (or the entropy s) at its pressure, and returns its new state's
  // enthalpy.
  double settle(const std::string& id, int type, double value) {
    json& s = stream(id);
    const double t = temperature(id);
    const Flash o = type == kPh ? flash(id, kPh, t, pressure(id), composition(s), value)
                                : flash(id, kPs, t, pressure(id), composition(s), 0.0, value);
    const double tnew = kept(o.t);
    moved_ = std::max(moved_, std::fabs(tnew - t));
    s["temperature"] = tnew;
    state(id);
    return enthalpy_.at(id);
  }
  static json& at(json& u, const char* sector) { return u["data"]["at"][sector]; }
  static double word(json& u, const char* sector, int k) { return at(u, sector)[std::to_string(k)].get<double>(); }
  static void set(json& u, const char* sector, int k, double v) { at(u, sector)[std::to_string(k)] = kept(v); }

  // A machine: its isentropic work from the feed's entropy at the outlet
  // pressure (the isentropic stream, when the unit names one, moved to that
  // state) and its
  // outlet at the feed's enthalpy plus the actual work; returns the
  // isentropic and the actual work (kJ/h, positive taken in).
  std::pair<double, double> machine(const std::string& in, const std::string& out, const std::string& isen,
                                    double eff, bool expander) {
    const double f = flow(in), hin = enthalpy_.at(in);
    const double hisen =
        isen.empty() ? flash(out, kPs, temperature(out), pressure(out), composition(stream(out)), 0.0, entropy_.at(in))
                           .enthalpy()
                     : settle(isen, kPs, entropy_.at(in));
    const double theo = f * (hisen - hin);
    const double work = expander ? theo * eff : theo / eff;
    settle(out, kPh, hin + work / f);
    return {theo, work};
  }

  // An exchanger: feeds and products paired in order, the hotter feed's side
  // hot. The hot outlet keeps its temperature; the cold outlet takes the hot
  // side's duty. Returns the duty and the end differences (hot in - cold
  // out, hot out - cold in).
  struct Exchange {
    double duty, d1, d2;
    double lmtd() const { return std::fabs(d1 - d2) < 1e-9 ? d1 : (d1 - d2) / std::log(d1 / d2); }
  };
  Exchange exchange(json& u) {
    std::string hin = streamid(u["feeds"][0]), cin = streamid(u["feeds"][1]);
    std::string hout = streamid(u["products"][0]), cout = streamid(u["products"][1]);
    if (temperature(cin) > temperature(hin)) std::swap(hin, cin), std::swap(hout, cout);
    const double q = flow(hin) * (enthalpy_.at(hin) - enthalpy_.at(hout));
    settle(cout, kPh, enthalpy_.at(cin) + q / flow(cin));
    return {q, temperature(hin) - temperature(cout), temperature(hout) - temperature(cin)};
  }

  void unit(json& u) {
    // A unit without both stream lists is of no kind solved here.
    if (!u.contains("feeds") || !u.contains("products")) return;
    const int type = u["type"].get<int>();
    const json& feeds = u["feeds"];
    const json& products = u["products"];
    const auto first = [](const json& list) { return streamid(list[0]); };
    switch (type) {
      case 10001:  // flash drum: its duty
        set(u, "R109", 12, hflow(products) - hflow(feeds));
        break;
      case 10004:  // valve: isenthalpic
        settle(first(products), kPh, enthalpy_.at(first(feeds)));
        set(u, "R89", 2, temperature(first(products)));
        break;
      case 10005: {  // compressor
        const auto [theo, work] =
            machine(first(feeds), first(products), at(u, "I119")["9"].get<std::string>(), word(u, "R181", 32), false);
        set(u, "R181", 42, theo);
        set(u, "R181", 46, work);
        set(u, "R181", 44, work * word(u, "R181", 34));
        set(u, "R181", 14, temperature(first(products)));
        break;
      }
      case 10006: {  // expander: work given off
        const auto [theo, work] =
            machine(first(feeds), first(products), at(u, "I86")["5"].get<std::string>(), word(u, "R92", 18), true);
        set(u, "R92", 20, -theo);
        set(u, "R92", 22, -work);
        set(u, "R92", 24, temperature(first(products)));
        break;
      }
      case 10007: {  // pump: no isentropic stream of its own
        set(u, "R91", 14, machine(first(feeds), first(products), "", word(u, "R91", 2), false).second);
        set(u, "R91", 18, temperature(first(products)));
        break;
      }
      case 10012:  // line: its heat, and its inlet temperature
        set(u, "R94", 45, hflow(products) - hflow(feeds));
        set(u, "R94", 13, temperature(first(feeds)));
        break;
      case 20001: {  // exchanger
        const Exchange e = exchange(u);
        const double mtd = e.lmtd() * word(u, "R112", 38);
        set(u, "R112", 2, e.duty);
        set(u, "R112", 16, temperature(streamid(products[1])));
        set(u, "R112", 40, mtd);
        set(u, "R112", 30, e.duty / mtd);
        set(u, "R112", 34, e.duty / mtd / word(u, "R112", 32));
        break;
      }
      case 20002: {  // multi-stream exchanger of two streams
        const Exchange e = exchange(u);
        set(u, "R121", 1, e.duty);
        set(u, "R126", 1, -e.duty);
        set(u, "R126", 2, e.duty);
        set(u, "R124", 2, temperature(streamid(products[1])));
        set(u, "R121", 3, e.lmtd());
        set(u, "R121", 4, e.duty / e.lmtd());
        set(u, "R121", 5, std::min(e.d1, e.d2));
        break;
      }
      case 20003: {  // rigorous exchanger: the hot side in the shell
        const Exchange e = exchange(u);
        const double mtd = e.lmtd() * word(u, "R124", 8), ua = e.duty / mtd;
        set(u, "R124", 34, e.duty);
        set(u, "R124", 72, temperature(streamid(products[1])));
        set(u, "R124", 11, mtd);
        set(u, "R124", 28, ua);
        set(u, "R124", 14, ua / word(u, "R124", 18));
        set(u, "R124", 17, e.duty / (word(u, "R124", 2) * mtd));
        break;
      }
      case 120001:  // column: the reboiler closes the balance
        set(u, "R858", 2, hflow(products) - hflow(feeds) - word(u, "R858", 1));
        break;
      default:
        break;
    }
  }

  json& desc_;
  std::vector<std::string> ids_;
  std::map<std::string, json*> streams_;
  std::map<std::string, double> enthalpy_, entropy_;
  double moved_ = 0.0;
};

}  // namespace

void solve(json& desc) { Plant(desc).solve(); }

}  // namespace samplestates
