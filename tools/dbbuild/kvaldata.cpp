// Method data of the amine, Henry's-law and 10-psia K methods for test
// databases, with the source of each published constant.
#include "dbbuild/kvaldata.h"

#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include "dbbuild/cubicdata.h"
#include "dbbuild/dbdescentities.h"
#include "dbbuild/sourwater.h"
#include "kvalfug/spliq.h"

namespace dbbuild {

namespace {

using descjson::fail;
using descjson::member;
using descjson::json;

// Henry's-law solubilities in water at 298.15 K and their temperature
// slopes, from the recommended values of R. Sander, "Compilation of Henry's
// law constants (version 4.0) for water as solvent", Atmos. Chem. Phys. 15
// (2015) 4399-4981.
constexpr HenryGas kGases[] = {
    {"O2", 1.3e-5, 1500.0}, {"N2", 6.4e-6, 1600.0},  {"CH4", 1.4e-5, 1600.0},
    {"CO2", 3.3e-4, 2400.0}, {"H2S", 1.0e-3, 2100.0},
};
// Water at 298.15 K: 997.05 kg/m3 (IAPWS-95) over 0.018015 kg/mol.
constexpr double kWaterMolPerM3 = 997.05 / 0.018015;

// Component constants of list 1 in order.
std::vector<ComponentDesc> comps(const DbDesc& d) {
  if (!d.complists) return d.components;
  std::vector<ComponentDesc> out;
  for (const Component& c : d.list1) {
    if (c.number >= 1 && c.number <= static_cast<int32_t>(d.components.size())) {
      out.push_back(d.components[static_cast<std::size_t>(c.number - 1)]);
    } else {
      out.emplace_back();
    }
  }
  return out;
}

int position(const json& j, const std::map<std::string, int>& pos, const std::string& where) {
  const auto it = pos.find(descjson::totext(j, where, 16));
  if (it == pos.end()) fail(where, "a component id is expected");
  return it->second;
}

std::map<std::string, int> positions(const std::vector<ComponentDesc>& c, const DbDesc& d) {
  std::map<std::string, int> pos;
  for (std::size_t i = 0; i < c.size(); ++i) pos.emplace(d.complists ? d.list1[i].id : c[i].id, static_cast<int>(i + 1));
  return pos;
}

void fill(BlockDesc& b, const std::vector<int32_t>& ints, const std::vector<double>& reals) {
  b.integer.count = 1;
  b.real.count = 1;
  for (std::size_t k = 0; k < ints.size(); ++k) b.integer.values[1][static_cast<int>(k + 1)] = ints[k];
  for (std::size_t k = 0; k < reals.size(); ++k) b.real.values[1][static_cast<int>(k + 1)] = reals[k];
}

// {"water": id, "co2": id, "h2s": id, "amines": [{"id", "form", "ka": [5],
// "kb": [5]}], "switches": {"A", "B", "C"}, "q"}: the block starts with the
// Peng-Robinson data of list 1 that the method's fugacity route reads, past
// which the K-value dispatcher moves its bases to the amine data.
void amine(const json& j, const DbDesc& d, BlockDesc& b, const std::string& where) {
  const std::vector<ComponentDesc> c = comps(d);
  const auto pos = positions(c, d);
  const int nc = static_cast<int>(c.size());
  kvalfug::SpliqData a;
  for (const char* gas : {"water", "co2", "h2s"}) {
    const json* x = member(j, gas);
    const int p = x == nullptr ? 0 : position(*x, pos, where + "." + gas);
    (std::strcmp(gas, "water") == 0 ? a.water : std::strcmp(gas, "co2") == 0 ? a.co2 : a.h2s) = p;
  }
  const json* am = member(j, "amines");
  if (am == nullptr || !am->is_array() || am->empty() || am->size() > kvalfug::kSpliqMaxAmines) {
    fail(where + ".amines", "one to five amines are expected");
  }
  a.n = static_cast<int32_t>(am->size());
  a.ka.assign(5 * am->size(), 0.0);
  a.kb.assign(5 * am->size(), 0.0);
  for (std::size_t k = 0; k < am->size(); ++k) {
    const std::string at = where + ".amines[" + std::to_string(k) + "]";
    const json& e = (*am)[k];
    if (!e.is_object() || member(e, "id") == nullptr) fail(at, "an amine id is expected");
    a.pos[k] = position(*member(e, "id"), pos, at + ".id");
    if (const json* f = member(e, "form")) a.form[k] = descjson::toint(*f, at + ".form");
    if (const json* v = member(e, "ka")) descjson::realwords(*v, std::span(a.ka).subspan(5 * k, 5), at + ".ka");
    if (const json* v = member(e, "kb")) descjson::realwords(*v, std::span(a.kb).subspan(5 * k, 5), at + ".kb");
  }
  if (const json* s = member(j, "switches")) {
    if (const json* x = member(*s, "A")) a.swA = descjson::toint(*x, where + ".switches.A");
    if (const json* x = member(*s, "B")) a.swB = descjson::toint(*x, where + ".switches.B");
    if (const json* x = member(*s, "C")) a.swC = descjson::toint(*x, where + ".switches.C");
  }
  if (const json* x = member(j, "q")) a.q = descjson::toreal(*x, where + ".q");
  for (const ComponentDesc& e : c) a.mw.push_back(e.mw > 0.0 ? e.mw / 1000.0 : 0.0);
  BlockSpec front;
  try {
    front = special_liquid_front(511, c);
  } catch (const std::invalid_argument& e) {
    fail(where, e.what());
  }
  std::vector<int32_t>& ints = front.integer[0];
  std::vector<double>& reals = front.real[0];
  std::vector<int32_t> si;
  std::vector<double> sr;
  kvalfug::spliqwrite(a, nc, si, sr);
  ints.insert(ints.end(), si.begin(), si.end());
  reals.insert(reals.end(), sr.begin(), sr.end());
  fill(b, ints, reals);
}

// {"solvent": id of water, "solutes": {id: gas}}: the solutes' pair constants in water.
void henry(const json& j, const DbDesc& d, BlockDesc& b, const std::string& where) {
  const std::vector<ComponentDesc> c = comps(d);
  const auto pos = positions(c, d);
  const int nc = static_cast<int>(c.size());
  const json* w = member(j, "solvent");
  const json* s = member(j, "solutes");
  if (w == nullptr || s == nullptr || !s->is_object()) fail(where, "a solvent and an object of solutes are expected");
  const int pw = position(*w, pos, where + ".solvent");
  std::vector<int32_t> flags(static_cast<std::size_t>(nc), 0), keys;
  std::vector<double> coef;
  for (const auto& [id, gas] : s->items()) {
    const int p = position(json(id), pos, where + ".solutes");
    const HenryGas* g = henry_gas(descjson::totext(gas, where + ".solutes." + id, 8));
    if (g == nullptr) fail(where + ".solutes." + id, "a gas the builder knows (O2, N2, CH4, CO2, H2S) is expected");
    flags[static_cast<std::size_t>(p - 1)] = 1;
    keys.push_back(10000 * p + pw);
    const std::array<double, 4> k = henry_water_coefficients(*g);
    coef.insert(coef.end(), k.begin(), k.end());
  }
  std::vector<int32_t> ints{static_cast<int32_t>(keys.size())};
  ints.insert(ints.end(), flags.begin(), flags.end());
  ints.insert(ints.end(), keys.begin(), keys.end());
  fill(b, ints, coef);
}

// {"types": {id: type}, "shape": {id: D0}}: types (0 where not given) and the
// sections D0, Tc, Pc (kPa) and the normal boiling point from the components.
void k10psi(const json& j, const DbDesc& d, BlockDesc& b, const std::string& where) {
  const std::vector<ComponentDesc> c = comps(d);
  const auto pos = positions(c, d);
  const std::size_t nc = c.size();
  std::vector<int32_t> types(nc, 0);
  std::vector<double> D(4 * nc, 0.0);
  if (const json* t = member(j, "types")) {
    for (const auto& [id, v] : t->items()) {
      types[static_cast<std::size_t>(position(json(id), pos, where + ".types") - 1)] = descjson::toint(v, where + ".types." + id);
    }
  }
  if (const json* t = member(j, "shape")) {
    for (const auto& [id, v] : t->items()) {
      D[static_cast<std::size_t>(position(json(id), pos, where + ".shape") - 1)] = descjson::toreal(v, where + ".shape." + id);
    }
  }
  for (std::size_t i = 0; i < nc; ++i) {
    D[nc + i] = c[i].tc;
    D[2 * nc + i] = c[i].pc;
    D[3 * nc + i] = c[i].tb;
  }
  fill(b, types, D);
}

}  // namespace

const HenryGas* henry_gas(const std::string& name) {
  for (const HenryGas& g : kGases) {
    if (name == g.name) return &g;
  }
  return nullptr;
}

std::array<double, 4> henry_water_coefficients(const HenryGas& g) {
  // H = (water mol/m3)/Hcp Pa at 298.15 K, in kPa, and ln H falls with 1/T by the slope.
  const double h298 = kWaterMolPerM3 / g.hcp / 1000.0;
  return {std::log(h298) + g.slope / 298.15, -g.slope, 0.0, 0.0};
}

bool kvaldata_desc(const json& md, const DbDesc& d, BlockDesc& block, const std::string& where) {
  if (const json* x = member(md, "amine")) {
    amine(*x, d, block, where + ".amine");
  } else if (const json* x = member(md, "henry")) {
    henry(*x, d, block, where + ".henry");
  } else if (const json* x = member(md, "k10psi")) {
    k10psi(*x, d, block, where + ".k10psi");
  } else {
    return false;
  }
  return true;
}

}  // namespace dbbuild
