// The stored method data of the cubic equations of state that the builder
// derives from a problem's component constants: the equation (Peng and
// Robinson 1976 or Soave 1972), the pair-data layout of the method code and
// the binary interaction parameters k_ij (given, or read from the published
// table data/cubic_kij.tsv).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dbbuild/entities.h"

namespace dbbuild {

struct ComponentDesc;  // dbdesc.h

struct CubicSpec {
  std::string eos;                          // "PR" or "SRK"
  int32_t code = 0;                         // method code: the layout of the pair data (0: cubic_code)
  double omegaa = 0.0, omegab = 0.0;        // 0: those of the equation's critical point
  std::map<std::pair<int, int>, double> kij;  // (m, n), m < n from 1: constant k_ij
  std::vector<int32_t> designated;          // code 122: the designated (associating) components
};

// Omega_a = a Pc/(R Tc)^2 and Omega_b = b Pc/(R Tc) of the cubic
// P = R T/(v - b) - a/((v - d1 b)(v - d2 b)) at its critical point, where
// the cubic in Z has the triple root Zc = (1 + Omega_b (1 + d1 + d2))/3:
// Peng-Robinson 0.457235528921382 and 0.0777960739038885, Soave-Redlich-
// Kwong 1/(9 (2^(1/3) - 1)) and (2^(1/3) - 1)/3. Throws
// std::invalid_argument for constants whose cubic has no critical point
// with Omega_b in (0, 1/3].
struct CubicCritical {
  double omegaa, omegab;
};
CubicCritical cubic_critical(double d1, double d2);

// The method code of a spec: its own, or the equation's quadratic-rule code
// (102 for "PR", 101 for "SRK") when it gives none.
int32_t cubic_code(const CubicSpec& spec);

// The published k_ij of one equation by the pair of component keys (in file
// order and reversed): the rows of data/cubic_kij.tsv (eos, key_i, key_j,
// cas_i, cas_j, kij, ...). Throws std::runtime_error for a file that cannot
// be read or a row that does not parse.
std::map<std::pair<std::string, std::string>, double> read_kij_file(const std::string& path, const std::string& eos);

// The method-data block: INTEGER sector 1 the alpha form code of each
// component (1, the Soave form with the equation's own slope), the three
// cache words (mode 2, not valid, level 0) and for code 122 the count and
// numbers of the designated components (twice); REAL sector 1 d1 and d2, the
// square roots of the critical attraction parameters, the co-volumes, three
// alpha parameters per component (the slope, 0, 0), the critical
// temperatures and the pair data of the code: a, b, c (101, 102, 108, 124)
// or a, a', b, b', c, c' (111, 114) and e, f (116, 117, 121, 122, 502, 503,
// 510 to 512) in vectors of n(n-1)/2 pairs (at least 1), a = a' = k_ij,
// b = c = 0, e = f = 1; code 124 adds 4n zeros and n zero volume shifts. Components need their
// critical temperature, pressure and acentric factor; throws
// std::invalid_argument otherwise, or for another equation or code.
BlockSpec cubic_method_data(const CubicSpec& spec, const std::vector<ComponentDesc>& components);

// The front of the stored K-method block of a method (sour-water 510 and
// 503, amine 511) whose other components take their fugacities from a cubic
// equation of state: the Peng-Robinson data of the components given
// (cubic_method_data, pair data in the layout of the method code, k_ij = 0),
// the alpha form codes, then d1, d2 and the component and pair data, the
// real words padded with zeros up to where the K-value dispatcher's base
// shift places the method's own data. Throws std::invalid_argument for no
// component, a component without the critical constants of the equation,
// or another method code.
BlockSpec special_liquid_front(int method, const std::vector<ComponentDesc>& components);

}  // namespace dbbuild
