// SPETVP: the true vapour pressure of a liquid composition at a
// temperature: the bubble-point pressure, where the sum of K times the
// liquid mole fraction is 1, with the K-values of the stream's own method
// set (free-water rule included).
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// isrnum the stream (message label only); metuse the method set (below 1
// the default); t (K); z the liquid composition (nc values, read only); y
// and k (nc values) receive the last vapour estimate and K-values.
// Start: Wilson's correlation, a = 5.37 (1 + w)(1 - Tc/T) held within
// +-70, TVP = sum z Pc exp(a), at least 1e-4 kPa. Iteration on
// G = sum K NX (+ K min(XWD, z_w) for the free water) - 1 with XEXTRP
// steps, at most 99, the pressure held within 1e-4..1e10 kPa, until
// |G| <= 1e-5 and the K-values reproduce the vapour they were evaluated
// at: |ln(K NX / y)| at most 1e-4 (flashdrv::kPointLnfTol) for every
// component of the liquid but the free water, y normalised.
// tvp (kPa): the result; -1.5e35 when the set's K-value method belongs to
// the add-on package (ier then untouched: callers set it to 0 first).
// ier: 0 converged; 1 not converged in 99 iterations (tvp the last
// iterate; message 1030001199 with the stream's label), or no pressure
// (tvp -1.5e35) for a composition without a positive sum, a temperature
// or amount that is not a positive number, a sum met by the trivial
// solution (every K of the liquid within 1e-3 of 1 in ln K and the vapour's
// and liquid's compressibility factors within 1e-3: one phase), or a point
// met with pseudo roots allowed (the problem's setting) that the
// bubble-point substitution with each phase on its real root (vapour K x,
// pressure times the sum of K x, at most 99 evaluations from the point)
// does not bring to the same two tests, or brings to the trivial solution;
// where it does, tvp, y and k are those of the real roots. The method set
// loaded on entry is selected again on return.
void SPETVP(int32_t isrnum, int32_t metuse, int32_t nc, double t, std::span<const double> z, std::span<double> y,
            std::span<double> k, int32_t& ier, double& tvp);

// The bracket release of the search: with the signs of g (oldest first) in
// one of six patterns, the point that is not bracketing is dropped when
// it lies within a relative 1e-6 of one of the others; the later points
// move down and the third place is cleared. Returns the case (1 to 6) of a
// dropped point, else 0.
int32_t tvprelease(std::span<double, 3> p, std::span<double, 3> g);

}  // namespace streamprops
