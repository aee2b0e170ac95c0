// PHASEPROPVEC: the phase value vectors of a stream after its property
// evaluation, and TRAYENTROPY: the phase entropies of column trays; the
// access interface's tray properties use both (TRAYEVAL).
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Evaluates the stream (SRPROP request 111111111, all phases, in the
// stream's method set) and fills the vapour vector when it has vapour and
// the liquid vector when it has liquid (unit set 5; entries 12 mass rate,
// 13 molecular weight, 14 liquid standard volume rate, 16 liquid specific
// gravity, 19 enthalpy / 1000, 36 actual volume rate, 37 density, 39 vapour
// standard volume rate, 51 to 55 surface tension, viscosities and thermal
// conductivities). status 1 for a stream number that names no stream or a
// stream whose method set the database does not hold, the SRPROP status
// when that failed; the vectors are then left as they were.
void PHASEPROPVEC(int32_t stream, std::span<double> vap, std::span<double> liq, int32_t& status);

// The molar entropies (set 1) of phase 1 (vapour) or 2 (liquid) of trays
// 1..s.size(), each at its T and P in its method set; status 1 where a set
// is not in the database, has no entropy method (or cannot give entropies) or the routine failed:
// that tray and the later ones keep 0.
void TRAYENTROPY(int32_t phase, std::span<const int32_t> sets, std::span<const double> t, std::span<const double> p,
                 std::span<const double> comps, std::span<double> s, int32_t& status);

}  // namespace streamprops
