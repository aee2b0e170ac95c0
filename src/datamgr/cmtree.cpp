// The height-balanced tree of free areas: insert, unlink, rebalance, rotate.
// Lengths never decrease in in-order sequence; a new node goes to the right
// of nodes of equal length.
#include "datamgr/cmsteps.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

// A node: its area base and its words (cmnode).
struct Node {
  int64_t at;
  int32_t* w;
};

[[gnu::always_inline]] inline Node node(int64_t p) { return {p, cmnode(p)}; }

// Hangs child c on link side of node n.
[[gnu::always_inline]] inline void hang(Node n, int side, Node c) {
  n.w[side] = static_cast<int32_t>(c.at);
  c.w[kCmParent] = static_cast<int32_t>(n.at);
  c.w[kCmSide] = side;
}

// Hangs the node with base c, or none when c is 0, on link side of node n.
[[gnu::always_inline]] inline void hang(Node n, int side, int64_t c) {
  if (c != 0) {
    hang(n, side, node(c));
  } else {
    n.w[side] = 0;
  }
}

}  // namespace

void CMINSF(int64_t p, int64_t l) {
  Node n = node(kCmAnchor);
  for (;;) {
    const int64_t child = n.w[l < n.w[kCmLength] ? kCmLeft : kCmRight];
    if (child == 0) break;
    n = node(child);
  }
  const int side = l < n.w[kCmLength] ? kCmLeft : kCmRight;
  const Node pn = node(p);
  pn.w[kCmBalance] = 0;
  pn.w[kCmLeft] = 0;
  pn.w[kCmRight] = 0;
  hang(n, side, pn);
  CMBALN(n.at, side, +1);
}

void CMUNLK(int64_t p) {
  // The words of p are read where they are used: the rebalance below may rotate at p.
  const Node pn = node(p);
  const int64_t left = pn.w[kCmLeft];
  const int64_t right = pn.w[kCmRight];
  if (left == 0 || right == 0) {
    const int64_t parent = pn.w[kCmParent];
    const int side = pn.w[kCmSide];
    hang(node(parent), side, left != 0 ? left : right);
    CMBALN(parent, side, -1);
    return;
  }
  // Two children: the in-order predecessor q leaves its place to its left
  // child, then takes p's place.
  Node q = node(left);
  while (q.w[kCmRight] != 0) q = node(q.w[kCmRight]);
  const int64_t qparent = q.w[kCmParent];
  const int qside = q.w[kCmSide];
  hang(node(qparent), qside, q.w[kCmLeft]);
  CMBALN(qparent, qside, -1);
  q.w[kCmBalance] = pn.w[kCmBalance];
  hang(node(pn.w[kCmParent]), pn.w[kCmSide], q);
  hang(q, kCmLeft, pn.w[kCmLeft]);
  hang(q, kCmRight, pn.w[kCmRight]);
}

void CMBALN(int64_t n, int side, int change) {
  while (n != kCmAnchor) {
    int32_t* const nw = cmnode(n);
    const int64_t up = nw[kCmParent];
    const int upside = nw[kCmSide];
    // Growth on the right and shrinking on the left raise the balance.
    const int shifted = nw[kCmBalance] + ((side == kCmRight) == (change > 0) ? 1 : -1);
    nw[kCmBalance] = shifted;
    if (shifted == 2 || shifted == -2) {
      change = CMROTA(n) + (change > 0 ? 1 : 0);
      if (change == 0) return;
    } else if ((shifted == 0) == (change > 0)) {
      // Growth passes up only when the node leaned before it (balance now
      // not 0), shrinking only when it no longer leans (balance now 0).
      return;
    }
    n = up;
    side = upside;
  }
}

int CMROTA(int64_t n) {
  const Node nn = node(n);
  const int sign = nn.w[kCmBalance] < 0 ? -1 : 1;
  const int heavy = sign < 0 ? kCmLeft : kCmRight;
  const int light = kCmLeft + kCmRight - heavy;
  const Node parent = node(nn.w[kCmParent]);
  const int side = nn.w[kCmSide];
  const Node c = node(nn.w[heavy]);
  const int cbalance = c.w[kCmBalance];
  if (cbalance != -sign) {
    // Single rotation: c rises, n becomes its light child.
    hang(nn, heavy, c.w[light]);
    hang(c, light, nn);
    hang(parent, side, c);
    if (cbalance == sign) {
      nn.w[kCmBalance] = 0;
      c.w[kCmBalance] = 0;
      return -1;
    }
    // Only after a removal: c was balanced, the subtree keeps its height.
    nn.w[kCmBalance] = sign;
    c.w[kCmBalance] = -sign;
    return 0;
  }
  // Double rotation through g, c's child on the light side.
  const Node g = node(c.w[light]);
  const int gbalance = g.w[kCmBalance];
  hang(c, light, g.w[heavy]);
  hang(nn, heavy, g.w[light]);
  hang(g, heavy, c);
  hang(g, light, nn);
  hang(parent, side, g);
  g.w[kCmBalance] = 0;
  nn.w[kCmBalance] = gbalance == sign ? -sign : 0;
  c.w[kCmBalance] = gbalance == -sign ? sign : 0;
  return -1;
}

}  // namespace datamgr
