#include "datamgr/sbdelete.h"

#include <array>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

constexpr int kMaxDepth = 50;

// A block being walked: its core area and the scan position, sector s,
// entry e and the number f of the entry's pointers already taken.
struct Level {
  int32_t handle, s, e, f;
};

// Reads the block named by the (non-empty) pointer into a new core area and
// frees its disk space.
Level open(const BLOCKPTR& p) {
  int32_t length = 0, handle = kSbUnset, status;
  SBRDC(length, handle, p, status);
  int32_t key = p(8);
  FILFRE(p(4), key);
  return {handle, 1, 1, 0};
}

// Takes the next pointer naming a block from the DISK POINTER sectors of
// width 9 of the level's block; false when its scan is complete.
bool next(Level& l, BLOCKPTR& p) {
  const auto block = sbcore(l.handle, iw(int64_t{l.handle} + 3));
  for (; l.s <= sbword(block, 7, "SBDELT"); ++l.s, l.e = 1, l.f = 0) {
    const SbDpSector ps = SBDPSECT(block, l.s);
    if (ps.width != 9) continue;
    for (; l.e <= ps.count; ++l.e, l.f = 0) {
      const int64_t entry = ps.offset + int64_t{l.e - 1} * 9;
      const int32_t t = sbword(block, entry, "SBDELT");
      // An entry without a secondary sector holds its whole pointer: one
      // naming no block (word 8) is passed over without unpacking it.
      if (t == 0 && sbword(block, entry + 7, "SBDELT") == kNoBlock) continue;
      const int32_t pointers = t == 0 ? 1 : SBDPSECT(block, t).count;
      while (l.f < pointers) {
        SBGETC(l.handle, l.s, l.e, ++l.f, p);
        if (p(8) != kNoBlock) return true;
      }
    }
  }
  return false;
}

}  // namespace

void SBDELT(BLOCKPTR& p) {
  if (p(8) != kNoBlock) {
    std::array<Level, kMaxDepth> stack;
    stack[0] = open(p);
    int depth = 1;
    while (depth > 0) {
      BLOCKPTR child;
      if (next(stack[depth - 1], child)) {
        if (depth == kMaxDepth) {
          ERRVALUE("REQUEST ", depth + 1);
          ERRVALUE("MAXIMUM ", kMaxDepth);
          sbfail("SBDELT", "DISK POINTER CHAIN TOO DEEP");
        }
        stack[depth++] = open(child);
      } else {
        CMFREI(stack[--depth].handle);
        if (depth > 0) SBSETC(stack[depth - 1].handle);
      }
    }
  }
  SBDPCLR(p);
}

}  // namespace datamgr
