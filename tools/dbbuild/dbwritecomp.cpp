// The component record "CO": pointer 1 the component constants block,
// 2 a second component block, 3 the block holding PROBDIMS, 5 to 7 the
// component indexes (list 1 holding every component unless the description
// gives the component lists, which are written later), 10 to 12 empty paged
// blocks; 4, 8, 9 and 13 to 15 stay empty.
//
// The constants block has two sizing values, the component-vector length n
// (PROBDIMS word 4) and the length of both component lists, and no sectors
// but 27 INTEGER and 45 REAL ones. Its header then places the directory word
// of INTEGER sector 1 at element 52 of the block and that of REAL sector p
// at element 123 + p, which is where the component attributes read them.
#include <algorithm>
#include <array>

#include "dbbuild/dbwriteblocks.h"
#include "simdb/reccomp.h"

namespace dbbuild {

using datamgr::BLOCKPTR;

namespace {

constexpr int kIntSectors = 27, kRealSectors = 45;
constexpr int kLibrary = 1, kNumber = 4, kIdEntry = 13;  // INTEGER sectors
constexpr int kListTwoInts[] = {kNumber, kIdEntry};      // sectors sized by both lists

// lists: the length of the tables of both component lists.
BLOCKPTR constants(const std::vector<ComponentDesc>& comps, int32_t lists) {
  const auto n = static_cast<int32_t>(comps.size());
  BlockSectors b;
  b.sizing = {n, lists};
  b.ints.assign(kIntSectors, std::vector<int32_t>(comps.size(), 0));
  b.reals.assign(kRealSectors, std::vector<double>(comps.size(), kDescRealMissing));
  b.intcodes.assign(kIntSectors, -1);
  b.realcodes.assign(kRealSectors, -1);
  for (int s : kListTwoInts) b.intcodes[s - 1] = -2;
  b.realcodes[0] = -2;
  const std::pair<int, double ComponentDesc::*> reals[] = {
      {1, &ComponentDesc::mw},    {2, &ComponentDesc::sg},  {3, &ComponentDesc::tb},     {5, &ComponentDesc::tc},
      {6, &ComponentDesc::pc},    {7, &ComponentDesc::vc},  {8, &ComponentDesc::zc},     {9, &ComponentDesc::omega},
      {10, &ComponentDesc::ghv},   {11, &ComponentDesc::nhv},   {12, &ComponentDesc::vliq},  {13, &ComponentDesc::zra},
      {17, &ComponentDesc::hform}, {18, &ComponentDesc::gform}};
  for (std::size_t i = 0; i < comps.size(); ++i) {
    b.ints[kLibrary - 1][i] = comps[i].library;
    b.ints[kNumber - 1][i] = static_cast<int32_t>(i + 1);
    b.ints[kIdEntry - 1][i] = static_cast<int32_t>(i + 1);
    for (const auto& [sector, field] : reals) b.reals[static_cast<std::size_t>(sector - 1)][i] = comps[i].*field;
  }
  return newblock(b);
}

}  // namespace

void writecomponents(std::span<int32_t> mb, const DbDesc& desc) {
  const auto& comps = desc.components;
  const auto n = static_cast<int32_t>(comps.size());
  std::array<BLOCKPTR, 15> p;
  p.fill(emptyptr());
  // Given component lists are written later (write_component_lists); the
  // tables of both lists must hold them.
  const auto lists = desc.complists ? static_cast<int32_t>(desc.list1.size() + desc.list2.size()) : n;
  p[0] = constants(comps, std::max(lists, n));

  BlockSectors second;
  second.ints.assign(3, std::vector<int32_t>(comps.size(), 0));
  second.reals.assign(17, std::vector<double>(comps.size(), kDescRealMissing));
  p[1] = newblock(second);

  BlockSectors third;
  third.ints = {{0}, probdims_of(desc)};
  p[2] = newblock(third);

  std::vector<IndexEntry> list1;
  if (!desc.complists) {
    // Data words: the status, 0, and the component number (its position).
    for (std::size_t i = 0; i < comps.size(); ++i) list1.push_back({comps[i].id, {2, 0, static_cast<int32_t>(i + 1)}});
  }
  p[4] = newindex(simdb::kCoList12, list1);
  p[5] = newindex(simdb::kCoList12, {});
  p[6] = newindex(simdb::kCoList3, {});
  for (int k = 9; k < 12; ++k) p[static_cast<std::size_t>(k)] = newpaged(simdb::kCoPaged);

  RecordValues none;
  putrecord(mb, "CO", none, p);
}

}  // namespace dbbuild
