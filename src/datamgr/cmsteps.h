// Internal steps of core memory.
//
// An area of L words (L even, at least 10) with base P (even) occupies words
// P + 1 to P + L. Its boundary words:
//   P + 1 (H1)  0 in use, P free      P + L - 1 (T1)  L
//   P + 2 (H2)  L                     P + L     (T2)  0 in use, P free
// so the word before an area and the word after it are 0 when that neighbour
// is in use and the neighbour's base when it is free. A free area is a node
// of the height-balanced tree of free areas ordered by length; its node words
// follow H2 (offsets below). The anchor node (base kCmAnchor, length 0) holds
// the root in its right link.
#pragma once

#include <algorithm>
#include <cstdint>

#include "datamgr/workarray.h"

namespace datamgr {

inline constexpr int kCmLength = 2;   // H2: length of the area
inline constexpr int kCmBalance = 3;  // height of right subtree minus height of left
inline constexpr int kCmParent = 4;   // parent node, the anchor for the root
inline constexpr int kCmLeft = 5;     // left child, 0 = none
inline constexpr int kCmRight = 6;    // right child, 0 = none
inline constexpr int kCmSide = 7;     // kCmLeft or kCmRight: the parent's link that holds the node
inline constexpr int64_t kCmMinArea = 10;

// The words p to p + 7 of the area with base p (the word before it, its head
// boundary words and its node words), which lie in one region: element j of
// the result is word p + j. Ends the run as iw does when they do not.
inline int32_t* cmnode(int64_t p) {
  const uint64_t j = static_cast<uint64_t>(p - 1);
  if (j < static_cast<uint64_t>(WORKARRAY.limit - 7)) [[likely]] {
    return WORKARRAY.words + j;
  }
  iw(p);
  CMWORD(p + 7);
}

// Writes the boundary words of area (p, l): mark 0 for an area in use, p for a free one.
inline void cmbounds(int64_t p, int64_t l, int64_t mark) {
  iw(p + 1) = static_cast<int32_t>(mark);
  iw(p + kCmLength) = static_cast<int32_t>(l);
  iw(p + l - 1) = static_cast<int32_t>(l);
  iw(p + l) = static_cast<int32_t>(mark);
}

// A word index or count as an abort entry shows it: MISSING beyond the 32-bit markers.
inline int32_t cmentry(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -2111111111, 2111111111));
}

// Area base for a request of words words; 0 (quiet only) when there is no storage.
int64_t CMGET(int64_t words, bool quiet);
// Takes a free area of at least r words (r even, at least 10) from the tree
// and marks the words handed out in use; 0 when none is long enough.
int64_t CMSRCH(int64_t r);
// Hangs free area (p, l) into the tree.
void CMINSF(int64_t p, int64_t l);
// Takes node p out of the tree.
void CMUNLK(int64_t p);
// Rebalances upwards from node n whose subtree on side grew (change +1) or shrank (-1).
void CMBALN(int64_t n, int side, int change);
// Rotates at node n of balance -2 or +2; returns the change in the subtree's height.
int CMROTA(int64_t n);
// Frees the area in use with base p, merging it with free neighbours.
void CMRELS(int64_t p);
// Checks the area in use with base p and returns its length; ends the run when it is none.
int64_t CMCHEK(int64_t p);
// Takes a heap region of z words and offers it as one free area; false when refused.
bool CMXTND(int64_t z);
// Entry of the region holding the area base p (0 for region 1), -1 for none.
int cmregionof(int64_t p);
// Lays out region (s, z): guard words and one free area in the tree.
void cmregion(int64_t s, int64_t z);
// Gives back every heap region; one region remains.
void cmdropregions();
// Makes words 1 to upto of the reservation usable; false when the system refuses.
bool cmcommit(int64_t upto);
// Gives the pages beyond the array and the anchor back to the system; the
// words of heap regions read 0 again when they are taken anew.
void cmdecommit();

}  // namespace datamgr
