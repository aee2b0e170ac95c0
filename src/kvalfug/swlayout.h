// Where the sour-water method data lie in the stored block of the K method,
// counted from the integer and real bases that the K-value dispatcher moves
// on by NCV integers and 8 NCV(NCV-1)/2 + 7 NCV + 2 reals.
//
// Rigorous method (510): integer word 1 ns (the species slots, 4 to 20),
// words 2 to ns+1 the component position of each slot, words 22 to 21+ns the
// slot of each species in the order water, ammonia, carbon dioxide,
// hydrogen sulphide, further species. Reals, S = 2 ns: fifteen sections of S
// values (section k from element k S + 1): R0 a, R1 b, R2 c, R3 X, R4 Y,
// R5 Q, R6 v, R7 b', R8 c', R9 omega, R10 V0, R11 E1, R12 E2, R13 W, R14 not
// read; then the block from element 15 S + 1: +0 z, +18 u, +36 w (ions),
// +54 V0o, +58 E3, +62 E4 (other species), +66, +84, +102, +120, +138 the
// reaction coefficients A to E, +156 K1 and +156 + S^2 K0 (ns x ns, column
// by column).
//
// Correlation method (503): integer words 1 to 4 the positions of slots 1
// to 4, words 5 to 10 the six slot flags; reals 1-4 D, 5-8 M, 9-12 B,
// 13-16 Vn, 17-20 Tc, 21-24 Vmax.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kvalfug/sourwater.h"
#include "kvalfug/swkval2.h"

namespace kvalfug {

inline constexpr int kSwMaxSlots = 20;
inline constexpr int kSwOrderWord = 22;

// Offsets of the K method's stored block before the sour-water data.
constexpr int swintshift(int ncv) { return ncv; }
constexpr int swrealshift(int ncv) { return 8 * ncv * (ncv - 1) / 2 + 7 * ncv + 2; }

// Lengths of the rigorous method's data for ns slots.
constexpr int swintwords(int ns) { return kSwOrderWord - 1 + ns; }
constexpr int swrealwords(int ns) { return 15 * 2 * ns + 156 + 2 * (2 * ns) * (2 * ns); }

// Whether the loaded block of K method kc (METHODDATA) holds sour-water
// data behind its equation-of-state data for ncv vapour-side components of
// nc: under 510 a slot count of 4 to 20 whose positions lie among the
// components, under 503 four positions among them; false for other codes.
// The K-value dispatcher then takes the species' K-values from those data.
bool swdatapresent(int32_t kc, int32_t ncv, int32_t nc);

// The rigorous method's data of ns = ints[0] slots; throws
// std::invalid_argument when ns lies outside 4..20 or the areas are short.
SwData swdataread(std::span<const int32_t> ints, std::span<const double> reals);

// The stored words of d with the slots' component positions and the slot
// order (ns values each).
void swdatawrite(const SwData& d, std::span<const int32_t> positions, std::span<const int32_t> order,
                 std::vector<int32_t>& ints, std::vector<double>& reals);

// The correlation method's data (24 reals) and back.
SwCorrData swcorrread(std::span<const double> reals);
std::vector<double> swcorrwrite(const SwCorrData& d);

}  // namespace kvalfug
