// Method data of the hard-sphere-chain methods from the published SAFT
// segment parameters, or from parameters given in the description.
#include "dbbuild/hscdata.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace dbbuild {

namespace {

// Used in the conversion of a segment volume to a diameter; the given-parameter codes do without
// it.
constexpr double kTau = 0.74048;
constexpr double kAvogadro = 6.02214076e23;

// m, v00, u0/k and e/k of the HR-SAFT row of key.
std::vector<double> saft_row(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
    // model key name cas m v00 sigma u0 e ...
    if (f.size() > 8 && f[0] == "HR-SAFT" && f[1] == key) {
      // The size test above covers cell 8, the last one read here, so a short row is skipped
      // rather than read past its end. The first matching row wins, and std::stod throws
      // std::invalid_argument for a cell that does not start with a number.
      return {std::stod(f[4]), std::stod(f[5]), std::stod(f[7]), std::stod(f[8])};
    }
  }
  throw std::invalid_argument("component key " + key + " is not in " + path);
}

}  // namespace

BlockSpec hsc_method_data(const PairVirialDesc& m, std::size_t n, const std::string& dir) {
  const std::size_t np = n * (n + 1) / 2;
  std::vector<double> eps(n), sigma(n), seg(n), c(n);
  if (m.code == 125 || m.code == 127) {
    if (m.keys.size() != n) throw std::invalid_argument("keys: one table key per component is expected");
    for (std::size_t i = 0; i < n; ++i) {
      const std::vector<double> r = saft_row(dir + "/saft.tsv", m.keys[i]);
      seg[i] = r[0];
      // Solves v00 = (pi NA/(6 tau)) sigma^3 for sigma. The factor 1e24 turns cm3 into cubic
      // angstroms, so v00 is taken in cm3/mol: 12 gives cbrt(28.18), about 3.04 A.
      sigma[i] = std::cbrt(6.0 * kTau * r[1] * 1e24 / (std::numbers::pi * kAvogadro));
      eps[i] = r[2];
      c[i] = r[3];
    }
  } else {
    if (m.a.size() != n || m.b.size() != n || m.eta.size() != n) {
      throw std::invalid_argument("a, b, eta: one value per component is expected");
    }
    eps = m.a;
    sigma = m.b;
    seg = m.eta;
  }
  std::vector<double> r(2 * np, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      // Zero-based place of pair (i, j), j <= i: with n = 3, pair (2, 1) lands at 3 + 1 = 4 of NP
      // = 6.
      const std::size_t p = i * (i + 1) / 2 + j;
      r[p] = std::sqrt(eps[i] * eps[j]);
      // Diameters of 3 and 5 A have the mean 4 A and are stored as 1.
      r[np + p] = 0.5 * (sigma[i] + sigma[j]) / 4.0;
    }
  }
  r.insert(r.end(), seg.begin(), seg.end());
  // With n = 2 the sector holds 3 + 3 + 2 + 2 = 10 values for these codes and 8 for the others.
  if (m.code == 125 || m.code == 127) r.insert(r.end(), c.begin(), c.end());
  BlockSpec block;
  block.integer = {{0, 0}};
  block.real = {r};
  return block;
}

}  // namespace dbbuild
