// The height-balanced tree of free areas: insert, unlink, rebalance, rotate.
// Lengths never decrease in in-order sequence; a new node goes to the right
// of nodes of equal length.
//
// The rebalance (CMBALN) and the rotations (CMROTA) are written into insert
// and unlink, which read the array's words and limit once per call
// (CmNodes). An insert of a short length starts from the node that the
// index of lengths (CMLENGTHS) names instead of descending from the root;
// both ways reach the same link of the same node.
#include <bit>

#include "datamgr/cmsteps.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

// Hangs child c (words cw) on link side of node n (words nw).
[[gnu::always_inline]] inline void hang(int32_t* nw, int64_t n, int side, int32_t* cw, int64_t c) {
  nw[side] = static_cast<int32_t>(c);
  cw[kCmParent] = static_cast<int32_t>(n);
  cw[kCmSide] = side;
}

// Hangs the node with base c, or none when c is 0, on link side of node n.
[[gnu::always_inline]] inline void hang(const CmNodes& t, int32_t* nw, int64_t n, int side, int64_t c) {
  hang(nw, n, side, t.orscratch(c), c);
}

// Length class of a node of length l indexed in CMLENGTHS, or -1.
[[gnu::always_inline]] inline int64_t lengthclass(int64_t l) {
  return static_cast<uint64_t>(l) < kCmShortArea && l % 2 == 0 ? l / 2 : -1;
}

// The highest class not above c that the tree holds, or -1 for none.
[[gnu::always_inline]] inline int64_t heldbelow(const CmLengths& x, int64_t c) {
  const int64_t j = c / 64;
  const uint64_t here = x.held[j] & (~uint64_t{0} >> (63 - c % 64));
  if (here != 0) return j * 64 + 63 - std::countl_zero(here);
  const uint64_t lower = x.any & ((uint64_t{1} << j) - 1);
  if (lower == 0) return -1;
  const int64_t k = 63 - std::countl_zero(lower);
  return k * 64 + 63 - std::countl_zero(x.held[k]);
}

// Whether node p is the in-order last of its class c (-1: not indexed).
[[gnu::always_inline]] inline bool lastofclass(int64_t p, int64_t c) {
  const CmLengths& x = CMLENGTHS;
  return c >= 0 && x.last[c] == p && (x.held[c / 64] >> c % 64 & 1) != 0;
}

// The last node of class c leaves the tree; pred is its in-order predecessor
// (0 for none), which becomes the last of the class when it has that length.
[[gnu::always_inline]] inline void relast(const CmNodes& t, int64_t c, int64_t pred) {
  CmLengths& x = CMLENGTHS;
  if (pred != 0 && t[pred][kCmLength] == 2 * c) {
    x.last[c] = static_cast<int32_t>(pred);
    return;
  }
  x.held[c / 64] &= ~(uint64_t{1} << c % 64);
  if (x.held[c / 64] == 0) x.any &= ~(uint64_t{1} << c / 64);
}

// Rotates at node n (words nw) of balance -2 or +2; returns the change in the
// subtree's height (-1 or 0).
[[gnu::always_inline]] inline int CMROTA(const CmNodes& t, int64_t n, int32_t* nw) {
  const int sign = nw[kCmBalance] < 0 ? -1 : 1;
  const int heavy = sign < 0 ? kCmLeft : kCmRight;
  const int light = kCmLeft + kCmRight - heavy;
  const int64_t parent = nw[kCmParent];
  const int side = nw[kCmSide];
  int32_t* const pw = t[parent];
  const int64_t c = nw[heavy];
  int32_t* const cw = t[c];
  const int cbalance = cw[kCmBalance];
  if (cbalance != -sign) {
    // Single rotation: c rises, n becomes its light child.
    hang(t, nw, n, heavy, cw[light]);
    hang(cw, c, light, nw, n);
    hang(pw, parent, side, cw, c);
    if (cbalance == sign) {
      nw[kCmBalance] = 0;
      cw[kCmBalance] = 0;
      return -1;
    }
    // Only after a removal: c was balanced, the subtree keeps its height.
    nw[kCmBalance] = sign;
    cw[kCmBalance] = -sign;
    return 0;
  }
  // Double rotation through g, c's child on the light side.
  const int64_t g = cw[light];
  int32_t* const gw = t[g];
  const int gbalance = gw[kCmBalance];
  hang(t, cw, c, light, gw[heavy]);
  hang(t, nw, n, heavy, gw[light]);
  hang(gw, g, heavy, cw, c);
  hang(gw, g, light, nw, n);
  hang(pw, parent, side, gw, g);
  gw[kCmBalance] = 0;
  nw[kCmBalance] = gbalance == sign ? -sign : 0;
  cw[kCmBalance] = gbalance == -sign ? sign : 0;
  return -1;
}

// Rebalances upwards from node n whose subtree on side grew (change +1) or shrank (-1).
[[gnu::always_inline]] inline void CMBALN(const CmNodes& t, int64_t n, int side, int change) {
  while (n != kCmAnchor) {
    int32_t* const nw = t[n];
    // Read before a rotation at n moves it.
    const int64_t up = nw[kCmParent];
    const int upside = nw[kCmSide];
    // Growth on the right and shrinking on the left raise the balance.
    const int shifted = nw[kCmBalance] + ((side == kCmRight) == (change > 0) ? 1 : -1);
    nw[kCmBalance] = shifted;
    if (shifted == 2 || shifted == -2) {
      // The change stops when the rotation lowers a grown subtree, or keeps
      // a shrunk one as high as it was.
      if ((CMROTA(t, n, nw) == 0) != (change > 0)) return;
    } else if ((shifted == 0) == (change > 0)) {
      // Growth passes up only when the node leaned before it (balance now
      // not 0), shrinking only when it no longer leans (balance now 0).
      return;
    }
    n = up;
    side = upside;
  }
}

}  // namespace

void CMINSF(int64_t p, int64_t l) {
  const CmNodes t;
  int64_t n = kCmAnchor;
  int32_t* nw = t[n];
  int side = kCmRight;
  if (const int64_t c = lengthclass(l); c >= 0) {
    // The new node follows the in-order last node not longer than it: it
    // hangs on that node's right link when it is free, otherwise on the left
    // link of the first node after it. With no such node it comes first.
    CmLengths& x = CMLENGTHS;
    if (const int64_t below = heldbelow(x, c); below >= 0) {
      n = x.last[below];
      nw = t[n];
    }
    for (int64_t next = nw[side]; next != 0; next = nw[kCmLeft]) {
      n = next;
      nw = t[n];
      side = kCmLeft;
    }
    x.held[c / 64] |= uint64_t{1} << c % 64;
    x.any |= uint64_t{1} << c / 64;
    x.last[c] = static_cast<int32_t>(p);
  } else {
    for (;;) {
      // Both links are read with the length and one is chosen without a
      // branch: the next node's words are asked for one load sooner.
      const int64_t left = nw[kCmLeft];
      const int64_t right = nw[kCmRight];
      const int64_t child = l < nw[kCmLength] ? left : right;
      if (child == 0) break;
      n = child;
      nw = t[child];
    }
    side = l < nw[kCmLength] ? kCmLeft : kCmRight;
  }
  int32_t* const pw = t[p];
  pw[kCmBalance] = 0;
  pw[kCmLeft] = 0;
  pw[kCmRight] = 0;
  hang(nw, n, side, pw, p);
  CMBALN(t, n, side, +1);
}

void CMUNLK(int64_t p) {
  const CmNodes t;
  // The words of p are read where they are used: the rebalance below may rotate at p.
  int32_t* const pw = t[p];
  const int64_t c = lengthclass(pw[kCmLength]);
  const int64_t left = pw[kCmLeft];
  const int64_t right = pw[kCmRight];
  if (left == 0 || right == 0) {
    const int64_t parent = pw[kCmParent];
    const int side = pw[kCmSide];
    if (lastofclass(p, c)) {
      // The predecessor: the last node of the left subtree, or else the
      // nearest ancestor whose right subtree holds p (none when that is the
      // anchor).
      int64_t pred = left;
      if (pred != 0) {
        for (int64_t next = t[pred][kCmRight]; next != 0; next = t[pred][kCmRight]) pred = next;
      } else {
        const int32_t* yw = pw;
        while (yw[kCmSide] == kCmLeft) yw = t[yw[kCmParent]];
        pred = yw[kCmParent] == kCmAnchor ? 0 : yw[kCmParent];
      }
      relast(t, c, pred);
    }
    hang(t, t[parent], parent, side, left + right);
    CMBALN(t, parent, side, -1);
    return;
  }
  // Two children: the in-order predecessor q leaves its place to its left
  // child, then takes p's place.
  int64_t q = left;
  int32_t* qw = t[q];
  for (int64_t next = qw[kCmRight]; next != 0; next = qw[kCmRight]) {
    q = next;
    qw = t[q];
  }
  if (lastofclass(p, c)) relast(t, c, q);
  const int64_t qparent = qw[kCmParent];
  const int qside = qw[kCmSide];
  hang(t, t[qparent], qparent, qside, qw[kCmLeft]);
  CMBALN(t, qparent, qside, -1);
  qw[kCmBalance] = pw[kCmBalance];
  const int64_t parent = pw[kCmParent];
  hang(t[parent], parent, pw[kCmSide], qw, q);
  hang(t, qw, q, kCmLeft, pw[kCmLeft]);
  hang(t, qw, q, kCmRight, pw[kCmRight]);
}

}  // namespace datamgr
