// The height-balanced tree of free areas: insert, unlink, rebalance, rotate.
// Lengths never decrease in in-order sequence; a new node goes to the right
// of nodes of equal length.
#include "datamgr/cmsteps.h"
#include "datamgr/workarray.h"

namespace datamgr {

namespace {

// Hangs child (0 = none) on link side of node parent.
void hang(int64_t parent, int side, int64_t child) {
  iw(parent + side) = static_cast<int32_t>(child);
  if (child != 0) {
    iw(child + kCmParent) = static_cast<int32_t>(parent);
    iw(child + kCmSide) = side;
  }
}

}  // namespace

void CMINSF(int64_t p, int64_t l) {
  int64_t n = kCmAnchor;
  int side;
  for (;;) {
    side = l < iw(n + kCmLength) ? kCmLeft : kCmRight;
    const int64_t child = iw(n + side);
    if (child == 0) break;
    n = child;
  }
  iw(p + kCmBalance) = 0;
  iw(p + kCmLeft) = 0;
  iw(p + kCmRight) = 0;
  hang(n, side, p);
  CMBALN(n, side, +1);
}

void CMUNLK(int64_t p) {
  const int64_t left = iw(p + kCmLeft);
  const int64_t right = iw(p + kCmRight);
  if (left == 0 || right == 0) {
    const int64_t parent = iw(p + kCmParent);
    const int side = iw(p + kCmSide);
    hang(parent, side, left != 0 ? left : right);
    CMBALN(parent, side, -1);
    return;
  }
  // Two children: the in-order predecessor q leaves its place to its left
  // child, then takes p's place.
  int64_t q = left;
  while (iw(q + kCmRight) != 0) q = iw(q + kCmRight);
  const int64_t qparent = iw(q + kCmParent);
  const int qside = iw(q + kCmSide);
  hang(qparent, qside, iw(q + kCmLeft));
  CMBALN(qparent, qside, -1);
  iw(q + kCmBalance) = iw(p + kCmBalance);
  hang(iw(p + kCmParent), iw(p + kCmSide), q);
  hang(q, kCmLeft, iw(p + kCmLeft));
  hang(q, kCmRight, iw(p + kCmRight));
}

void CMBALN(int64_t n, int side, int change) {
  while (n != kCmAnchor && change != 0) {
    const int64_t up = iw(n + kCmParent);
    const int upside = iw(n + kCmSide);
    const int balance = iw(n + kCmBalance);
    // Growth on the right and shrinking on the left raise the balance.
    const int shifted = balance + (side == kCmRight ? change : -change);
    iw(n + kCmBalance) = shifted;
    if (shifted == 2 || shifted == -2) {
      change = CMROTA(n) + (change > 0 ? 1 : 0);
    } else if (change > 0) {
      change = shifted == 0 ? 0 : 1;
    } else {
      change = shifted == 0 ? -1 : 0;
    }
    n = up;
    side = upside;
  }
}

int CMROTA(int64_t n) {
  const int sign = iw(n + kCmBalance) < 0 ? -1 : 1;
  const int heavy = sign < 0 ? kCmLeft : kCmRight;
  const int light = kCmLeft + kCmRight - heavy;
  const int64_t parent = iw(n + kCmParent);
  const int side = iw(n + kCmSide);
  const int64_t c = iw(n + heavy);
  const int cbalance = iw(c + kCmBalance);
  if (cbalance != -sign) {
    // Single rotation: c rises, n becomes its light child.
    hang(n, heavy, iw(c + light));
    hang(c, light, n);
    hang(parent, side, c);
    if (cbalance == sign) {
      iw(n + kCmBalance) = 0;
      iw(c + kCmBalance) = 0;
      return -1;
    }
    // Only after a removal: c was balanced, the subtree keeps its height.
    iw(n + kCmBalance) = sign;
    iw(c + kCmBalance) = -sign;
    return 0;
  }
  // Double rotation through g, c's child on the light side.
  const int64_t g = iw(c + light);
  const int gbalance = iw(g + kCmBalance);
  hang(c, light, iw(g + heavy));
  hang(n, heavy, iw(g + light));
  hang(g, heavy, c);
  hang(g, light, n);
  hang(parent, side, g);
  iw(g + kCmBalance) = 0;
  iw(n + kCmBalance) = gbalance == sign ? -sign : 0;
  iw(c + kCmBalance) = gbalance == -sign ? sign : 0;
  return -1;
}

}  // namespace datamgr
