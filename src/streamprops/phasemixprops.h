// PHASEMIXPROPS: the pseudo-critical and bulk properties of one phase of a
// stream by Kay's mole-fraction sums; WATERSPLITGIVEN: a composition split
// at a given free-water fraction.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Writes values 5 to 11 of the phase's blocks in both phase-total records
// (SRPHASERECS) from the water-free composition x (count entries, entries
// not above 0 skipped): molecular weight, Tc, Pc, Vc, Zc, acentric factor
// and the specific gravity by ideal volume mixing. A sum over a component
// whose column value is missing is missing. The water-including block
// mixes in the water component (position fw) by the water share
// water / total of the phase; without water it equals the water-free one.
// The specific gravities are converted as gravities (class 21) from the
// specific-gravity unit of the component data into set 1. Marks
// properties 5 to 11 (both records). status is always 0.
void PHASEMIXPROPS(int32_t phase, int32_t fw, std::span<const double> x, double total, double water, int32_t& status,
                   int32_t count);

// The composition x (count entries) split at the free-water fraction w of
// the stream (in/out): w below 1e-10 becomes 0 and w above 0.9999995
// becomes 1 (both with scale 1), else every entry is scaled by 1 / (1 - w);
// the water entry becomes scale (x_w - w). dry receives 1 - w. Without a
// water position x is copied, dry 1 and w 0.
void WATERSPLITGIVEN(int32_t fw, std::span<const double> x, std::span<double> xd, double& dry, double& w,
                     int32_t count);

}  // namespace streamprops
