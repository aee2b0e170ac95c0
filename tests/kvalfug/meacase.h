// Test support for the amine absorption model: the monoethanolamine (MEA)
// system the amine tests share.
#pragma once

#include "kvalfug/spliq.h"

namespace aminetest {

constexpr double kMwWater = 0.018015, kMwCO2 = 0.04401, kMwH2S = 0.03408, kMwMEA = 0.061084;  // kg/mol

// Components: 1 water, 2 carbon dioxide, 3 hydrogen sulphide, 4 MEA, the
// one amine, of the temperature-table form; its constants are the test's.
inline kvalfug::SpliqData mea_system() {
  kvalfug::SpliqData d;
  d.n = 1;
  d.form[0] = 0;
  d.pos[0] = 4;
  d.water = 1;
  d.co2 = 2;
  d.h2s = 3;
  d.mw = {kMwWater, kMwCO2, kMwH2S, kMwMEA};
  return d;
}

}  // namespace aminetest
