// The stored method data of the generalized corresponding-states enthalpy
// methods (codes 201, 215 to 218), the Chao-Seader enthalpy route (202) and
// the Chao-Seader and Grayson-Streed K-values (103, 104, 118, 119, 120),
// derived from the component constants and the solubility parameters and
// liquid volumes the description gives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dbbuild/entities.h"
#include "dbbuild/pairvirialdata.h"

namespace dbbuild {

struct ComponentDesc;  // dbdesc.h

// True for the codes this file writes.
bool is_cs_code(int32_t code);

// The block of m.code for the components (their tc K, pc kPa, omega, vc
// m3/kmol, zc, tb K, sg); m.a the solubility parameters ((cal/cm3)^0.5),
// m.b the liquid molar volumes (m3/kmol), m.eta the liquid-correlation type
// words (as reals; 310 when not given) of the codes 202 and 103 to 120.
//   201, 215 to 218: REAL sector 1 six blocks of n: Tc, Pc, w, then 216 Vc,
//     Zc, Vc^(1/3); 201 sqrt(Pc), (Tc/Pc)^(1/3); 218 sqrt(Tc), Vc^(1/3).
//   202: INTEGER sector 1 k = 6 n, then the type words; REAL sector 1 the
//     code-217 block (k values), delta, V, the Watson factor (1.8 Tb)^(1/3)/SG,
//     SG and Tb.
//   103, 104, 118 to 120: REAL sector 1 the square roots
//     of the Redlich-Kwong critical attraction parameters, the co-volumes,
//     w, Tc, Pc, V, delta and delta again; INTEGER sector 1 the type words.
// Throws std::invalid_argument for lists of the wrong length or a missing
// constant.
BlockSpec cs_method_data(const PairVirialDesc& m, const std::vector<ComponentDesc>& comps);

}  // namespace dbbuild
