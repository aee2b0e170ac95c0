// The height-balanced tree of free areas: insert, unlink, rebalance, rotate.
// Lengths never decrease in in-order sequence; a new node goes to the right
// of nodes of equal length.
//
// The rebalance and the rotations are written into insert and unlink, with
// the array's words and limit read once per call (CmNodes): a get and a free
// do a few hundred word accesses of the tree, and these run at the speed of
// the node words they read.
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
  const int side = l < nw[kCmLength] ? kCmLeft : kCmRight;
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
  const int64_t left = pw[kCmLeft];
  const int64_t right = pw[kCmRight];
  if (left == 0 || right == 0) {
    const int64_t parent = pw[kCmParent];
    const int side = pw[kCmSide];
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
