// A staged unit operation (a column or an extractor) with its stage results
// laid out in its data block as the library reads them
// (streamprops/stagemap.h): stage profiles, compositions, the stage codes,
// the feed and product lists with their parallel lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"

namespace dbbuild {

struct StageUnit {
  std::string id;
  int32_t type = 120003;
  int32_t stages = 0;         // N
  int32_t algorithm = 0;      // 4 two liquid phases, 8 kept by an add-on algorithm
  int32_t switchword = 0;     // 1 keeps a liquid request as asked on a two-liquid stage
  int32_t parent = 0;         // the parent unit of a sub-unit (0 none)
  // Per-stage profiles (N values; HL 3N, F1 and F2 2N), empty when absent.
  std::vector<double> t, tliquid, p, v1, l1, v2, l2, hv, hl, av, al, cv, cl, s1, hs1, a2, hs2, f1, f2;
  // Compositions: YC and XC N rows of the problem's NC, the Q1 and Q2 pools
  // with the row offsets, the solid rows.
  std::vector<double> yc, xc, q1, q2, us;
  std::vector<int32_t> offsets, codes;
  // Feed and product codes with their parallel words (0 when not given).
  std::vector<int32_t> feeds, feedsecond, products, productsecond;
  // The placement codes and sub-units of a parent (INTEGER sectors 2, 3).
  std::vector<int32_t> placements, subunits;
};

UnitDesc stage_unit(const StageUnit& s);

}  // namespace dbbuild
