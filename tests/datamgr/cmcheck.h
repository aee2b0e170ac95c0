// Whole-heap checker of core memory for tests: walks the free-area tree and
// every region and reports the first fault it finds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cmtest {

struct CmWalk {
  std::string fault;            // empty when every check held
  std::vector<int64_t> inuse;   // area bases of the areas in use, in index order
  int64_t nfree = 0;            // free areas in the tree
};

// Checks: the anchor; the tree (lengths non-decreasing in order, balance
// words equal to the real height differences and within -1..1, parent and
// side words); the index of short lengths (held exactly for the lengths of
// the tree's nodes, naming the in-order last node of each); the boundary
// words of every free area and every area in use; every region tiled exactly
// by its areas between its guard words; every free area of the regions in
// the tree and no two free areas adjacent.
CmWalk cm_walk();

}  // namespace cmtest
