#include "dbbuild/components.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dbbuild/textnum.h"

namespace dbbuild {

namespace {

constexpr double kGas = 8.314471;  // kPa m3/(kmol K), the library's gas constant

// A number of the file, or missing for "-".
double value(const std::string& field, const std::string& where) {
  if (field == "-") return kDescRealMissing;
  double v = 0.0;
  if (!whole_real(field, v)) throw std::runtime_error(where + ": '" + field + "' is not a number");
  return v;
}

// Scales a value that is not missing.
double scaled(double v, double factor) { return v == kDescRealMissing ? v : v * factor; }

// The constants of one equation of state.
struct Cubic {
  double d1, d2;        // the attractive denominator (v - d1 b)(v - d2 b)
  double omegaa, omegab;
  double k0, k1, k2;    // slope of the Soave alpha function: k0 + k1 w + k2 w^2
};

Cubic cubic(const std::string& eos) {
  if (eos == "PR") return {-1.0 + std::sqrt(2.0), -1.0 - std::sqrt(2.0), 0.45724, 0.07780, 0.37464, 1.54226, -0.26992};
  if (eos == "SRK") return {0.0, -1.0, 0.42748, 0.08664, 0.480, 1.574, -0.176};
  throw std::invalid_argument("no equation of state '" + eos + "' (PR or SRK)");
}

}  // namespace

std::map<std::string, ComponentDesc> read_component_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::string, ComponentDesc> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(n);
    std::istringstream fields(line);
    std::string key, library, f[10];
    fields >> key >> library;
    for (std::string& x : f) fields >> x;
    if (f[9].empty()) throw std::runtime_error(where + ": 12 columns are expected");
    ComponentDesc c;
    c.id = key;
    if (key.size() > 16) throw std::runtime_error(where + ": key longer than 16 characters");
    if (library != "-") {
      long n = 0;
      if (!whole_integer(library, n) || n < INT32_MIN || n > INT32_MAX) {
        throw std::runtime_error(where + ": bad library number '" + library + "'");
      }
      c.library = static_cast<int32_t>(n);
    }
    c.mw = value(f[0], where);
    c.sg = value(f[1], where);
    c.tb = value(f[2], where);
    c.tc = value(f[3], where);
    c.pc = scaled(value(f[4], where), 1000.0);      // MPa -> kPa
    c.vc = scaled(value(f[5], where), 0.001);       // cm3/mol -> m3/kmol
    c.zc = value(f[6], where);
    c.omega = value(f[7], where);
    c.hform = scaled(value(f[8], where), 1000.0);   // kJ/mol -> kJ/kmol
    c.gform = scaled(value(f[9], where), 1000.0);
    if (!rows.emplace(key, c).second) throw std::runtime_error(where + ": key '" + key + "' given twice");
  }
  return rows;
}

BlockSpec eos_method_data(const std::string& eos, const std::vector<ComponentDesc>& components) {
  const Cubic k = cubic(eos);
  const std::size_t n = components.size();
  std::vector<double> sqrta, b, alpha, tc;
  for (const ComponentDesc& c : components) {
    if (c.tc <= 0.0 || c.pc <= 0.0 || c.omega == kDescRealMissing) {
      throw std::invalid_argument("component " + c.id + " lacks the critical constants of an equation of state");
    }
    sqrta.push_back(std::sqrt(k.omegaa * kGas * kGas * c.tc * c.tc / c.pc));
    b.push_back(k.omegab * kGas * c.tc / c.pc);
    alpha.insert(alpha.end(), {k.k0 + (k.k1 + k.k2 * c.omega) * c.omega, 0.0, 0.0});
    tc.push_back(c.tc);
  }
  std::vector<double> reals{k.d1, k.d2};
  for (const auto* part : {&sqrta, &b, &alpha, &tc}) reals.insert(reals.end(), part->begin(), part->end());
  const std::size_t pairs = n < 2 ? 1 : n * (n - 1) / 2;
  reals.resize(reals.size() + 3 * pairs, 0.0);
  std::vector<int32_t> ints(n, 1);
  ints.insert(ints.end(), {2, 0, 0});
  BlockSpec block;
  block.integer = {ints};
  block.real = {reals};
  return block;
}

}  // namespace dbbuild
