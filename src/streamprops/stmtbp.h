// STMTBP: the distillation curve of a stream composition. The TBP curve is
// built from the components' normal boiling points (standard-liquid-volume
// or mass basis) and converted step by step along the chains of curve
// kinds 1 -> 2 -> 3 and 1 -> 4 -> 5 -> 6, with kind 7 on kind 1 and kind 8
// a build of its own:
//   1 TBP (volume)   2 D86   3 D86 as observed (no cracking correction)
//   4 TBP at 10 mmHg   5 D1160 at 10 mmHg   6 D1160 at 760 mmHg
//   7 simulated distillation   8 TBP (mass)
// Every curve is 21 temperatures (K) at the initial fraction B, 5, 10, ...,
// 95 % and the end fraction A. The 1 % average boiling point and the
// last-group boiling point of the last build are held (TBPHELD): a later
// call that converts a held curve by method 2 uses them. Not reentrant.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Values held from the last build, and the curve-fit switch of the problem
// settings (4 takes every D86 conversion through the curve-fit hook; no
// stored word of the settings is known to carry it, so it keeps its
// default 1).
struct TbpHeld {
  double avg1 = 0.0;     // average boiling point of the first 1 % of the volume (K)
  double lastnbp = 0.0;  // boiling point of the last group's representative (K)
  int32_t curvefit = 1;
};
inline TbpHeld TBPHELD{};

// The arguments. Component columns (mw, nbp, sg, z) are indexed by
// component number from 1 at element 0; order holds the nc component
// numbers by ascending boiling point. endvol and midvol (nc values each)
// receive the end and mid volume fraction of each boiling group, -1 after
// the last group. curve (21 values) is in/out; saved (21 values) receives
// the TBP curve of a build and feeds the 10-mmHg step.
struct StmTbp {
  int32_t iflag = 0;    // in: the kind the curve holds (0: build); out: the kind produced
  int32_t jflag = 1;    // the kind wanted
  int32_t status = 0;   // out: 0 done, 1 no curve
  int32_t print = 0;    // 1 or more: traces to unit
  int32_t unit = 0;
  int32_t method = 2;   // curve method of the D86 step: 1, 2, 3, 4 or 6
  int32_t fwpos = 0;    // free-water position, 0 none
  int32_t nc = 0;
  std::span<const int32_t> order;
  double b = 0.01, a = 0.98;             // initial and end fractions
  double avgini = 0.0, avgend = 0.0;     // out: averages over the first B and the last 1 - A
  int32_t massflag = 0;                  // not 0: the build is on mass; kind 8 sets it and clears it
  std::span<const double> mw, nbp, sg;
  std::span<double> z;                   // the free-water entry is 0 during the call
  std::span<double> endvol, midvol;
  std::span<double> curve, saved;
};

// Status 1 (no curve, iflag unchanged) for: a composition without volume
// (or mass); a present component without a boiling point, a positive
// molecular weight or (volume basis) a positive specific gravity; B not
// above 0 or A not below 1, and for a wanted kind 2 to 7, whose knots must
// increase, B outside (0, 0.1) or A outside (0.9, 1); a wanted kind outside
// 1 to 8; a D86 conversion with no routine (methods 5 and above 6, and
// method 4 while no routine stands behind the curve-fit hook).
void STMTBP(StmTbp& a);

// The lowering pass: for k = 2..n in turn, when point k is not above point
// 1, points 1 to k take the value of point k.
void tbplower(std::span<double> p);

}  // namespace streamprops
