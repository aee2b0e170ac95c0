// Streams carrying solids in the flash driver: the problem's component
// bounds, the scan of a stream's solids, and taking the solid phase out of
// a stream before a fluid flash (FLSOLIDSTRIP) and back after it
// (FLSOLIDBACK).
#pragma once

#include <cstdint>

namespace flashdrv {

// Words of PROBDIMS with the component bounds of a problem with solids
// (first and last fluid-only, first solid-capable, first dissolving, first
// solid-only, last fluid-capable component) and the liquid-recompute
// switch. No stored layout fixes them; they are read only when a solids
// switch (words 30, 31) is on.
inline constexpr int kPdFluidFirst = 35, kPdFluidLast = 36, kPdSolidCapable = 37, kPdDissolving = 38,
                     kPdSolidOnly = 39, kPdFluidCapableLast = 40, kPdLiquidRecompute = 41;

// The bounds (component numbers from 1): fluid-only a1..a2, solid-capable
// b1..e2, mixed b1..b2, dissolving d1..b2, solid-only e1..e2; ncx the
// components of the vapour-liquid flash, nca with the dissolving ones.
// Without solids every component is fluid-only and the other ranges are
// empty.
struct FlBounds {
  int32_t a1, a2, b1, d1, e1, b2, e2, ncx, nca;
};
FlBounds flbounds();

// The solids scan of the current stream: solids (a solid amount or a
// solid-only component present), mismatch (a dissolving component that is
// not wholly solid), allsolid (a problem with solids whose stream holds no
// fluid).
struct FlSolids {
  bool solids = false, mismatch = false, allsolid = false;
};
FlSolids flsolidscan();

// Turns the current stream into its fluid part: amounts of the fluid-only
// components, the fluid share of the mixed ones, no solid-only component;
// R11 their sum and z normalised over the fluid-capable components.
void FLSOLIDSTRIP();

// After the fluid flash of stream o (stripped as above): work stream b
// receives the compositions and words 20 and 8 of work stream a (a copy of
// the stream before the strip), the phase fractions of o on b's total, and
// o's x and y over the vapour-liquid components; with the liquid-recompute
// switch on, b's liquid is rebuilt from its balance. b is left current.
void FLSOLIDBACK(int32_t o, int32_t b, int32_t a);

}  // namespace flashdrv
