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
#include <bit>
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

// Where the tree holds nodes of each short length, so that an insert finds
// its place from the in-order last node not longer than the new one instead
// of descending from the root: for each length class (L / 2 for even L below
// kCmShortArea) a bit saying whether the tree holds a node of that length and
// the in-order last such node. Nodes of other lengths are placed by descent;
// they are longer than every indexed one. CMINIT empties it.
inline constexpr int64_t kCmShortArea = 8192;
struct CmLengths {
  uint64_t any;                       // bit j: held[j] is not 0
  uint64_t held[kCmShortArea / 128];  // bit c % 64 of held[c / 64]: class c has a node
  int32_t last[kCmShortArea / 2];     // the in-order last node of a held class
};
inline CmLengths CMLENGTHS{};

// Ends the run for a node base p whose words p to p + 7 lie in no region,
// naming the first of them outside (a corrupt link of the tree).
[[noreturn]] void cmnodeoutside(int64_t p);

// The node words of the free-area tree, with the words and the limit of the
// array read once for a whole step: nodes[p] holds the words p to p + 7 of
// the area with base p (the word before it, its head boundary words and its
// node words): element j is word p + j. Ends the run as iw does when they do
// not lie in one region.
struct CmNodes {
  int32_t* words = WORKARRAY.words;
  uint64_t nodes = static_cast<uint64_t>(WORKARRAY.limit - 7);  // highest node base

  int32_t* operator[](int64_t p) const {
    const uint64_t j = static_cast<uint64_t>(p - 1);
    if (j < nodes) [[likely]] return words + j;
    cmnodeoutside(p);
  }
  // The words of node c, or those of a scratch node when c is 0 (no node):
  // links to a missing child are written without a branch on it.
  int32_t* orscratch(int64_t c) const {
    static int32_t scratch[8];
    if (static_cast<uint64_t>(c) > nodes) [[unlikely]] cmnodeoutside(c);
    return c != 0 ? words + (c - 1) : scratch;
  }
};

// Writes the boundary words of area (p, l): mark 0 for an area in use, p for a free one.
inline void cmbounds(int64_t p, int64_t l, int64_t mark) {
  if (p >= 0 && l >= 2 && p + l <= WORKARRAY.limit) [[likely]] {
    int32_t* const w = WORKARRAY.words + p;  // word p + 1
    w[0] = static_cast<int32_t>(mark);
    w[kCmLength - 1] = static_cast<int32_t>(l);
    w[l - 2] = static_cast<int32_t>(l);
    w[l - 1] = static_cast<int32_t>(mark);
    return;
  }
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
// Takes node p out of the tree. Both rebalance upwards (CMBALN) and rotate
// at nodes of balance -2 or +2 (CMROTA), steps written into them (cmtree.cpp).
void CMUNLK(int64_t p);
// Frees the area in use with base p, merging it with free neighbours.
void CMRELS(int64_t p);
// Checks the area in use with base p and returns its length; ends the run when it is none.
int64_t CMCHEK(int64_t p);
// Takes a heap region of z words and offers it as one free area; false when refused.
bool CMXTND(int64_t z);
// Entry of the region holding the area base p (0 for region 1), -1 for none.
inline int cmregionof(int64_t p) {
  const CmControl& c = CMCONTROL;
  // Regions lie in ascending index order: the one holding p is the last
  // whose lowest area base is not above p. Every heap region holds at least
  // the extension size, so heap region j begins at or above word
  // kCmHeapBase + (j - 1) * extension and the one holding p is not beyond
  // entry g below; when all regions have that size it is entry g itself.
  int n = c.count;
  if (n > 1 && p > kCmHeapBase) {
    const auto g = static_cast<uint32_t>(p - kCmHeapBase) / static_cast<uint32_t>(c.extension) + 1;
    n = static_cast<int>(std::min(g + 1, static_cast<uint32_t>(n)));
  }
  int k = std::max(n - 1, 0);
  if (c.first[k] > p) {
    // A binary search without branches over the entries below.
    k = 0;
    for (int step = std::bit_floor(static_cast<unsigned>(n)); step != 0; step /= 2) {
      const int next = std::min(k + step, n - 1);
      k += ((k + step < n) & (c.first[next] <= p)) ? step : 0;
    }
  }
  return c.first[k] <= p && p + 2 <= c.last[k] ? k : -1;
}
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
