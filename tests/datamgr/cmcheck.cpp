/*
 * Checks the heap from two sides and compares the results. The free-area tree is first walked from
 * the anchor's right link, collecting its nodes and the last node of each length. The index of
 * short lengths is then held against that collection, and finally the regions are stepped through
 * area by area, each free area being looked up among the collected nodes. Every stage relies on
 * the one before, so the first fault ends the check, and the list of areas in use is complete only
 * when no fault is reported.
 */
#include "cmcheck.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "datamgr/cmsteps.h"
#include "datamgr/workarray.h"

namespace cmtest {

using datamgr::iw;

namespace {

struct TreeWalk {
  std::set<int64_t> nodes;
  int64_t lastlength = -1;  // length of the previous node in order
  std::map<int64_t, int64_t> lastoflength;  // in-order last node of each length
  std::ostringstream fault;

  bool ok() { return fault.tellp() == 0; }

  // Height of the subtree of node p (0 = none), hung from parent on side.
  int height(int64_t p, int64_t parent, int side) {
    if (p == 0 || !ok()) return 0;
    // A node met a second time stops the descent, so links that form a loop cannot recurse
    // forever.
    if (!nodes.insert(p).second) {
      fault << "node " << p << " reached twice";
      return 0;
    }
    if (iw(p + datamgr::kCmParent) != parent || iw(p + datamgr::kCmSide) != side) {
      fault << "node " << p << " parent/side " << iw(p + datamgr::kCmParent) << "/"
            << iw(p + datamgr::kCmSide) << ", expected " << parent << "/" << side;
      return 0;
    }
    const int64_t l = iw(p + datamgr::kCmLength);
    // A free area carries its own base in its first and last words and its length in the word
    // before the last: with p = 100 and l = 20, words 101 and 120 hold 100 and word 119 holds 20.
    if (p % 2 != 0 || l % 2 != 0 || l < datamgr::kCmMinArea || iw(p + 1) != p ||
        iw(p + l - 1) != l || iw(p + l) != p) {
      fault << "free area " << p << " has bad boundary words";
      return 0;
    }
    const int hl = height(iw(p + datamgr::kCmLeft), p, datamgr::kCmLeft);
    // The left subtree is done here, so lastlength belongs to the in-order predecessor; equal
    // lengths are allowed.
    if (ok() && l < lastlength) fault << "node " << p << " of length " << l << " out of order";
    lastlength = l;
    lastoflength[l] = p;
    const int hr = height(iw(p + datamgr::kCmRight), p, datamgr::kCmRight);
    const int balance = iw(p + datamgr::kCmBalance);
    // Right height minus left. After a fault below, the heights are cut short, hence the ok()
    // test.
    if (ok() && (balance != hr - hl || balance < -1 || balance > 1)) {
      fault << "node " << p << " balance " << balance << ", heights " << hl << "/" << hr;
    }
    return 1 + std::max(hl, hr);
  }
};

}  // namespace

CmWalk cm_walk() {
  CmWalk w;
  const int64_t a = datamgr::kCmAnchor;
  if (iw(a + datamgr::kCmLength) != 0 || iw(a + datamgr::kCmLeft) != 0) {
    w.fault = "anchor has a length or a left link";
    return w;
  }
  TreeWalk t;
  t.height(iw(a + datamgr::kCmRight), a, datamgr::kCmRight);
  if (!t.ok()) {
    w.fault = t.fault.str();
    return w;
  }
  w.nfree = static_cast<int64_t>(t.nodes.size());

  // The index of short lengths: a class is held exactly when the tree has a
  // node of that length, and names the in-order last such node.
  const auto& x = datamgr::CMLENGTHS;
  for (int64_t c = 0; c < datamgr::kCmShortArea / 2; ++c) {
    // Class c stands for length 2c: length 130 is class 65, bit 1 of word 1.
    const bool held = (x.held[c / 64] >> c % 64 & 1) != 0;
    const auto found = t.lastoflength.find(2 * c);
    if (held != (found != t.lastoflength.end())) {
      w.fault = "length " + std::to_string(2 * c) + (held ? " indexed but in no node" : " in a node but not indexed");
      return w;
    }
    if (held && x.last[c] != found->second) {
      w.fault = "length " + std::to_string(2 * c) + " indexed with last node " + std::to_string(x.last[c]) +
                ", in order " + std::to_string(found->second);
      return w;
    }
  }
  // Each summary bit covers one word of 64 classes, so bit 1 stands for lengths 128 to 254.
  for (int64_t j = 0; j < datamgr::kCmShortArea / 128; ++j) {
    if (((x.any >> j & 1) != 0) != (x.held[j] != 0)) {
      w.fault = "summary bit " + std::to_string(j) + " of the length index is wrong";
      return w;
    }
  }

  std::ostringstream fault;
  const auto& c = datamgr::CMCONTROL;
  int64_t freeseen = 0;
  for (int k = 0; k < c.count && fault.tellp() == 0; ++k) {
    const int64_t s = c.base[k];
    const int64_t z = k == 0 ? datamgr::WORKARRAY.size : c.size[k];
    if (c.first[k] != s + 2 || c.last[k] != s + z - 2 || iw(s + 1) != 0 || iw(s + 2) != 0 ||
        iw(s + z - 1) != 0 || iw(s + z) != 0) {
      fault << "region " << k + 1 << " has bad limits or guard words";
      break;
    }
    bool prevfree = false;
    int64_t p = s + 2;
    while (p < s + z - 2) {
      const int64_t l = iw(p + datamgr::kCmLength);
      // Tested before the step: a zero length would never advance p, and one too long would lead
      // past the region.
      if (l % 2 != 0 || l < datamgr::kCmMinArea || p + l > s + z - 2) {
        fault << "area " << p << " has bad length " << l;
        break;
      }
      const bool isfree = iw(p + 1) == p;
      if (isfree) {
        ++freeseen;
        if (prevfree) fault << "free areas adjacent at " << p;
        if (!t.nodes.contains(p)) fault << "free area " << p << " not in the tree";
      } else if (iw(p + 1) != 0 || iw(p + l - 1) != l || iw(p + l) != 0) {
        fault << "area in use " << p << " has bad boundary words";
      } else {
        w.inuse.push_back(p);
      }
      if (fault.tellp() != 0) break;
      prevfree = isfree;
      p += l;
    }
    if (fault.tellp() == 0 && p != s + z - 2) fault << "region " << k + 1 << " not tiled exactly";
  }
  // Each free area seen is a tree node, so equal counts leave no node outside the regions.
  if (fault.tellp() == 0 && freeseen != w.nfree) {
    fault << w.nfree << " nodes in the tree but " << freeseen << " free areas in the regions";
  }
  w.fault = fault.str();
  return w;
}

}  // namespace cmtest
