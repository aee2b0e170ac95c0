/*
 * Turns critical constants and interaction coefficients into the stored data of cubic
 * equation-of-state methods. The equation's name selects its denominator and alpha constants, and
 * cubic_critical solves for the matching critical factors; cubic_method_data then lays out
 * component values, pair data and integer words as the method code requires. special_liquid_front
 * takes that block for a few liquid methods and fits it to the lengths the K-value dispatcher
 * uses. The k_ij file is keyed by component names but the block wants component numbers, so a
 * caller has to translate between them.
 */
#include "dbbuild/cubicdata.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dbbuild/dbdesc.h"
#include "dbbuild/textnum.h"
#include "kvalfug/swlayout.h"

namespace dbbuild {

namespace {

constexpr double kGas = 8.314471;  // kPa m3/(kmol K), the library's gas constant

// The constants of one equation of state.
struct Cubic {
  double d1, d2;        // the attractive denominator (v - d1 b)(v - d2 b)
  double omegaa, omegab;
  double k0, k1, k2;    // slope of the Soave alpha function: k0 + k1 w + k2 w^2
};

Cubic cubic(const std::string& eos) {
  Cubic c;
  if (eos == "PR") {
    // These roots make the denominator v^2 + 2 b v - b^2; those of SRK below make it v (v + b).
    // The two zeros are placeholders that cubic_critical's results replace.
    c = {-1.0 + std::sqrt(2.0), -1.0 - std::sqrt(2.0), 0.0, 0.0, 0.37464, 1.54226, -0.26992};
  } else if (eos == "SRK") {
    c = {0.0, -1.0, 0.0, 0.0, 0.480, 1.574, -0.176};
  } else {
    throw std::invalid_argument("no equation of state '" + eos + "' (PR or SRK)");
  }
  const CubicCritical k = cubic_critical(c.d1, c.d2);
  c.omegaa = k.omegaa;
  c.omegab = k.omegab;
  return c;
}

// Kinds of pair data per code: 3 (a, b, c), 6 (and the primed kinds), 8 (and e, f).
int kinds(int32_t code) {
  switch (code) {
    case 101: case 102: case 108: case 124: return 3;
    case 111: case 114: return 6;
    case 116: case 117: case 121: case 122: case 502: case 503: case 510: case 511: case 512: return 8;
    default: throw std::invalid_argument("no cubic method code " + std::to_string(code));
  }
}

}  // namespace

int32_t cubic_code(const CubicSpec& spec) {
  // An explicit code wins. Any name other than PR maps to 101 here; an unknown name is refused by
  // cubic().
  if (spec.code != 0) return spec.code;
  return spec.eos == "PR" ? 102 : 101;
}

// At the critical point the cubic in Z has a triple root Zc, and matching its coefficients gives
// the three expressions below: the Z^2 term gives Zc, the Z term omegaa, and the constant term is
// the residual to bring to zero. With d1 = d2 = 0 the solution is b = 1/8, Zc = 3/8 and omegaa =
// 27/64.
CubicCritical cubic_critical(double d1, double d2) {
  const double s = d1 + d2, p = d1 * d2;
  auto zc = [&](double b) { return (1.0 + b * (1.0 + s)) / 3.0; };
  auto omegaa = [&](double b) { return 3.0 * zc(b) * zc(b) - s * b - (s + p) * b * b; };
  auto residual = [&](double b) { return b * (omegaa(b) + p * b * (1.0 + b)) - zc(b) * zc(b) * zc(b); };
  // residual(0) = -1/27; the bisection keeps the sign change to the last bit.
  double lo = 0.0, hi = 1.0 / 3.0;
  // The residual is negative at 0, so a positive one at 1/3 guarantees a root between the ends.
  if (!(residual(hi) > 0.0)) throw std::invalid_argument("the constants d1, d2 give the cubic no critical point");
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    // The midpoint rounds onto an end once lo and hi are neighbouring doubles; this ends the loop
    // well before 200 rounds.
    if (mid <= lo || mid >= hi) break;
    (residual(mid) > 0.0 ? hi : lo) = mid;
  }
  const double b = std::fabs(residual(lo)) <= std::fabs(residual(hi)) ? lo : hi;
  return {omegaa(b), b};
}

std::map<std::pair<std::string, std::string>, double> read_kij_file(const std::string& path, const std::string& eos) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::pair<std::string, std::string>, double> rows;
  std::string line;
  bool header = true;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    // The first line that is neither blank nor a comment is skipped unread, so a file without
    // column names would lose its first row.
    if (header) {  // the column names
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string e, ki, kj, cas1, cas2, value;
    if (!std::getline(fields, e, '\t') || !std::getline(fields, ki, '\t') || !std::getline(fields, kj, '\t') ||
        !std::getline(fields, cas1, '\t') || !std::getline(fields, cas2, '\t') || !std::getline(fields, value, '\t')) {
      throw std::runtime_error(path + ":" + std::to_string(n) + ": too few columns");
    }
    double v = 0.0;
    // Checked before the equation is compared, so a bad number in a row of another equation also
    // stops the reading.
    if (!whole_real(value, v)) {
      throw std::runtime_error(path + ":" + std::to_string(n) + ": '" + value + "' is not a number");
    }
    if (e != eos) continue;
    // Stored both ways round so a lookup needs no fixed order. A later row for the same pair
    // replaces an earlier one.
    rows[{ki, kj}] = v;
    rows[{kj, ki}] = v;
  }
  return rows;
}

BlockSpec cubic_method_data(const CubicSpec& spec, const std::vector<ComponentDesc>& components) {
  Cubic k = cubic(spec.eos);
  // Only positive values override the solved factors; zero or less keeps them.
  if (spec.omegaa > 0.0) k.omegaa = spec.omegaa;
  if (spec.omegab > 0.0) k.omegab = spec.omegab;
  const int nk = kinds(cubic_code(spec));
  const std::size_t n = components.size();
  std::vector<double> sqrta, b, alpha, tc;
  for (const ComponentDesc& c : components) {
    // The acentric factor may be zero or negative, so it is compared with the missing marker and
    // not with zero.
    if (c.tc <= 0.0 || c.pc <= 0.0 || c.omega == kDescRealMissing) {
      throw std::invalid_argument("component " + c.id + " lacks the critical constants of an equation of state");
    }
    sqrta.push_back(std::sqrt(k.omegaa * kGas * kGas * c.tc * c.tc / c.pc));
    b.push_back(k.omegab * kGas * c.tc / c.pc);
    // Three words per component, the slope and two zeros. For PR and w = 0.1 the slope is about
    // 0.5262.
    alpha.insert(alpha.end(), {k.k0 + (k.k1 + k.k2 * c.omega) * c.omega, 0.0, 0.0});
    tc.push_back(c.tc);
  }
  std::vector<double> reals{k.d1, k.d2};
  for (const auto* part : {&sqrta, &b, &alpha, &tc}) reals.insert(reals.end(), part->begin(), part->end());
  // With fewer than two components one pair slot is still stored for each kind.
  const std::size_t nb = n < 2 ? 1 : n * (n - 1) / 2;
  std::vector<double> kij(nb, 0.0);
  for (const auto& [pair, value] : spec.kij) {
    const auto [m, q] = pair;
    if (m < 1 || q <= m || q > static_cast<int>(n)) throw std::invalid_argument("no component pair for a k_ij");
    // Pairs run (1,2), (1,3), (2,3), (1,4) and so on with the smaller number first, so (2,3) has
    // index 2.
    kij[static_cast<std::size_t>((q - 1) * (q - 2) / 2 + m - 1)] = value;
  }
  // Kinds in storage order; a (and a') carry k_ij, e and f are 1.
  const std::vector<int> order = nk == 3 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3};
  // Six kinds use just the first six items of the longer order, which end before the ones.
  for (int kind = 0; kind < nk; ++kind) {
    const int what = order[static_cast<std::size_t>(kind)];
    for (std::size_t p = 0; p < nb; ++p) reals.push_back(what == 0 ? kij[p] : what == 3 ? 1.0 : 0.0);
  }
  if (cubic_code(spec) == 124) reals.resize(reals.size() + 5 * n, 0.0);
  std::vector<int32_t> ints(n, 1);
  ints.insert(ints.end(), {2, 0, 0});
  // Code 122 stores the count once and the list twice: components 1 and 3 give 2, 1, 3, 1, 3.
  if (cubic_code(spec) == 122) {
    for (int round = 0; round < 2; ++round) {
      if (round == 0) ints.push_back(static_cast<int32_t>(spec.designated.size()));
      ints.insert(ints.end(), spec.designated.begin(), spec.designated.end());
    }
  } else if (!spec.designated.empty()) {
    throw std::invalid_argument("designated components belong to code 122");
  }
  BlockSpec block;
  block.integer = {ints};
  block.real = {reals};
  return block;
}

BlockSpec special_liquid_front(int method, const std::vector<ComponentDesc>& components) {
  if (method != 503 && method != 510 && method != 511) {
    throw std::invalid_argument("a sour-water or amine method (503, 510, 511) is expected");
  }
  if (components.empty()) throw std::invalid_argument("no component for the equation of state");
  const int ncv = static_cast<int>(components.size());
  CubicSpec eos;
  eos.eos = "PR";
  eos.code = method;
  const BlockSpec cubic = cubic_method_data(eos, components);
  // What the method's fugacity route reads: the form codes (its temperature
  // cache words are not read for these methods) and d1, d2, six words a
  // component and the pair data (a single component's one pair vector holds
  // no pair), which end NC words before the method's own data.
  const auto n = static_cast<std::size_t>(ncv);
  const auto ints = static_cast<std::size_t>(kvalfug::swintshift(ncv));
  const auto shift = static_cast<std::size_t>(kvalfug::swrealshift(ncv));
  // This counts real pairs, without the spare slot of cubic_method_data. Two components give 22
  // words; one gives 8, though the block holds 16.
  const std::size_t reals = 2 + 6 * n + static_cast<std::size_t>(kinds(method)) * (n * (n - 1) / 2);
  // The lengths must be checked before the copies below, which would otherwise run past the
  // vectors. Having reals <= shift also means the later resize only adds zeros and cuts nothing
  // off.
  if (cubic.integer.size() != 1 || cubic.real.size() != 1 || cubic.integer[0].size() < ints ||
      cubic.real[0].size() < reals || reals > shift) {
    throw std::invalid_argument("the cubic data do not fit the K-value dispatcher's base shift");
  }
  const std::vector<int32_t>& ci = cubic.integer[0];
  const std::vector<double>& cr = cubic.real[0];
  BlockSpec front;
  front.integer = {std::vector<int32_t>(ci.begin(), ci.begin() + static_cast<std::ptrdiff_t>(ints))};
  front.real = {std::vector<double>(cr.begin(), cr.begin() + static_cast<std::ptrdiff_t>(reals))};
  front.real[0].resize(shift, 0.0);
  return front;
}

}  // namespace dbbuild
