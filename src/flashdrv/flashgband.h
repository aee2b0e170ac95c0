// The bracketed search of the specified-variable flash across a phase
// boundary, where the property jumps within a narrow band of T or P.
#pragma once

namespace flashdrv {

// A bracket (lo, elo), (hi, ehi) of a root, errors of opposite signs: the
// next trial is the false-position point, its weight on a side kept twice
// halved (Illinois), or the midpoint when that point does not lie inside
// or the last trial did not halve the bracket.
struct FlgBand {
  double lo = 0.0, elo = 0.0, hi = 0.0, ehi = 0.0;
  double taglo = 0.0, taghi = 0.0;    // a value the caller keeps with each end
  double eloraw = 0.0, ehiraw = 0.0;  // the ends' errors as taken
  int kept = 0;            // trials in a row that kept one end (+: lo kept, -: hi kept)
  double width = 0.0;      // the width before the last trial
  double lastwidth = 0.0;  // the width after it
  int trials = 0;

  void start(double x1, double e1, double tag1, double x2, double e2, double tag2);
  // A trial x with error e (and its tag) replaces the end whose error has
  // its sign.
  void take(double x, double e, double tag);
  // The tags interpolated linearly in the errors to where the error is 0.
  double tagat0() const;
  double next() const;
  // The false-position point alone (the midpoint where it does not lie
  // inside).
  double falseposition() const;
  // No value lies strictly between the ends any more.
  bool collapsed() const;
};

}  // namespace flashdrv
