// Flash work arrays and message counters. The flash algorithms keep their
// per-component work vectors in core areas handed out in groups by FLWORK
// on the first flash that needs them and kept until the next database is
// opened; FLASHWKPTR holds their positions, FLMSGCNT the counters that
// bound repeated flash messages and count wrapped call counters.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// Position of a vector not allocated.
inline constexpr int32_t kFlNotSet = 2111111111;

// FLASHWKPTR: words 1 to 27 the position of a work vector (its area handle
// plus 1: the index of its first element), 2111111111 or 0 when not
// allocated; words 28 to 30 are never allocated. Word 26 is an integer
// vector, the others doubles.
struct FlashWkPtr {
  int32_t word[30];
};
inline FlashWkPtr FLASHWKPTR{};
inline int32_t& flashwkptr(int k) { return FLASHWKPTR.word[k - 1]; }

// FLMSGCNT: 1 failure lines of the T-P flash and difference reports, 5
// messages of the two-phase flash and its aids, 6 "Skip" lines, 7 failure
// lines of the two-phase flash, 8 pseudo-root blocks, 9 to 11 wraps of the
// specified-variable flash, T-P flash and K-value call counts; 2 to 4 unused.
struct FlMsgCnt {
  int32_t word[11];
};
inline FlMsgCnt FLMSGCNT{};
inline int32_t& flmsgcnt(int k) { return FLMSGCNT.word[k - 1]; }

// FLWORKLEN: the length n of the vectors of each group (0: the group is
// not allocated): 1 the two-phase group, 2 the three-phase group, 3 the
// group of the Newton two-phase flash.
struct FlWorkLen {
  int32_t group[3];
};
inline FlWorkLen FLWORKLEN{};

// Mode 0 marks every vector not allocated and clears the counters and the
// group lengths; 1 provides the two-phase group (words 16, 13, 15, 14); 2
// does what 1 does, then provides the three-phase group (1 to 6 and 17, then
// 7, 8, 10, 9, 11, 12, in that order); 3 the group of word 26 (integers, n)
// and 18 to 25 and 27 (22 n x n, 24 (n + 1) x n, the others n); 9 releases
// the groups of modes 1 and 2. Other modes do nothing. A group is provided
// when its test word (16, 1, 26) reads not allocated or its vectors are
// shorter than n: a shorter group is released and taken anew, so a flash
// with more components never writes past its vectors. Areas are taken
// zero-filled, so no algorithm reads what an earlier one left. n at or
// below 0 provides nothing and leaves every word as it was.
void FLWORK(int32_t mode, int32_t n);

// sa = sum of a(1..n), sb = sum of b(1..n), d = sb - sa; three zeros for n <= 0.
void FLSUMDIFF(int32_t n, std::span<const double> a, std::span<const double> b, double& sa, double& sb,
               double& d);

// The flash state saved by the last flash in the save area named by word 14
// of CFLASHCTL: elements 7 to 10 into the four fractions, elements 11 to
// 10 + n into k.
void FLCOPYSTATE(double& fliqhc, double& fwater, double& ftotlq, double& fvapor, int32_t n,
                 std::span<double> k);

// The first v.size() values of the flash work vector of word k (a real
// vector of FLASHWKPTR) into v, and from v back; nothing when the vector
// is not allocated or is shorter.
void FLWKGET(int k, std::span<double> v);
void FLWKPUT(int k, std::span<const double> v);

// The K-value work vector of the thermodynamic work area (its fifth real
// vector): n values into v.
void FLCOPYWORK(int32_t n, std::span<double> v);

}  // namespace isoflash
