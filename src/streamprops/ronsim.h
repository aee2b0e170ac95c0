// Octane numbers (research 45, motor 46) by the interaction method 373:
// each component described by its liquid-volume fractions of olefins,
// aromatics and saturates (other special properties of the method set on
// the liquid-volume basis), fixed group interaction coefficients giving one
// coefficient per component pair, the mixture number a quadratic form in
// the liquid-volume fractions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace streamprops {

// Octane number of composition x from the component octane values at data.
// 0 for a composition without liquid volume.
void RONSIM(int32_t propno, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double& value);

// The group table: nc rows of (olefins, aromatics, saturates), row-major,
// each row normalised to sum 1 when its sum is above 0. jerr the status of
// opening the generic block.
void RONLD1(int32_t debug, int32_t nocloc, std::vector<double>& oas, int32_t& jerr);
// Adds the component values of property iprop into column col (1 to 3).
// ierr 0 done, 1 not available, -3 not on the liquid-volume basis.
void RONLD2(int32_t debug, int32_t iprop, int32_t col, int32_t nocloc, std::vector<double>& oas, int32_t& ierr);
// The interaction computation: xv the liquid-volume fractions, q the
// component octane values; c receives the calculated component numbers and
// kxy (nocloc x nocloc, row-major) the pair coefficients.
void RONSSI(int32_t propno, int32_t jbasis, std::span<const double> x, std::span<const double> xv,
            std::span<const double> q, int32_t nocloc, int32_t nmax, std::span<const double> oas,
            std::vector<double>& c, std::vector<double>& kxy, int32_t debug, double& value);

}  // namespace streamprops
