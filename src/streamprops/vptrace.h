// The trace level of the true and Reid vapour-pressure routines, the form of
// the values in their trace lines (written to the report), the composition
// table of the Reid simulations and the comparison tables of SPETVP.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace streamprops {

// Their trace level: the units digit of the special-property trace word of
// the run-control words (the octane-blending trace shares it); 0 writes
// nothing.
int32_t vptracelevel();

// A real value of a trace line, " %14.6G".
std::string vpnum(double v);

// The header, then one line per positive mole fraction of the current
// stream's composition (nc components): the position and the fraction.
void vpcomptable(std::string_view header, int32_t nc);

// The comparison tables of SPETVP at trace level 2 or more (level 3 adds the
// per-component tables). They keep five core-memory areas of nc values:
// the K-values and K x terms of the previous evaluation, the K x terms of
// the current one, and normalised copies of the old and new vapour. The
// first "previous" evaluation is Wilson's start (its K-values and vapour).
// Below level 2 every call does nothing and no area is taken; when core
// memory has no room for the areas the tables are left out.
struct TvpTrace {
  int32_t level = 0, nc = 0, fw = 0;
  int32_t oldk = 0, oldkx = 0, newkx = 0, oldy = 0, newy = 0;
  // Takes the areas; y the start vapour K z of the liquid z (the start
  // K-values are y / z, 0 where z is 0).
  void start(int32_t lv, int32_t n, int32_t fwpos, std::span<const double> z, std::span<const double> y);
  // The K x term of component i (from 0) of the current evaluation.
  void term(std::size_t i, double kx) const;
  // After an evaluation: the component with the largest change of K x, the
  // one (z above 0.0001) with the largest change of K in percent, and at
  // level 3 the table of NX, NY (water: XWD, its fraction in z, WATERX, y)
  // and K. The current values then become the previous ones.
  void kvalues(int32_t iter, std::span<const double> z, std::span<const double> k, std::span<const double> y,
               double waterx) const;
  // Before the vapour is replaced by the K x terms: the component (z above
  // 0.0001) whose normalised fraction changes most in percent, at level 3
  // the table of old and new fractions.
  void vapour(int32_t iter, std::span<const double> z, std::span<const double> y) const;
  // Frees the areas.
  void finish();
};

}  // namespace streamprops
