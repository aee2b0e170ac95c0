// Laying out a staged unit's results in its data block.
#include "dbbuild/stageunit.h"

#include <algorithm>

#include "streamprops/stagemap.h"

namespace dbbuild {

namespace {

// The first value goes to element 1 of the sector, not 0. The count rises to the highest sector
// number put so far, and an empty vector still counts its sector though it writes no values.
template <class T>
void put(SectorSet<T>& set, int32_t sector, const std::vector<T>& v) {
  for (std::size_t k = 0; k < v.size(); ++k) set.values[sector][static_cast<int>(k + 1)] = v[k];
  set.count = std::max(set.count, sector);
}

}  // namespace

UnitDesc stage_unit(const StageUnit& s) {
  using namespace streamprops::stagemap;
  UnitDesc u;
  u.unit.id = s.id;
  u.unit.type = s.type;
  BlockDesc& b = u.data;
  // Set before the lists go in: put can raise a count but not lower it, so the block has at least
  // 23 SYSTEM sectors.
  b.system.count = 23;
  b.system.values[kCountSector][kFeedCount] = static_cast<int32_t>(s.feeds.size());
  b.system.values[kCountSector][kProductCount] = static_cast<int32_t>(s.products.size());
  put(b.system, kFeedSector, s.feeds);
  put(b.system, kProductSector, s.products);
  b.integer.values[kHead][kStages] = s.stages;
  b.integer.values[kHead][kAlgorithm] = s.algorithm;
  b.integer.values[kHead][kSwitch] = s.switchword;
  b.integer.values[kHead][kParent] = s.parent;
  // The header words above bypass put, so their sector is counted by hand; the puts below raise
  // the count from here.
  b.integer.count = 1;
  put(b.integer, 2, s.placements);
  put(b.integer, 3, s.subunits);
  put(b.integer, kCode, s.codes);
  put(b.integer, kPoolOffset, s.offsets);
  put(b.integer, kFeedSecond, s.feedsecond);
  put(b.integer, kProductSecond, s.productsecond);
  // The order of the pairs is free, since each vector names its own sector and the count is a
  // maximum.
  const std::pair<int32_t, const std::vector<double>*> reals[] = {
      {kT, &s.t},    {kTLiquid, &s.tliquid}, {kP, &s.p},   {kV1, &s.v1},   {kL1, &s.l1},   {kV2, &s.v2},
      {kL2, &s.l2},  {kHV, &s.hv},           {kHL, &s.hl}, {kAV, &s.av},   {kAL, &s.al},   {kCV, &s.cv},
      {kCL, &s.cl},  {kYC, &s.yc},           {kXC, &s.xc}, {kS1, &s.s1},   {kHS1, &s.hs1}, {kA2, &s.a2},
      {kHS2, &s.hs2}, {kF1, &s.f1},          {kF2, &s.f2}, {kQ1, &s.q1},   {kQ2, &s.q2},   {kUS, &s.us}};
  for (const auto& [sector, v] : reals) put(b.real, sector, *v);
  return u;
}

}  // namespace dbbuild
