// What the re-flash and property exports share: the client's component
// count and composition, and the unit feed vector they build from it.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace flashdrv {

// Status of both exports for a bad argument: a null pointer, a bad text
// length, a component count above the problem's, or a problem with more
// components than a stream vector holds.
inline constexpr int32_t kExportBadArgument = -5;

// Whether ncomp is a count the exports take: not above the problem's
// component count, which is at most 200 (no database open: any count).
bool componentcount(int32_t ncomp);

// Divides the ncomp values of c by their sum; false (c unchanged) when the
// sum is not a positive finite number.
bool normalise(double* c, int32_t ncomp);

// The feed vector of one unit of feed: word 1 = 1, temperature and pressure
// (set 5), component words from c (n of them), every further component
// word 0. Words 4 to 10 are left as they are.
void buildfeed(float* feed, double t, double p, const double* c, int32_t n);

// Whether every value is a finite number.
bool finite(std::initializer_list<const double*> values, const double* array = nullptr, int32_t n = 0);

}  // namespace flashdrv
