// Liquid-density method data for test databases: the published
// characteristic volumes and fitted acentric factors of the corresponding-
// states liquid density, and the stored blocks of the correlation methods.
#pragma once

#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/entities.h"

namespace dbbuild {

// Characteristic volume V* (m3/kmol) and fitted acentric factor of a
// component key ("C3", "NC5", ...); false when the table has no entry.
bool costald_constants(const std::string& key, double& vstar, double& omegas);

// The stored block of liquid-density method 302, 303 or 305 for the
// components in order (keys: their library keys, one per component). REAL
// sector 1 holds per-component vectors: 302 ZRA, TC, PC; 305 ZRA, TC, PC,
// VC; 303 the fitted acentric factor, V*, TC. ZRA is the component's
// critical compressibility factor (the Rackett equation in its original
// form). Throws std::invalid_argument for another method, a key count that
// differs from the components, a key without characteristic volume (303) or
// a missing constant.
BlockSpec liqdens_method_data(int method, const std::vector<std::string>& keys,
                              const std::vector<ComponentDesc>& components);

}  // namespace dbbuild
