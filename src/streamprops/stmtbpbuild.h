// The pieces of STMTBP: the build of the TBP curve and the conversion steps
// along the chains of curve kinds.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "streamprops/stmtbp.h"

namespace streamprops {

// The 21 evaluation fractions 0, 0.05, ..., 1.0.
inline constexpr std::array<double, 21> kTbpGrid{0.0,  0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50,
                                                 0.55, 0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90, 0.95, 1.0};

// Build (kinds 1 and 8): false when the composition has no volume (or
// mass). reps is the integer work area of nc words.
bool tbpbuild(StmTbp& a, std::span<int32_t> reps);
// D86 step (kind 2) with conversion method m: false when m has no routine.
bool tbpd86step(StmTbp& a, int32_t m);
// Observed-D86 step (kind 3): the cracking correction taken off above 475 F.
void tbpobserved(StmTbp& a);
// 10-mmHg step (kind 4) from the saved TBP curve.
void tbp10mm(StmTbp& a);
// D1160 step (kinds 5 and 6).
void tbpd1160(StmTbp& a);
// Simulated-distillation step (kind 7).
void tbpsimdist(StmTbp& a);

}  // namespace streamprops
