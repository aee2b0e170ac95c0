// The derived properties of the property package of method package 2
// (Joule-Thomson coefficient, expansivity, velocity of sound, bulk modulus,
// CVOL: generic special properties 54 to 58) through the package's
// derived-property call, and the drain of the package's messages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace streamprops {

// The package number whose package serves the derived properties.
inline constexpr int32_t kDerivPackage = 2;

// Issues each waiting package message (1030001254 while more than one
// waits, 1030001255 for the last) until the package's message query
// reports none.
void PKGMSGDRAIN();

// One derived-property call of the package at (t, p) for composition x
// (count entries): phase "VAPOUR" or "LIQUID", keywords of six characters
// packed in keys, one value per keyword into values. False (values
// untouched) when no package routine stands behind the call; the package's
// messages are drained after it.
bool PKGDERIVCALL(double t, double p, std::span<const double> x, int32_t count, std::string_view phase,
                  std::string_view keys, std::span<double> values);

// Fills the requested properties 54 to 58 of the primary current stream
// (stream) in its sub-record 31 for a vapour (phase 1) or liquid (2) that
// makes up 0.9999 or more of the stream, package number 2. Phase 0 becomes
// 1 above a vapour fraction of 0.99999 and 2 below 0.00001 (the caller's
// phase changes). Without a package answer the values are stored missing.
void KSLDRP(int32_t& phase, int32_t package, int32_t stream);

// Property k (54 to 58) of the primary current stream's phase (0: by its
// vapour fraction as KSLDRP); missing for another package number or when
// no package answered.
void DERIVPROP(int32_t phase, int32_t package, int32_t k, double& value);

}  // namespace streamprops
